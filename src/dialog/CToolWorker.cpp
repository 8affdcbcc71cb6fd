#include "CToolWorker.h"

#include "TraceLog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <exception>

namespace {

constexpr std::chrono::microseconds kJoinPoll{200};

thread_local const std::atomic<bool>* currentCancel = nullptr;
thread_local CToolWorker* currentWorker = nullptr;

// Receives on the application's thread what workers hand over without waiting, so that a join
// delivers those calls and no other event.
QObject* handOverReceiver()
{
    static QObject* receiver = [] {
        auto* made = new QObject;
        if (QCoreApplication::instance())
            made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return receiver;
}

} // namespace

CToolWorker::CToolWorker() : thread_([this] { WaitForWork(); }) {}

CToolWorker::~CToolWorker()
{
    RequestCancel();
    // Calls still on their way belong to an owner going away: they are not run here.
    if (thread_.get_id() != std::this_thread::get_id())
        WaitUntilDone();
    {
        std::lock_guard lock(workMutex_);
        quit_ = true;
    }
    workArrived_.notify_one();
    thread_.join();
}

void CToolWorker::Start(std::function<void()> body)
{
    Join();
    cancel_ = false;
    metCompleteFile_ = false;
    allDataAnswered_ = false;
    done_ = false;
    {
        std::lock_guard lock(workMutex_);
        work_ = std::move(body);
    }
    workArrived_.notify_one();
}

void CToolWorker::WaitForWork()
{
    for (;;) {
        std::function<void()> body;
        {
            std::unique_lock lock(workMutex_);
            workArrived_.wait(lock, [this] { return quit_ || work_; });
            if (!work_)
                return;
            body = std::move(work_);
            work_ = nullptr;
        }
        RunBody(body);
        body = nullptr; // what the body holds goes before the join returns
        done_ = true;
        // Wakes a Join waiting for events on the UI thread.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }
}

void CToolWorker::RunBody(const std::function<void()>& body)
{
    currentCancel = &cancel_;
    currentWorker = this;
    try {
        body();
    } catch (const std::exception& error) {
        TraceLog("%s:%d device operation thread failed: %s", __FILE__, __LINE__, error.what());
    } catch (...) {
        TraceLog("%s:%d device operation thread failed", __FILE__, __LINE__);
    }
    currentCancel = nullptr;
    currentWorker = nullptr;
}

void CToolWorker::RequestCancel()
{
    {
        std::lock_guard lock(sleepMutex_); // a sleep about to wait sees the flag
        cancel_ = true;
    }
    sleepEnded_.notify_all();
    if (cancelHook_ && running())
        cancelHook_();
}

void CToolWorker::Join()
{
    if (thread_.get_id() == std::this_thread::get_id())
        return;
    WaitUntilDone();
    // What the work handed over without waiting is there once it is joined.
    if (OnApplicationThread())
        DeliverHandedOver();
}

bool CToolWorker::OnApplicationThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void CToolWorker::WaitUntilDone()
{
    if (done_)
        return;
    const bool uiThread = OnApplicationThread();
    // The worker's calls to the UI thread are served as they come; its end posts one more event.
    while (!done_) {
        if (uiThread)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        else
            std::this_thread::sleep_for(kJoinPoll);
    }
    if (uiThread)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

const std::atomic<bool>* CToolWorker::CurrentCancelFlag()
{
    return currentCancel;
}

CToolWorker* CToolWorker::Current()
{
    return currentWorker;
}

std::uint8_t CToolWorker::AnswerCompleteFile()
{
    metCompleteFile_ = true;
    return completeFileAnswer_;
}

bool CToolWorker::Sleep(std::chrono::milliseconds duration)
{
    CToolWorker* worker = currentWorker;
    if (!worker) {
        std::this_thread::sleep_for(duration);
        return true;
    }
    // A stop ends the sleep at once.
    std::unique_lock lock(worker->sleepMutex_);
    return !worker->sleepEnded_.wait_for(lock, duration, [worker] { return worker->cancel_.load(); });
}

void CToolWorker::RunOn(QObject* context, const std::function<void()>& call)
{
    if (!context || QThread::currentThread() == context->thread())
        call();
    else
        QMetaObject::invokeMethod(context, call, Qt::BlockingQueuedConnection);
}

void CToolWorker::PostTo(QObject* context, std::function<void()> call)
{
    if (!context || QThread::currentThread() == context->thread()) {
        call();
        return;
    }
    QObject* receiver = handOverReceiver();
    QObject* target = receiver->thread() == context->thread() ? receiver : context;
    QMetaObject::invokeMethod(
        target,
        [guard = QPointer<QObject>(context), call = std::move(call)] {
            if (guard)
                call();
        },
        Qt::QueuedConnection);
}

void CToolWorker::DeliverHandedOver()
{
    QObject* receiver = handOverReceiver();
    if (QThread::currentThread() == receiver->thread())
        QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
}
