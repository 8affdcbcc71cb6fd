/*
 * Tests the private-profile functions of IniFile.h against real files in a temporary folder:
 * GetPrivateProfileString and GetPrivateProfileInt for reading, WritePrivateProfileString and
 * WritePrivateProfileStrings for writing. Reads are checked for case- and blank-insensitive names,
 * quote stripping, buffer sizes and integer parsing. Writes are checked byte for byte, so that
 * only the written key's line changes and a refused write leaves the file as it was. Further tests
 * cover pipes, devices and oversized files, changes made to the file from outside, and readers on
 * other threads during a run of writes.
 */
#include "IniFile.h"

#include "FileBytes.h"
#include "QtTextPrinters.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// The default passed to every read. It differs from any value in the files, so a missing key can
// be told apart from a key whose value is empty.
const QString kAbsent = QStringLiteral("<absent>");

// Each test gets its own fresh temporary folder through dir_, so files written by one test are
// never seen by another.
class IniFileTest : public testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // A failed open is only an EXPECT, so the test goes on and the path is still returned. The
    // QFile closes when it goes out of scope, which flushes the bytes before any read of the file.
    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        out.write(bytes);
        return file;
    }

    // True when each line occurs in the text, in the given order.
    static bool hasLinesInOrder(const QByteArray& text, const QList<QByteArray>& lines)
    {
        // The text is split on '\n' alone, so a CR LF line keeps its '\r' and would not match a
        // plain expected line. The callers only pass LF text.
        const QList<QByteArray> fileLines = text.split('\n');
        qsizetype at = 0;
        for (const QByteArray& line : lines) {
            // This is a greedy subsequence search. Each expected line is looked for from just past
            // the previous match, so two equal expected lines need two separate occurrences in the
            // file. Other lines may lie between the expected ones.
            while (at < fileLines.size() && fileLines[at] != line)
                ++at;
            if (at == fileLines.size())
                return false;
            ++at;
        }
        return true;
    }

    QTemporaryDir dir_;
};

TEST_F(IniFileTest, ReadsWithPrivateProfileNameRules)
{
    const QString file = writeFile("read.ini", "[General]\n"
                                               "Link=http://example.invalid/help\n"
                                               "  Port   =  502  \n"
                                               "Empty=\n"
                                               "List=a, b,,c\n"
                                               "[ Help ]\n"
                                               "ISaGRAF_Link = x\n"
                                               "Quoted=\"a, b\"\n"
                                               "LoneQuote=\"x\n"
                                               "Inner=a \"b\" c\n"
                                               "[Größe]\n"
                                               "Ändern=ja\n");
    // The key "Link " is found as Link, and " GENERAL " and "port" find "  Port   =  502  ". Names
    // are compared without case and without blanks at either end, and blanks around '=' and around
    // the value are dropped. "\"x" keeps its lone quote, and "a \"b\" c" keeps its inner quotes.
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"General", "Link", "http://example.invalid/help"},
        {"general", "LINK", "http://example.invalid/help"},
        {"General", "Link ", "http://example.invalid/help"}, // requested name ends in a blank
        {" GENERAL ", "port", "502"},                        // blanks around the name and '='
        {"General", "Empty", ""},                            // empty value, not the default
        {"General", "List", "a, b,,c"},                      // never split
        {"help", "isagraf_link", "x"},                       // blanks inside the brackets
        {"Help", "Quoted", "a, b"},
        {"Help", "LoneQuote", "\"x"},
        {"Help", "Inner", "a \"b\" c"},
        {"GRÖßE", "ÄNDERN", "ja"}, // non-ASCII names fold too
        {"General", "Missing", "<absent>"},
        {"Missing", "Link", "<absent>"},
        {"General", "", "<absent>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), kAbsent, file),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;

    // A missing file and an empty path both give the default. The later check shows that reading
    // never creates the file.
    EXPECT_EQ(GetPrivateProfileString("General", "Link", kAbsent, path("missing.ini")), kAbsent);
    EXPECT_EQ(GetPrivateProfileString("General", "Link", kAbsent, QString()), kAbsent);
    EXPECT_FALSE(QFile::exists(path("missing.ini"))) << "a read never creates the file";
}

