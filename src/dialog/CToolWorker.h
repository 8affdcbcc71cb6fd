#pragma once
// One background thread of a device operation. The owner may ask it to stop (a flag the thread
// checks between chunks, polls and waits, and a hook that ends a wait on the controller at once)
// and joins it while the UI thread keeps handling events, because the thread hands questions and
// last progress values to the UI thread and waits for them. Log lines and held results are handed
// over without waiting (a wait would last until the UI thread has painted its window); a join
// delivers every one still on its way before it returns. Joining may be asked again while
// an earlier join waits (an event handler run meanwhile); every join returns once the work has
// ended. The thread is started with the worker and waits for each piece of work, because a new
// thread takes milliseconds to be scheduled; the destructor asks the work to stop, waits for it
// and ends the thread, so no thread outlives its owner.

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CToolWorker {
public:
    CToolWorker();
    ~CToolWorker();
    CToolWorker(const CToolWorker&) = delete;
    CToolWorker& operator=(const CToolWorker&) = delete;

    // Runs body on the worker's thread; an earlier body is joined first.
    void Start(std::function<void()> body);
    // Raises the stop flag and runs the stop hook (when the thread is still running).
    void RequestCancel();
    // Called on the asking thread by RequestCancel: ends the thread's current wait.
    void SetCancelHook(std::function<void()> hook) { cancelHook_ = std::move(hook); }
    bool cancelled() const { return cancel_; }
    bool running() const { return !done_; }
    // Waits for the body, handling the UI thread's events meanwhile (at once when none runs), and
    // on the UI thread runs what it handed over without waiting.
    void Join();

    // The stop flag of the worker running on the calling thread, nullptr elsewhere.
    static const std::atomic<bool>* CurrentCancelFlag();
    // The worker running on the calling thread, nullptr elsewhere.
    static CToolWorker* Current();

    // What a transfer on this worker answers, without a question, when the other side already
    // holds the whole file (the transfer callback's answer byte); 0: the question is asked.
    void SetCompleteFileAnswer(std::uint8_t answer) { completeFileAnswer_ = answer; }
    // For the transfer callback: notes that the file was complete on the other side and gives the
    // answer set beforehand (0: none).
    std::uint8_t AnswerCompleteFile();
    // Whether a transfer of the current body met a file complete on the other side.
    bool metCompleteFile() const { return metCompleteFile_; }
    // For the transfer callback: the other side has answered the last of the file's data.
    void NoteAllDataAnswered() { allDataAnswered_ = true; }
    // Whether a transfer of the current body had all of its data answered (the chunks that close
    // the file may still have been under way).
    bool allDataAnswered() const { return allDataAnswered_; }
    // Sleeps on a worker thread until duration has passed or the worker is asked to stop (false).
    static bool Sleep(std::chrono::milliseconds duration);
    // Runs call on context's thread and waits for it (directly when already there).
    static void RunOn(QObject* context, const std::function<void()>& call);
    // Hands call to context's thread and goes on (directly when already there). Calls run in the
    // order they were handed over, also among those RunOn makes; none runs once context is gone.
    static void PostTo(QObject* context, std::function<void()> call);

private:
    // Runs on this thread every call handed over by PostTo that waits for it.
    static void DeliverHandedOver();
    static bool OnApplicationThread();
    void WaitUntilDone();
    void WaitForWork();
    void RunBody(const std::function<void()>& body);

    std::function<void()> cancelHook_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{true};
    std::atomic<std::uint8_t> completeFileAnswer_{0};
    std::atomic<bool> metCompleteFile_{false};
    std::atomic<bool> allDataAnswered_{false};
    std::mutex sleepMutex_;
    std::condition_variable sleepEnded_;
    std::mutex workMutex_;
    std::condition_variable workArrived_;
    std::function<void()> work_; // handed over by Start, taken by the thread
    bool quit_ = false;
    std::thread thread_; // last: starts once everything it uses exists
};
