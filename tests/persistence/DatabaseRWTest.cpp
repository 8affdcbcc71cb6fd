/*
 * Exports the tags of a CDataCenter model into a workbench database file with CDatabaseRW and
 * checks the rows that result. Each test fills model_.Tags through addTag and then runs the
 * removal (DeleteZervData) and the write (AddZervData) on the file of the WorkbenchDatabase
 * fixture, in that order, as exportTags does. db_.rows returns one string per row, with the
 * columns joined by "|" and NULL for a null value, so every expectation is plain text. The tests
 * cover device channel counts, symbols, I/O symbols, OEM parameters, exporting twice, failures
 * partway through, a missing file and a file that may not grow.
 */
#include "CDataCenter.h"
#include "CDatabaseRW.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "WorkbenchDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>

namespace {

// Each test gets its own fixture: a new database in db_, which already holds rows of its own (the
// symbol UserVar with key 100, the parameters result, ZERVICE and UserParam, and device
// kForeignDevice with 5 channels), and an empty model_.
class DatabaseRWTest : public testing::Test {
protected:
    // The alias defaults to "AI", and code selects the tag's data type. In the expected rows the
    // wiring number is the code minus one, and the index after the dot is the middle part of the
    // address, so code 3 with "3.1.0" gives %IR2.1.
    void addTag(const char* name, int code, const char* address, const char* alias = "AI")
    {
        TagRecord tag;
        tag.Construct(QString::fromUtf8(name), QStringLiteral("Owner"), QString::fromUtf8(alias), 1008,
                      QString::fromUtf8(address), 1, code, 2);
        model_.Tags.push_back(tag);
    }

    // The export as the main frame runs it.
    bool exportTags()
    {
        // The writer only holds the model pointer and works on the file named in each call.
        CDatabaseRW writer(&model_);
        // && skips the write when the removal fails, so a failed removal never leaves half of a
        // new export on top of the old rows.
        return writer.DeleteZervData(db_.path()) && writer.AddZervData(db_.path());
    }

    // Expected channel count of every device: the given ones, 0 for the rest of the 18.
    void expectDeviceCounts(const std::map<int, int>& counts)
    {
        QStringList devices;
        QStringList instances;
        // Every device from kFirstDevice through kLastDevice gets an expected row, so a count left
        // behind by an earlier export on a device that the tags don't use is caught as a mismatch.
        for (int device = WorkbenchDatabase::kFirstDevice; device <= WorkbenchDatabase::kLastDevice; ++device) {
            const int n = counts.contains(device) ? counts.at(device) : 0;
            // %2 appears twice, so the minimum and maximum channel counts are both expected to
            // equal n: for {755, 3} the row is "755|3|3".
            devices.append(QStringLiteral("%1|%2|%2").arg(device).arg(n));
            instances.append(QStringLiteral("%1|%2").arg(device).arg(n));
        }
        // The removal sets every device instance to no channels; the devices outside the 18 keep theirs.
        devices.append(QStringLiteral("%1|5|5").arg(WorkbenchDatabase::kForeignDevice));
        instances.append(QStringLiteral("%1|0").arg(WorkbenchDatabase::kForeignDevice));
        // ORDER BY RefDevice makes the comparison independent of the order in which rows were
        // stored.
        EXPECT_EQ(db_.rows("SELECT RefDevice, NbMinChannel, NbMaxChannel FROM [I/O device] ORDER BY RefDevice;"),
                  devices);
        EXPECT_EQ(db_.rows("SELECT RefDevice, NbOfChannels FROM [Instance of device] ORDER BY RefDevice;"), instances);
    }

    QStringList symbols()
    {
        // Ordering by RefSymbols puts the symbols in the order they were written, which the
        // [Order] column is checked against.
        return db_.rows("SELECT RefSymbols, Name, RefVarInstance, RefResourcePOU, CRCInitValueDim, CRCInitValueType,"
                        " Wiring, RefDefType, StringSize, RefAttribute, RefDirection, [Order], SingleTextLine"
                        " FROM Symbols ORDER BY RefSymbols;");
    }

    // Ordering by key makes the seeded parameters come first and the exported ones follow in write
    // order.
    QStringList parameterNames() { return db_.rows("SELECT Name FROM [OEM Parameter] ORDER BY RefOemParameter;"); }