// Read into a buffer, a value keeps what fits before the buffer's end: the quotes go first, a
// character is never split, and a value far larger than the buffer gives just as much.
TEST_F(IniFileTest, ReadsIntoABufferOfAGivenSize)
{
    // 64 KiB of 'h'. This is far more than the 260-unit buffer used below, and the result still
    // stops at 259 units.
    const QByteArray huge(qsizetype(64) << 10, 'h');
    const QByteArray text = "[B]\n"
                            "Short=abc\n"
                            "Quoted=\"quoted\"\n"
                            "Accents=\xC3\xA9\xC3\xA9\xC3\xA9\n"
                            "Euro=\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\n"
                            "Clef=a\xF0\x9D\x84\x9Ez\n";
    const QString file = writeFile("buffer.ini", text + "Huge=" + huge + "\n");
    const QString clef = QString::fromUtf8("a\xF0\x9D\x84\x9E");
    // The buffer keeps one slot for a terminator, so at most buffer-1 UTF-16 units come back.
    // "abc" into 4 gives "abc", into 3 gives "ab" and into 1 gives nothing. For "\"quoted\"" the
    // quotes are stripped first, so 7 gives "quoted" and 4 gives "quo". In Clef, a buffer of 3
    // leaves room for 'a' plus half of the surrogate pair, so only "a" comes back.
    const struct {
        const char* key;
        qsizetype buffer;
        QString expected;
    } cases[] = {
        {"Short", 4, "abc"},
        {"Short", 3, "ab"},
        {"Short", 1, ""},
        {"Quoted", 7, "quoted"},
        {"Quoted", 4, "quo"},
        {"Accents", 3, QString::fromUtf8("\xC3\xA9\xC3\xA9")},
        {"Euro", 3, QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC")},
        {"Clef", 3, "a"}, // the pair does not fit: none of it
        {"Clef", 4, clef},
        {"Huge", 260, QString(259, u'h')},
        {"Missing", 10, kAbsent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString("B", QString::fromUtf8(c.key), kAbsent, file, c.buffer), c.expected)
            << c.key << " into " << c.buffer;
}

TEST_F(IniFileTest, ReadsTheLeadingInteger)
{
    const QString file = writeFile("int.ini", "[N]\n"
                                              "Plain=502\nTail=12abc\nEmpty=\nNegative=-7\nSigned=  +3\n"
                                              "Letters=abc\nQuoted=\"15\"\nSpaced=- 4\n");
    // Only the leading integer counts, after blanks and one sign. "12abc" gives 12 and "  +3"
    // gives 3. "- 4" gives 0 because a blank follows the sign, and text without digits also gives
    // 0. Quotes are stripped first, so "\"15\"" gives 15. Only a missing key gives the default 42.
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"Plain", 502}, {"Tail", 12},   {"Empty", 0},  {"Negative", -7}, {"Signed", 3},
                 {"Letters", 0}, {"Quoted", 15}, {"Spaced", 0}, {"Missing", 42},  {"plain ", 502}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("N", QString::fromUtf8(c.key), 42, file), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("N", "Plain", 42, path("missing.ini")), 42);
}

TEST_F(IniFileTest, WriteKeepsCommentsOrderAndUntouchedValues)
{
    const QString file = writeFile("keep.ini", "; file comment\n"
                                               "\n"
                                               "; about general\n"
                                               "[General]\n"
                                               "; the first key\n"
                                               "B=1,2,3\n"
                                               "A=2\n"
                                               "# hash comment\n"
                                               "C=\"q\"\n"
                                               "[Other]\n"
                                               "X=1\n"
                                               "; trailing note\n");
    // Both the section and the key are named in a different case, and the key with a trailing
    // blank. The existing line "A=2" must still be the one that changes.
    ASSERT_TRUE(WritePrivateProfileString("general", "a ", "3", file));

    const QByteArray text = ReadFileBytes(file);
    EXPECT_TRUE(hasLinesInOrder(text, {"; file comment", "; about general", "[General]", "; the first key", "B=1,2,3",
                                       "A=3", "# hash comment", "C=\"q\"", "[Other]", "X=1", "; trailing note"}))
        << text.constData();
    EXPECT_FALSE(text.contains("a=3")) << "the file's spelling of the key is kept";
    EXPECT_EQ(GetPrivateProfileString("General", "A", kAbsent, file), "3");
    EXPECT_EQ(GetPrivateProfileString("General", "C", kAbsent, file), "q");
}

