// The private copy of a file to send: its limit at both ends and past a block of the copy, a file
// that grows past the limit while it is copied, and a stop raised part way. A refused or stopped
// copy leaves no file in the private folder.

#include "PrivateTempFolder.h"
#include "PrivateUpload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kBlock = qint64(1) << 20; // the copy's block
// More than three blocks and not a multiple of one.
constexpr qint64 kLimit = 3 * kBlock + 17;

// Bytes that differ from block to block, so that a block copied twice or left out shows.
QByteArray numbered(qint64 size)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / kBlock) % 251);
    return bytes;
}

// The files below the private folder, wherever they lie.
QStringList privateFiles()
{
    QStringList files;
    QDirIterator walk(PrivateTempFolder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(walk.next());
    return files;
}

class PrivateUploadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_FALSE(PrivateTempFolder().isEmpty());
        before_ = privateFiles(); // what other work of this process keeps there
    }

    QString write(const QByteArray& bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("chosen.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
    QStringList before_;
};

TEST_F(PrivateUploadTest, TheLimitHoldsAtBothEnds)
{
    using Outcome = PrivateUpload::Outcome;
    const struct {
        const char* label;
        qint64 size;
        Outcome outcome;
    } cases[] = {
        {"empty", 0, Outcome::Empty},
        {"one block", kBlock, Outcome::Ready},
        {"one byte below the limit", kLimit - 1, Outcome::Ready},
        {"at the limit", kLimit, Outcome::Ready},
        {"one byte past the limit", kLimit + 1, Outcome::TooLarge},
        {"a block past the limit", kLimit + kBlock, Outcome::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = numbered(c.size);
        PrivateUpload upload(write(bytes), kLimit);
        EXPECT_EQ(upload.opened(), c.outcome != Outcome::TooLarge) << "a larger file is refused before any copy";
        upload.Copy(nullptr, {});
        EXPECT_EQ(upload.outcome(), c.outcome);
        if (c.outcome == Outcome::Ready) {
            EXPECT_TRUE(contentOf(upload.path()) == bytes);
        } else {
            EXPECT_TRUE(upload.path().isEmpty());
        }
        if (c.outcome == Outcome::TooLarge) {
            EXPECT_EQ(privateFiles(), before_) << "nothing was made";
        }
    }
}

// A file that passes the look at its size and then grows is refused at the limit, with nothing
// kept; a stop raised part way ends the copy the same way. A percent is heard after each block.
TEST_F(PrivateUploadTest, AFileGrowingPastTheLimitAndAStoppedCopyLeaveNothing)
{
    using Outcome = PrivateUpload::Outcome;
    const struct {
        const char* label;
        bool grows; // else the stop is raised
        Outcome outcome;
    } cases[] = {
        {"the file grows past the limit", true, Outcome::TooLarge},
        {"the copy is stopped", false, Outcome::Stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = write(numbered(kLimit - 1));
        PrivateUpload upload(path, kLimit);
        ASSERT_TRUE(upload.opened());
        std::atomic<bool> stop{false};
        QList<int> heard;
        upload.Copy(&stop, [&](int percent) {
            heard.append(percent);
            if (heard.size() > 1)
                return;
            if (!c.grows) {
                stop = true;
                return;
            }
            QFile grown(path);
            ASSERT_TRUE(grown.open(QIODevice::Append));
            grown.write(QByteArray(kBlock, 'g'));
        });
        EXPECT_EQ(upload.outcome(), c.outcome);
        EXPECT_TRUE(upload.path().isEmpty());
        EXPECT_EQ(privateFiles(), before_);
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_EQ(heard.first(), static_cast<int>(kBlock * 100 / (kLimit - 1)));
        EXPECT_EQ(heard.size(), c.grows ? 3 : 1) << "one percent per block until it ended";
    }
}

} // namespace
