#pragma once
// Diagnostic lines for an outside trace viewer, and progress values for the progress window.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

// Local socket name the trace viewer listens on, in the user's runtime folder (UserRuntimeFolder);
// each line arrives on a connection of its own as one fixed-size record. A socket there of another
// user is never written to, and a line the viewer does not take within kTraceViewerWait goes to
// stderr instead. A viewer that let that wait pass costs no further wait until it has read again:
// meanwhile its lines are offered to it without waiting and go to stderr too.
inline constexpr const char* kTraceViewerName = "TRACE Window";
inline constexpr std::chrono::milliseconds kTraceViewerWait{100};
inline constexpr int kTraceRecordUnits = 1024; // UTF-16 units per record, terminator included

// printf-style (Qt's vasprintf rules: %s takes UTF-8). By convention the format starts "%s:%d"
// with __FILE__ and __LINE__.
void TraceLog(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

// The stamped, cut line TraceLog sends; exposed so the stamp and cut can be checked.
QString MakeTraceLine(const QString& message, const QDateTime& localTime);

// Error text of an errno-style code, traced as "<text> failed with error <code>: <system text>".
void LogSystemError(const QString& text, int errorCode);

// Progress values (bits 0-7 percent, 8-15 state, 16-23 step) go to the registered receiver on its
// own thread, and the sender waits until it has taken the value (a blocking queued call from other
// threads); with no receiver they are dropped. The context must outlive every sender.
using ProgressReceiver = std::function<void(quint32 value)>;
void RegisterProgressReceiver(QObject* context, ProgressReceiver receiver);
void UnregisterProgressReceiver(QObject* context);
void SendProgressMessage(quint32 value);
