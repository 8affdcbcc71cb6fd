// Reading a file that someone may have swapped for a pipe or a device: the opened descriptor is
// what is checked and read, and nothing waits.
#include "RegularFile.h"

#include "FileBytes.h"
#include "IXMLParser.h"
#include "LanguagePack.h"
#include "OtherAccount.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace {

constexpr qint64 kLimit = 64;

class RegularFileTest : public testing::Test, protected TestFolder {};

TEST_F(RegularFileTest, OpensRegularFilesAndTheLinksToThemOnly)
{
    const QString plain = WriteFile(QStringLiteral("plain.pelx"), "<Project/>");
    const QString link = PathOf(QStringLiteral("link.pelx"));
    ASSERT_TRUE(QFile::link(plain, link));
    const QString pipe = PathOf(QStringLiteral("pipe.pelx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = PathOf(QStringLiteral("device.pelx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("folder.pelx"))));

    const struct {
        const char* label;
        QString path;
        bool opens;
        bool notRegular;
    } cases[] = {
        {"plain file", plain, true, false},
        {"this user's link to it", link, true, false},
        {"pipe without a writer", pipe, false, true},
        {"link to a device", device, false, true},
        {"folder", PathOf(QStringLiteral("folder.pelx")), false, true},
        {"missing", PathOf(QStringLiteral("missing.pelx")), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RegularFile file(c.path);
        EXPECT_EQ(file.Open(), c.opens);
        EXPECT_EQ(file.IsNotRegular(), c.notRegular);
        if (c.opens) {
            QByteArray bytes;
            EXPECT_TRUE(file.ReadAll(kLimit, bytes));
            EXPECT_EQ(bytes, QByteArray("<Project/>"));
        } else {
            EXPECT_FALSE(file.ErrorText().isEmpty());
        }
    }
}

TEST_F(RegularFileTest, ReadsUpToItsLimitAndNoByteMore)
{
    const struct {
        qint64 size;
        bool read;
    } cases[] = {{0, true}, {kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray content(c.size, 'x');
        RegularFile file(WriteFile(QStringLiteral("sized.bin"), content));
        ASSERT_TRUE(file.Open());
        QByteArray bytes = "stale";
        EXPECT_EQ(file.ReadAll(kLimit, bytes), c.read);
        EXPECT_EQ(file.IsTooLarge(), !c.read);
        EXPECT_EQ(bytes, c.read ? content : QByteArray());
    }
}

// Bytes added after the open are read too, so the content is never cut at the size first seen.
TEST_F(RegularFileTest, AFileThatGrowsAfterTheOpenIsReadWholeOrRefused)
{
    const QString path = WriteFile(QStringLiteral("growing.bin"), QByteArray(10, 'a'));
    for (const qint64 grownTo : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(grownTo);
        ASSERT_TRUE(WriteFileBytes(path, QByteArray(10, 'a')));
        RegularFile file(path);
        ASSERT_TRUE(file.Open());
        QFile appender(path);
        ASSERT_TRUE(appender.open(QIODevice::Append));
        ASSERT_EQ(appender.write(QByteArray(grownTo - 10, 'b')), grownTo - 10);
        appender.close();
        QByteArray bytes;
        EXPECT_EQ(file.ReadAll(kLimit, bytes), grownTo <= kLimit);
        EXPECT_EQ(bytes.size(), grownTo <= kLimit ? grownTo : 0);
    }
}

// A writer that waits for a reader of the pipe, so that a reader that does open it is let go at
// once (it reads the end of the file) instead of waiting for ever.
class PipeWriter {
public:
    explicit PipeWriter(const QString& pipe)
        : path_(QFile::encodeName(pipe)), thread_([this] {
              const int end = ::open(path_.constData(), O_WRONLY | O_CLOEXEC);
              if (end >= 0)
                  ::close(end);
          })
    {}
    ~PipeWriter()
    {
        // A reader of our own lets the writer's open return when the code under test never read.
        const int reader = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (reader >= 0)
            ::close(reader);
    }

private:
    QByteArray path_;
    std::thread thread_;
};

// A project swapped for a pipe was opened by name and waited on; it is refused, and the user is
// told why.
TEST_F(RegularFileTest, AProjectThatIsAPipeIsRefusedWithItsReason)
{
    const QString pipe = PathOf(QStringLiteral("swapped.pelx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    int loaded = kXMLOk;
    XMLParserPtr parser = MakeXMLParser();
    {
        const PipeWriter writer(pipe);
        IXMLElement* root = nullptr;
        loaded = parser->Load(pipe, &root);
        EXPECT_EQ(root, nullptr);
    }
    EXPECT_EQ(loaded, kXMLFileError);
    EXPECT_EQ(parser->LoadRefusal(), LoadLangString(9986));
    EXPECT_FALSE(parser->LoadRefusal().isEmpty());
}

// A neighbour's link in a folder others can write steered a read to a file of the user's (a project
// read and then saved where the neighbour reads it). Such a link is not followed, as the file's
// name or as a folder of its path, whoever owns that folder, nor in a folder of the neighbour's own
// that only the neighbour may write; the user's own link is, and so is a link in a folder of the
// user's that only the user may write.
TEST_F(RegularFileTest, AnotherUsersLinkOnTheWayIsNotFollowed)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    const QString secret = WriteFile(QStringLiteral("secret.pelx"), "<Project/>");
    int round = 0;
    for (const OtherAccount::LinkCase& c : OtherAccount::AllLinkCases()) {
        SCOPED_TRACE(c.label);
        const QString shared = PathOf(QStringLiteral("shared%1").arg(++round));
        const QString link = QDir(shared).filePath(c.asFolder ? QStringLiteral("folder") : QStringLiteral("plan.pelx"));
        ASSERT_TRUE(other->PlantLink(c, shared, c.asFolder ? FolderPath() : secret, link));
        const QString read = c.asFolder ? QDir(link).filePath(QStringLiteral("secret.pelx")) : link;

        RegularFile file(read);
        EXPECT_EQ(file.Open(), c.followed);
        EXPECT_FALSE(file.IsNotRegular());
        EXPECT_EQ(file.RefusedLink(), c.followed ? QString() : link);
        const QString where =
            c.folderClosed ? QStringLiteral("a folder that is not yours") : QStringLiteral("a folder others can write");
        EXPECT_EQ(file.Refusal(), c.followed ? QString()
                                             : link + QStringLiteral(" is a link that another user made in ") + where +
                                                   QStringLiteral("; it was not followed and nothing was read."));
        QByteArray bytes;
        EXPECT_EQ(c.followed && file.ReadAll(kLimit, bytes), c.followed);
    }
}

} // namespace
