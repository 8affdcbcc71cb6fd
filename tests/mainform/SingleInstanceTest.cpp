// The single-instance handshake over a local socket, both ends in this process.
#include "CSingleInstance.h"

#include "ForkedListener.h"
#include "InstanceChannelChatter.h"
#include "NoticeableDelays.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

QString channel(const char* name)
{
    return TestEnvironment::HomeFolder() + QStringLiteral("/tmp/") + QString::fromLatin1(name);
}

// Counts the raise requests an instance receives.
struct RaiseCounter {
    explicit RaiseCounter(CSingleInstance& instance)
    {
        QObject::connect(&instance, &CSingleInstance::raiseRequested, [this] { ++count; });
    }
    int count = 0;
};

// What a crashed instance leaves: a socket file that nobody listens on.
bool leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (fd < 0 || bytes.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

TEST(SingleInstanceTest, ASecondStartAsksTheFirstToComeToTheFrontAndStops)
{
    const QString name = channel("handshake");
    CSingleInstance first(name);
    ASSERT_FALSE(first.CheckSingleInstance()); // nobody runs yet
    ASSERT_TRUE(first.IsListening());
    RaiseCounter raised(first);

    CSingleInstance second(name);
    EXPECT_TRUE(second.CheckSingleInstance());
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(NoticeableDelays::RunEventsUntil([&] { return raised.count == 1; }));

    CSingleInstance third(name); // and again, on the same listener
    EXPECT_TRUE(third.CheckSingleInstance());
    EXPECT_TRUE(NoticeableDelays::RunEventsUntil([&] { return raised.count == 2; }));
}

TEST(SingleInstanceTest, NobodyListeningMeansThisIsTheFirstInstance)
{
    const QString name = channel("nobody");
    CSingleInstance alone(name);
    EXPECT_EQ(alone.AskRunningInstanceToRaise(), CSingleInstance::Answer::Nobody);
    EXPECT_FALSE(alone.CheckSingleInstance());
    EXPECT_TRUE(alone.IsListening());
}

TEST(SingleInstanceTest, ASocketLeftByACrashedInstanceIsTakenOver)
{
    const QString name = channel("stale");
    ASSERT_TRUE(leaveStaleSocket(name));
    CSingleInstance restarted(name);
    EXPECT_FALSE(restarted.CheckSingleInstance());
    ASSERT_TRUE(restarted.IsListening());

    RaiseCounter raised(restarted);
    EXPECT_TRUE(CSingleInstance(name).CheckSingleInstance());
    EXPECT_TRUE(NoticeableDelays::RunEventsUntil([&] { return raised.count == 1; }));
}

TEST(SingleInstanceTest, OtherTrafficOnTheChannelRaisesNothing)
{
    const QString name = channel("noise");
    CSingleInstance first(name);
    ASSERT_FALSE(first.CheckSingleInstance());
    RaiseCounter raised(first);

    // A line that is no request, then a long one without its end: dropped, not buffered for ever.
    EXPECT_TRUE(InstanceChannelChatter::SendAndAwaitHangUp(name, "hello\n"));
    EXPECT_EQ(raised.count, 0);
}

// A listener of another account on the name is never asked anything nor yielded to: this start is
// the first instance. Without a name at all the same.
TEST(SingleInstanceTest, AnotherAccountsListenerOrNoNameLeavesThisTheFirstInstance)
{
    CSingleInstance nameless{QString()};
    EXPECT_FALSE(nameless.CheckSingleInstance());
    EXPECT_FALSE(nameless.IsListening());

    if (::geteuid() != 0)
        GTEST_SKIP() << "another account's listener takes root";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no account nobody";
    const ForkedListener::Account other{nobody->pw_uid, nobody->pw_gid};
    for (const uid_t fileOwner : {other.user, ::geteuid()}) {
        SCOPED_TRACE(fileOwner == ::geteuid() ? "behind this user's socket file" : "the other account's file");
        const QString name = channel("stranger");
        ForkedListener stranger(name, fileOwner, other, true);
        if (!stranger.listening())
            GTEST_SKIP() << "the child cannot take the ids of nobody";
        CSingleInstance start(name);
        EXPECT_EQ(start.AskRunningInstanceToRaise(), CSingleInstance::Answer::OtherAccount);
        EXPECT_FALSE(start.CheckSingleInstance());
        EXPECT_TRUE(stranger.Stop().isEmpty()) << "the other account was sent a request";
    }
}

} // namespace