TEST_F(IniFileTest, WriteAddsKeysSectionsAndFiles)
{
    const QString file = writeFile("add.ini", "[First]\nA=1\n[Second]\nB=2\n");
    ASSERT_TRUE(WritePrivateProfileString("First", "New", "x, y", file));
    ASSERT_TRUE(WritePrivateProfileString("Third", "C", "", file));
    EXPECT_TRUE(
        hasLinesInOrder(ReadFileBytes(file), {"[First]", "A=1", "New=x, y", "[Second]", "B=2", "[Third]", "C="}))
        << ReadFileBytes(file).constData();
    EXPECT_EQ(GetPrivateProfileString("Third", "C", kAbsent, file), "");

    const QString created = path("created.ini");
    // A file created by a write gets no byte-order mark, LF line ends and the value stored as
    // UTF-8, non-ASCII characters included.
    ASSERT_TRUE(WritePrivateProfileString("DeviceHistory", "Device_0", "192.168.1.10 — Büro", created));
    EXPECT_EQ(ReadFileBytes(created), QString("[DeviceHistory]\nDevice_0=192.168.1.10 — Büro\n").toUtf8());
}

// A write changes the lines of the keys written and nothing else: blank lines inside sections,
// comments, odd spacing, mixed line ends, Latin-1 bytes and the byte-order mark stay byte for byte.
TEST_F(IniFileTest, WriteChangesOnlyTheLinesOfTheKeysWritten)
{
    // The profile mixes CR LF and LF lines and starts with a byte-order mark. It holds Latin-1
    // bytes that are not valid UTF-8, blank lines inside sections and a key with odd spacing. Each
    // case below expects exactly this text with one replacement.
    const QByteArray profile = "\xEF\xBB\xBF; settings of M\xFCller\r\n"
                               "\r\n"
                               "[Preference]\r\n"
                               "LatestProject=/home/m\xFCller/old.pelx\r\n"
                               "\r\n"
                               "  Theme   =  dark  \n"
                               "; Gr\366\337e\r\n" // Latin-1: octal, as 'e' would continue a hex escape
                               "Stra\337e=1\r\n"
                               "Width=800\r\n"
                               "\r\n"
                               "\r\n"
                               "[DeviceHistory]\n"
                               "Device_0=127.0.0.1\n"
                               "\n"
                               "; end\r\n";
    // The cases show where new text goes. A new key follows the section's last key and takes that
    // line's ending. A new section follows the last entry after one blank line. A key met in two
    // sections of the same name is changed in both. Keys after a header that lacks its ']' belong
    // to no section. Nothing after a zero byte is read or changed.
    const struct {
        const char* label;
        QByteArray before;
        const char* section;
        const char* key;
        QString value;
        QByteArray after;
    } cases[] = {
        {"existing key", profile, "Preference", "Width", "1024",
         QByteArray(profile).replace("Width=800\r\n", "Width=1024\r\n")},
        {"existing key spaced oddly, names in another case", profile, "preference", " THEME", "light",
         QByteArray(profile).replace("  Theme   =  dark  \n", "  Theme   =  light\n")},
        {"existing key over Latin-1 bytes", profile, "Preference", "LatestProject", "/home/müller/new.pelx",
         QByteArray(profile).replace("LatestProject=/home/m\xFCller/old.pelx\r\n",
                                     "LatestProject=/home/m\xC3\xBCller/new.pelx\r\n")},
        {"new key after the section's last key, ending as that line", profile, "Preference", "Height", "600",
         QByteArray(profile).replace("Width=800\r\n", "Width=800\r\nHeight=600\r\n")},
        {"new key in an LF section", profile, "DeviceHistory", "Device_1", "127.0.0.2",
         QByteArray(profile).replace("Device_0=127.0.0.1\n", "Device_0=127.0.0.1\nDevice_1=127.0.0.2\n")},
        {"new section after the last entry", profile, "Help", "Link", "http://a",
         QByteArray(profile).replace("Device_0=127.0.0.1\n", "Device_0=127.0.0.1\n\n[Help]\nLink=http://a\n")},
        {"empty value: blanks after '=' stay", "[S]\r\nK=   \r\n", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"every line of a key met twice", "[S]\nK=1\n[T]\nX=1\n[s]\nk=2\n", "S", "K", "3",
         "[S]\nK=3\n[T]\nX=1\n[s]\nk=3\n"},
        {"the keys after a header without its ']' are no other section's", "[A]\n[B\nK=1\n", "A", "K", "2",
         "[A]\nK=2\n[B\nK=1\n"},
        {"new key after a last line without its end", "[S]\r\nK=1", "S", "N", "2", "[S]\r\nK=1\r\nN=2\r\n"},
        {"new section after a last line without its end", "[S]\r\nK=1", "T", "N", "2",
         "[S]\r\nK=1\r\n\r\n[T]\r\nN=2\r\n"},
        {"new key after a header without keys", "[S]\n\n; c\n", "S", "N", "2", "[S]\nN=2\n\n; c\n"},
        {"new section in a file of comments", "; only\n", "S", "K", "v", "; only\n\n[S]\nK=v\n"},
        {"new section in an empty file", "", "S", "K", "v", "[S]\nK=v\n"},
        {"new section in a file of a byte-order mark", "\xEF\xBB\xBF", "S", "K", "v", "\xEF\xBB\xBF[S]\nK=v\n"},
        {"nothing after a zero byte counts", QByteArray("[S]\nK=1\n") + '\0' + "[S]\nK=9\n", "S", "N", "2",
         QByteArray("[S]\nK=1\nN=2\n") + '\0' + "[S]\nK=9\n"},
    };
    // Every case writes the same file name anew, so each starts from its own "before" bytes. The
    // read afterwards checks that the value written is the one that comes back.
    for (const auto& c : cases) {
        const QString file = writeFile("lines.ini", c.before);
        ASSERT_TRUE(WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value, file))
            << c.label;
        EXPECT_EQ(ReadFileBytes(file), c.after) << c.label;
        EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), kAbsent, file),
                  c.value)
            << c.label;
    }
}

