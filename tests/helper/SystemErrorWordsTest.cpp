// The system's error numbers in the words a failed save, export or open shows: each error the
// messages name, the folder or character they point at found on the disk as it is, and the
// system's own words for the rest.
#include "SystemErrorWords.h"

#include "FileBytes.h"
#include "OtherAccount.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

// The fixture gives each test a folder named station that holds pump.pelx. The rows can then
// expect a folder the disk really has to be named, as distinct from one that was never made.
class SystemErrorWordsTest : public testing::Test, protected TestFolder {
protected:
    // The folder is made before the file is written into it. A false mkdir or an empty path back
    // from WriteFile stops the test before any row runs.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(FolderPath()).mkdir(QStringLiteral("station")));
        station = PathOf(QStringLiteral("station"));
        ASSERT_FALSE(WriteFile(QStringLiteral("station/pump.pelx"), "<Project/>\n").isEmpty());
        file = station + QStringLiteral("/pump.pelx");
    }

    // These are full paths under FolderPath(), set in SetUp. The rows build on them, including
    // paths to names that do not exist.
    QString station;
    QString file;
};

TEST_F(SystemErrorWordsTest, EachErrorIsSaidInWordsTheUserCanActOn)
{
    // This folder is never created, so rows under it show which folder a message names. For ENOENT
    // on gone/deeper/a.pelx it is gone, the first missing folder rather than deeper. For EROFS on
    // gone/new/a.h it is station, the nearest folder that exists.
    const QString gone = station + QStringLiteral("/gone");
    // The label is only printed when a row fails. The same error number can give different words
    // by use and path: EACCES names the folder when writing, and EINVAL names a character only
    // when the name holds one the disk refuses.
    const struct {
        const char* label;
        int error;
        FileUse use;
        QString path;
        QString words;
    } rows[] = {
        {"nothing went wrong", 0, FileUse::Write, file, QString()},
        {"disk full", ENOSPC, FileUse::Write, file, QStringLiteral("The disk is full.")},
        {"quota", EDQUOT, FileUse::Write, file, QStringLiteral("Your share of the disk (quota) is used up.")},
        {"read-only disk", EROFS, FileUse::Write, file,
         QStringLiteral("The folder %1 is read-only: its disk is mounted read-only.").arg(station)},
        {"read-only disk, the folder not made yet", EROFS, FileUse::Write, gone + QStringLiteral("/new/a.h"),
         QStringLiteral("The folder %1 is read-only: its disk is mounted read-only.").arg(station)},
        {"may not write", EACCES, FileUse::Write, file, QStringLiteral("You may not write in the folder %1.").arg(station)},
        {"not permitted to write", EPERM, FileUse::Write, file,
         QStringLiteral("You may not write in the folder %1.").arg(station)},
        {"name too long", ENAMETOOLONG, FileUse::Write, station + u'/' + QString(300, u'n'),
         QStringLiteral("The name is too long for this disk.")},
        {"path too long", ENAMETOOLONG, FileUse::Write, station + QStringLiteral("/d").repeated(2100),
         QStringLiteral("The path is longer than the system allows (4095 bytes).")},
        {"a colon", EINVAL, FileUse::Write, station + QStringLiteral("/pump:1.pelx"),
         QStringLiteral("This disk does not accept the character \u201C:\u201D in a name.")},
        {"a question mark", EILSEQ, FileUse::Write, station + QStringLiteral("/why?.pelx"),
         QStringLiteral("This disk does not accept the character \u201C?\u201D in a name.")},
        {"a control character", EINVAL, FileUse::Write, station + QStringLiteral("/a\u0001b.pelx"),
         QStringLiteral("This disk does not accept the character U+0001 in a name.")},
        {"an encoding the disk refuses", EILSEQ, FileUse::Write, station + QStringLiteral("/\u6C34.pelx"),
         QStringLiteral("This disk does not accept a character of the name.")},
        {"invalid, no character to blame", EINVAL, FileUse::Write, file,
         QStringLiteral("The system refused it: Invalid argument.")},
        {"file missing", ENOENT, FileUse::Read, station + QStringLiteral("/none.pelx"),
         QStringLiteral("The file does not exist.")},
        {"folder gone, read", ENOENT, FileUse::Read, gone + QStringLiteral("/deeper/a.pelx"),
         QStringLiteral("The folder %1 is gone.").arg(gone)},
        {"folder gone, written", ENOENT, FileUse::Write, gone + QStringLiteral("/a.pelx"),
         QStringLiteral("The folder %1 is gone.").arg(gone)},
        {"a file for a folder", ENOTDIR, FileUse::Read, file + QStringLiteral("/a.pelx"),
         QStringLiteral("%1 is not a folder.").arg(file)},
        {"input/output", EIO, FileUse::Write, file,
         QStringLiteral("The disk could not be read or written (input/output error); it may be failing or no longer "
                        "plugged in.")},
        // A share's client says its server's trouble in these: each is said as the share's, never raw.
        {"share without its server", ENOTCONN, FileUse::Write, file,
         QStringLiteral("The folder %1 cannot be reached: the share it is on has lost its server (its client is no "
                        "longer connected).")
             .arg(station)},
        {"share's connection aborted", ECONNABORTED, FileUse::Read, file,
         QStringLiteral("The folder %1 cannot be reached: the connection of the share it is on to its server was "
                        "broken off.")
             .arg(station)},
        {"share's connection reset", ECONNRESET, FileUse::Write, file,
         QStringLiteral("The folder %1 cannot be reached: the connection of the share it is on to its server was "
                        "broken off.")
             .arg(station)},
        {"share's server silent", ETIMEDOUT, FileUse::Write, file,
         QStringLiteral("The folder %1 cannot be reached: the server of the share it is on did not answer in time.")
             .arg(station)},
        {"too large", EFBIG, FileUse::Write, file, QStringLiteral("The file is too large for this disk.")},
        {"link loop", ELOOP, FileUse::Read, file, QStringLiteral("The path holds a loop of links, or too many links.")},
        {"not supported", ENOTSUP, FileUse::Write, file,
         QStringLiteral("This disk does not support a step the save needs (Operation not supported).")},
        {"busy", ETXTBSY, FileUse::Write, file, QStringLiteral("The file is in use and cannot be changed now.")},
        {"anything else", ENXIO, FileUse::Write, file, QStringLiteral("The system refused it: No such device or address.")},
    };
    // Every row is checked even after one fails. The 300-character name is one component over the
    // name limit; the /d path, 4200 characters plus station, is over the 4095-byte path limit. So
    // the same ENAMETOOLONG is said two ways.
    for (const auto& row : rows)
        EXPECT_EQ(SystemErrorWords(row.error, row.use, row.path), row.words) << row.label;
}

// Refused to read: the file, and its owner when it is another account's.
TEST_F(SystemErrorWordsTest, AReadRefusedNamesTheFilesOwner)
{
    // The file is the user's own here, so the message names no owner.
    EXPECT_EQ(SystemErrorWords(EACCES, FileUse::Read, file), QStringLiteral("You may not read this file."));
    // The owner part runs only when OtherAccount::Nobody() yields an account. The chown is then
    // asserted to succeed, and the message is expected to name that account as nobody.
    if (const std::optional<OtherAccount> other = OtherAccount::Nobody()) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), other->User(), other->Group()), 0);
        EXPECT_EQ(SystemErrorWords(EACCES, FileUse::Read, file),
                  QStringLiteral("You may not read this file; it belongs to nobody."));
    }
    // A folder that may not be passed is named instead: SaveFailureReasonTest (it drops root's overrides).
}

} // namespace