    WorkbenchDatabase db_;
    CDataCenter model_;
};

// Five tags go in, and code 99 is expected to be skipped. The three AI tags share device 755, and
// the AO tag is on device 749.
TEST_F(DatabaseRWTest, WritesSymbolsWiringsParametersAndDeviceCounts)
{
    addTag("Level1", 3, "3.0.0", "AI");
    addTag("Status", 99, "0.0.1"); // no data type of a device: not exported
    addTag("Level2", 3, "3.1.0", "AI");
    addTag("Setpoint", 12, "4.0.0", "AO");
    addTag("Level3", 3, "3.2.0", "AI");

    // ASSERT stops the test here, because every row check below assumes the export went through.
    ASSERT_TRUE(exportTags());

    // Status (code 99) adds to no device: only 755 (three AI tags) and 749 (one AO tag) have
    // channels.
    expectDeviceCounts({{755, 3}, {749, 1}});
    // The order value of each symbol is the key of the one written before it (1 for the first).
    EXPECT_EQ(symbols(), (QStringList{
                             "100|UserVar|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
                             "102|Level1|1|1|1|204566476|%IR2.0|3|0|1|1|1|AI",
                             "103|Level2|1|1|1|204566476|%IR2.1|3|0|1|1|102|AI",
                             "104|Level3|1|1|1|204566476|%IR2.2|3|0|1|1|103|AI",
                             "105|Setpoint|1|1|1|204566476|%QR11.0|12|0|3|2|104|AO",
                         }));
    // Each I/O symbol row carries its symbol key, the tag code and the device. Its channel index
    // counts up within one device, starting at 0, so Setpoint starts again at 0 on device 749.
    EXPECT_EQ(db_.rows("SELECT * FROM [I/O Symbols] ORDER BY RefSymbols;"), (QStringList{
                                                                                "102|3|755|1|1|0|%IR2.0|0",
                                                                                "103|3|755|1|1|1|%IR2.1|1",
                                                                                "104|3|755|1|1|2|%IR2.2|2",
                                                                                "105|12|749|1|1|0|%QR11.0|0",
                                                                            }));
    // Exported parameters follow the seeded ones, so keys start at 505. Their sixth-but-one column
    // counts within a device from 1: Level1 to Level3 are 1, 2, 3 on 755, and Setpoint is 1 on
    // 749.
    EXPECT_EQ(db_.rows("SELECT * FROM [OEM Parameter] WHERE RefOemParameter > 504 ORDER BY RefOemParameter;"),
              (QStringList{
                  "505|ZERV_Level1|755|7|3.0.0|2|1|AI",
                  "506|ZERV_Level2|755|7|3.1.0|2|2|AI",
                  "507|ZERV_Level3|755|7|3.2.0|2|3|AI",
                  "508|ZERV_Setpoint|749|7|4.0.0|2|1|AO",
              }));
    // Parameter instances are numbered 1 to 4 in write order, each pointing at its parameter key
    // and keeping the tag address as its value.
    EXPECT_EQ(db_.rows("SELECT * FROM [Instance of Oem Parameters] ORDER BY RefInstance;"), (QStringList{
                                                                                                "1|505|3.0.0",
                                                                                                "2|506|3.1.0",
                                                                                                "3|507|3.2.0",
                                                                                                "4|508|4.0.0",
                                                                                            }));
}

// No tags at all: the export still clears what the seeded database holds as exported data, which
// leaves the rows the export never wrote.
TEST_F(DatabaseRWTest, RemovesOnlyWhatAnEarlierExportWrote)
{
    ASSERT_TRUE(exportTags());

    // Every device count is expected to be 0, including the ones the seed had set.
    expectDeviceCounts({});
    EXPECT_EQ(db_.rows("SELECT Name FROM Symbols;"), QStringList{"UserVar"});
    EXPECT_TRUE(db_.rows("SELECT * FROM [I/O Symbols];").isEmpty());
    // "result" and "ZERVICE" only look like "res_..." and "ZERV_..." to an unescaped LIKE.
    EXPECT_EQ(parameterNames(), (QStringList{"result", "ZERVICE", "UserParam"}));
    // The seed's parameter instances were all export rows, so none are left.
    EXPECT_TRUE(db_.rows("SELECT * FROM [Instance of Oem Parameters];").isEmpty());
}

// Codes 1 and 10 are boolean tags, and codes 6 and 15 are text tags. "System" tags still add a
// channel to their device (760 and 746).
TEST_F(DatabaseRWTest, BooleanSymbolsCarryNoInitialValuesAndTextsTheirSize)
{
    addTag("Run", 1, "1.0.0", "DI");
    addTag("Name", 6, "0.0.2", "System");
    addTag("Start", 10, "2.0.0", "DO");
    addTag("Label", 15, "0.0.3", "System");

    // Four tags on four different devices, one channel each.
    ASSERT_TRUE(exportTags());

    expectDeviceCounts({{752, 1}, {745, 1}, {760, 1}, {746, 1}});
    // Filtering on non-null wiring leaves out UserVar. Boolean symbols get NULL initial values and
    // StringSize 0, while text symbols get 1, a fixed type value and StringSize 80.
    EXPECT_EQ(db_.rows("SELECT Name, CRCInitValueDim, CRCInitValueType, Wiring, RefDefType, StringSize,"
                       " RefAttribute, RefDirection FROM Symbols WHERE Wiring IS NOT NULL ORDER BY RefSymbols;"),
              (QStringList{
                  "Run|NULL|NULL|%IX0.0|1|0|1|1",
                  "Name|1|483920500|%IS5.0|6|80|1|1",
                  "Start|NULL|NULL|%QX9.0|10|0|3|2",
                  "Label|1|483920500|%QS14.0|15|80|3|2",
              }));
}

// Quotes and SQL text in names and aliases must reach the database as data and come back
// unchanged.
TEST_F(DatabaseRWTest, NamesWithQuotesExportAsTheyAre)
{
    addTag("O'Brien", 3, "3.0.0", "Bob's AI");
    addTag("x'); DROP TABLE Symbols; --", 12, "4.0.0", "AO");

    // A write that built its statements by pasting text would fail or change the tables here.
    ASSERT_TRUE(exportTags());

    EXPECT_EQ(db_.rows("SELECT Name, SingleTextLine FROM Symbols WHERE Wiring IS NOT NULL ORDER BY RefSymbols;"),
              (QStringList{"O'Brien|Bob's AI", "x'); DROP TABLE Symbols; --|AO"}));
    // LIKE 'ZERV%' also matches the seeded ZERVICE, which is why it is first in the list.
    EXPECT_EQ(db_.rows("SELECT Name FROM [OEM Parameter] WHERE Name LIKE 'ZERV%' ORDER BY RefOemParameter;"),
              (QStringList{"ZERVICE", "ZERV_O'Brien", "ZERV_x'); DROP TABLE Symbols; --"}));
}

// The second export must remove everything the first one wrote before writing again, leaving no
// duplicates behind.
TEST_F(DatabaseRWTest, ExportingTwiceLeavesOneSetOfRows)
{
    addTag("Level1", 3, "3.0.0");
    addTag("Setpoint", 12, "4.0.0", "AO");

    ASSERT_TRUE(exportTags());
    // Same model, same tags: the rows below must match a single export.
    ASSERT_TRUE(exportTags());

    expectDeviceCounts({{755, 1}, {749, 1}});
    EXPECT_EQ(db_.rows("SELECT Name, Wiring FROM Symbols ORDER BY RefSymbols;"),
              (QStringList{"UserVar|NULL", "Level1|%IR2.0", "Setpoint|%QR11.0"}));
    EXPECT_EQ(db_.rows("SELECT ComplexWiring FROM [I/O Symbols] ORDER BY RefSymbols;"),
              (QStringList{"%IR2.0", "%QR11.0"}));
    // The seeded parameters stay, and each exported one appears once.
    EXPECT_EQ(parameterNames(), (QStringList{"result", "ZERVICE", "UserParam", "ZERV_Level1", "ZERV_Setpoint"}));
    // Instance keys start again at 1, so the first export's instances were removed, not kept
    // alongside.
    EXPECT_EQ(db_.rows("SELECT RefInstance, Value FROM [Instance of Oem Parameters] ORDER BY RefInstance;"),
              (QStringList{"1|3.0.0", "2|4.0.0"}));
    // The I/O symbols point at the symbols of the second export.
    EXPECT_EQ(db_.rows("SELECT COUNT(*) FROM [I/O Symbols] JOIN Symbols USING (RefSymbols);"), QStringList{"2"});
}

// The export that fails partway must undo its removal as well as its own partial writes.
TEST_F(DatabaseRWTest, AFailureHalfwayLeavesTheDatabaseAsItWas)
{
    addTag("Level1", 3, "3.0.0");
    addTag("Setpoint", 12, "4.0.0", "AO");
    // The first export gives the database exported rows that the failing export would remove.
    ASSERT_TRUE(exportTags());
    // The third parameter of the next export is refused by the database.
    db_.exec("CREATE TRIGGER refuse BEFORE INSERT ON [OEM Parameter] WHEN NEW.Name = 'ZERV_Bad'"
             " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;");
    // The snapshot is taken after the trigger exists, so the trigger itself is part of the state
    // that must come back.
    const QStringList before = db_.snapshot();
    model_.Tags.clear();
    addTag("Level1", 3, "3.0.0");
    addTag("Level2", 3, "3.1.0");
    // Bad is the third tag, so ZERV_Level1 and ZERV_Level2 are already written when the trigger
    // aborts.
    addTag("Bad", 3, "3.2.0");
    addTag("Setpoint", 12, "4.0.0", "AO");

    {
        CDatabaseRW writer(&model_);
        // The removal is not committed on its own: the database still equals the snapshot
        // afterwards.
        EXPECT_TRUE(writer.DeleteZervData(db_.path()));
        EXPECT_EQ(db_.snapshot(), before) << "nothing is visible before the export is complete";
        // The aborted insert makes the write return false.
        EXPECT_FALSE(writer.AddZervData(db_.path()));
    }
    // Checked after the writer goes out of scope, so nothing the writer held back is committed
    // when it is destroyed.
    EXPECT_EQ(db_.snapshot(), before);

    // The database was released: the next export can write.
    db_.exec("DROP TRIGGER refuse;");
    // If the failed export had left the database locked or in an open transaction, this export
    // would fail.
    EXPECT_TRUE(exportTags());
    // Level1, Level2 and Bad make three channels on 755, and Setpoint makes one on 749.
    expectDeviceCounts({{755, 3}, {749, 1}});
}

// A removal that is never followed by AddZervData must not reach the file.
TEST_F(DatabaseRWTest, AnExportThatStopsAfterTheRemovalChangesNothing)
{
    addTag("Level1", 3, "3.0.0");
    ASSERT_TRUE(exportTags());
    const QStringList before = db_.snapshot();
    {
        CDatabaseRW writer(&model_);
        EXPECT_TRUE(writer.DeleteZervData(db_.path()));
    }
    // The writer is destroyed without a write, and the snapshot is unchanged.
    EXPECT_EQ(db_.snapshot(), before);
}

TEST_F(DatabaseRWTest, AFailingRemovalIsRolledBack)
{
    // Renaming the table makes a later statement of the removal fail after the device counts have
    // already been reset.
    db_.exec("ALTER TABLE [Instance of device] RENAME TO [Instances];");
    CDatabaseRW writer(&model_);
    // The removal reports the failure instead of leaving the counts at 0.
    EXPECT_FALSE(writer.DeleteZervData(db_.path()));
    // The device counts reset by the first statement are back.
    EXPECT_EQ(db_.rows("SELECT DISTINCT NbMinChannel FROM [I/O device] WHERE RefDevice <> 900;"), QStringList{"9"});
    // All 5 seeded parameters are still there, so nothing was removed from [OEM Parameter] either.
    EXPECT_EQ(db_.rows("SELECT COUNT(*) FROM [OEM Parameter];"), QStringList{"5"});
}

// Each call opens the path as given and fails on a file that does not exist, rather than starting
// an empty database there.
TEST_F(DatabaseRWTest, AMissingDatabaseFileIsNotCreated)
{
    addTag("Level1", 3, "3.0.0");
    const QString missing = db_.path() + QStringLiteral(".missing");
    CDatabaseRW writer(&model_);
    EXPECT_FALSE(writer.DeleteZervData(missing));
    EXPECT_FALSE(writer.AddZervData(missing));
    // Checked after both calls, so neither one created the file.
    EXPECT_FALSE(QFile::exists(missing));
}

// A disk that fills up while the export writes (the database file may not grow) leaves the
// earlier export in the file byte for byte, and the next export with room writes.
TEST_F(DatabaseRWTest, AnExportThatRunsOutOfRoomLeavesTheEarlierDatabase)
{
    addTag("Level1", 3, "3.0.0");
    ASSERT_TRUE(exportTags());
    // The exact bytes of the file after a good export are kept for the comparison below.
    const QByteArray before = ReadFileBytes(db_.path());
    ASSERT_FALSE(before.isEmpty());
    model_.Tags.clear();
    // 2000 tags with long names need more room than the file has, so the write must run past the
    // limit.
    for (int i = 0; i < 2000; ++i) {
        const QByteArray name = "LevelWithALongName" + QByteArray::number(i);
        const QByteArray address = "3." + QByteArray::number(i) + ".0";
        addTag(name.constData(), 3, address.constData());
    }

    bool exported = true;
    {
        // For this scope the file may grow no larger than its current size in bytes.
        const FileSizeLimit full(rlim_t(before.size()));
        exported = exportTags();
    }
    // The write hits the size limit and must report failure.
    EXPECT_FALSE(exported);
    EXPECT_EQ(ReadFileBytes(db_.path()), before);
    // A rollback journal left next to the file would be replayed or kept by the next opening, so
    // none may remain.
    EXPECT_FALSE(QFile::exists(db_.path() + QStringLiteral("-journal")));

    // The limit has ended with its scope, and the same 2000 tags now export fully.
    ASSERT_TRUE(exportTags());
    expectDeviceCounts({{755, 2000}});
}

} // namespace