// Several keys at once: one rewrite with every value in its place, none when each is there already.
TEST_F(IniFileTest, WritesSeveralKeysInTheirPlaces)
{
    const QByteArray before = "[DeviceHistory]\r\n"
                              "\r\n"
                              "Device_0=127.0.0.1\r\n"
                              "; kept\r\n"
                              "Device_1=127.0.0.2\r\n";
    const QString file = writeFile("many.ini", before);
    // Device_1 is changed in place, after the comment. Device_2 is new and goes after the
    // section's last key with CR LF, matching that line.
    ASSERT_TRUE(WritePrivateProfileStrings("DeviceHistory", {{"Device_1", "127.0.0.3"}, {"Device_2", "127.0.0.4"}},
                                           file, IniWrite::Unflushed));
    const QByteArray after = "[DeviceHistory]\r\n"
                             "\r\n"
                             "Device_0=127.0.0.1\r\n"
                             "; kept\r\n"
                             "Device_1=127.0.0.3\r\n"
                             "Device_2=127.0.0.4\r\n";
    EXPECT_EQ(ReadFileBytes(file), after);

    // The inode is taken before the second write. That write names a key in another case and
    // repeats a value that is already stored, so the file must stay the very same file.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    EXPECT_TRUE(WritePrivateProfileStrings("DeviceHistory", {{"device_0", "127.0.0.1"}, {"Device_2", "127.0.0.4"}},
                                           file, IniWrite::Unflushed));
    struct stat again {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &again), 0);
    EXPECT_EQ(again.st_ino, status.st_ino) << "values there already: the file is not rewritten";
    EXPECT_EQ(ReadFileBytes(file), after);
}

TEST_F(IniFileTest, WriteFailsWithoutCorruptingTheFile)
{
    const QString file = writeFile("refuse.ini", "[S]\nK=1\n");
    // Each case is refused for a reason of its own. The path cannot be written, or the value, key
    // or section would change the file's structure: a line break or zero byte in the value, a line
    // break, '=' or a leading ';' in the key, a ']' in the section, or a key that is blank once
    // trimmed.
    const struct {
        const char* label;
        QString section;
        QString key;
        QString value;
        QString path;
    } cases[] = {
        {"missing folder", "S", "K", "2", path("no/such/folder.ini")},
        {"path is a folder", "S", "K", "2", dir_.path()},
        {"empty path", "S", "K", "2", QString()},
        {"line break in value", "S", "K", "2\nInjected=1", file},
        {"zero in value", "S", "K", QString::fromUtf16(u"2\0Injected", 10), file},
        {"line break in key", "S", "K\r\nX", "2", file},
        {"'=' in key", "S", "K=X", "2", file},
        {"comment key", "S", ";K", "2", file},
        {"']' in section", "S]x", "K", "2", file},
        {"empty key", "S", " ", "2", file},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, c.path)) << c.label;
    // The file and its value are unchanged after all the refusals. The later read shows that no
    // "Injected" key was written through the value.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[S]\nK=1\n"));
    EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, file), "1");
    EXPECT_EQ(GetPrivateProfileString("S", "Injected", kAbsent, file), kAbsent);
    EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, path("no/such/folder.ini")), kAbsent)
        << "a failed write leaves nothing behind that a read could see";
}

// A pipe waited for a writer for ever and /dev/zero was read until memory ran out: such files, and
// one far larger than any settings file, read as empty and are never replaced by a write.
TEST_F(IniFileTest, PassesOverWhatIsNoSettingsFile)
{
    // The pipe has no writer, and the link leads to /dev/zero. Reading either without care would
    // block or never end.
    const QString pipe = path("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = path("device.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString huge = path("huge.ini");
    {
        QFile file(writeFile("huge.ini", "[S]\nK=1\n"));
        // 64 MiB is far larger than any settings file, and 64 << 20 is 67108864 bytes. The scope
        // closes the QFile before the file is read.
        ASSERT_TRUE(file.resize(qint64(64) << 20)); // sparse: no disk space taken
    }
    // For each special file, both reads give their defaults and both kinds of write are refused.
    for (const QString& file : {pipe, device, huge}) {
        EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, file), kAbsent) << file.toStdString();
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 7, file), 7) << file.toStdString();
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", file)) << file.toStdString();
        EXPECT_FALSE(WritePrivateProfileStrings("S", {{"K", "2"}}, file, IniWrite::Unflushed)) << file.toStdString();
    }
    // The entries are still what they were: the pipe is not a regular file, the link is still a
    // link, and the large file keeps its size.
    const QFileInfo pipeAfter(pipe);
    EXPECT_FALSE(pipeAfter.isFile()) << "the pipe was replaced";
    EXPECT_TRUE(QFileInfo(device).isSymLink());
    EXPECT_EQ(QFileInfo(huge).size(), qint64(64) << 20);
}

TEST_F(IniFileTest, KeepsByteOrderMarkAndCrLfLineEnds)
{
    // There is a blank before '=' in "Link =". The written key must still go into this CR LF file
    // with CR LF.
    const QString file = writeFile("crlf.ini", "\xEF\xBB\xBF[Help]\r\nLink =http://a\r\n; note\r\n");
    EXPECT_EQ(GetPrivateProfileString("Help", "Link", kAbsent, file), "http://a");
    ASSERT_TRUE(WritePrivateProfileString("Help", "Other", "b", file));

    const QByteArray text = ReadFileBytes(file);
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF[Help]\r\n")) << text.constData();
    // Counting '\n' against "\r\n" finds any line of the rewritten text that ends in a bare LF.
    EXPECT_EQ(text.count("\n"), text.count("\r\n")) << "every line ends in CR LF";
    EXPECT_TRUE(text.contains("; note\r\n"));
    EXPECT_EQ(GetPrivateProfileString("Help", "Other", kAbsent, file), "b");
}

TEST_F(IniFileTest, NoticesChangesMadeOutsideTheProgram)
{
    const QString file = writeFile("outside.ini", "[S]\nK=1\n");
    EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, file), "1");

    // "K=22" is one byte longer than "K=1", so the size alone shows that the file changed.
    writeFile("outside.ini", "[S]\nK=22\n"); // a different size
    EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, file), "22");

    writeFile("outside.ini", "[S]\nK=33\n"); // the same size: only the time tells
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // The modification time is moved 5 seconds ahead. The file then differs from what was read
    // before even where timestamps are coarse, because its size is the same.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, file), "33");

    // A write after an outside change starts from the file, not from the stale copy.
    writeFile("outside.ini", "[S]\nK=33\nOutside=yes\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "4", file));
    EXPECT_EQ(GetPrivateProfileString("S", "Outside", kAbsent, file), "yes");
    EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, file), "4");

    // Once the file is gone, the read gives the default and no earlier value is kept.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(GetPrivateProfileString("S", "K", kAbsent, file), kAbsent);
}

TEST_F(IniFileTest, ServesReadersOnOtherThreadsWhileWriting)
{
    // Four readers read the key without pause while the main thread writes 1 to 50. A failed or
    // torn read would give the default -1, or a number outside 0 to 50, and each such read is
    // counted.
    const QString file = writeFile("threads.ini", "[S]\nK=0\n");
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            while (!stop) {
                const int value = GetPrivateProfileInt("S", "K", -1, file);
                if (value < 0 || value > 50)
                    ++badReads;
            }
        });
    for (int i = 1; i <= 50; ++i)
        EXPECT_TRUE(WritePrivateProfileString("S", "K", QString::number(i), file));
    // stop is set only after the last write, and every reader is joined before badReads is
    // checked. The lambdas capture locals by reference, so they must all end before this test
    // returns.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", -1, file), 50);
}

} // namespace
