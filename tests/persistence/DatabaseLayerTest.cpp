/*
 * Tests the database layer behind IDatabase against real files in a temporary folder. A fixture
 * turns an empty file into a database and creates a table whose name holds a space. Its select
 * helper runs the OpenQuery, SelectColumn, AddFilter, Run sequence and flattens the recordset into
 * integers. The tests cover value binding and text filters, refusal of statements that cannot run
 * whole, and commit, rollback and loss of a transaction. They also check refusal of paths that are
 * no database file, and that a link planted by another account is not followed.
 */
#include "IDatabase.h"

#include "OtherAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

class DatabaseLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty file is an empty database.
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // GetCommand gives an executor only after a successful open; DatabaseOpenTest shows it
        // returns null when opening fails.
        ASSERT_EQ(db_->OpenDatabase(path_), kDatabaseOk);
        ASSERT_NE(db_->GetCommand(), nullptr);
        // The space in the name makes brackets needed here; the tests show OpenQuery accepts the
        // name both with and without brackets.
        ASSERT_EQ(execute("CREATE TABLE [Item List] (Id INTEGER PRIMARY KEY, Name TEXT, Size INTEGER, Note TEXT);"),
                  kDatabaseOk);
    }

    // The values bind to the ? placeholders in order, and a count mismatch is refused (see
    // RefusesWhatItCannotRunWhole).
    int execute(const char* sql, const std::vector<DatabaseValue>& values = {})
    {
        return db_->GetCommand()->Execute(QString::fromUtf8(sql), values);
    }

    // Every field of every row the query reads, as integers; -999 where a field is no integer.
    std::vector<qint32> select(const char* table, std::initializer_list<const char*> columns,
                               std::initializer_list<std::pair<const char*, QString>> filters = {})
    {
        std::vector<qint32> values;
        IDatabaseQuery* query = db_->OpenQuery(QString::fromUtf8(table));
        EXPECT_NE(query, nullptr);
        if (query == nullptr)
            return values;
        // A query has no recordset until Run succeeds, so SelectColumn and AddFilter must come
        // before Run.
        EXPECT_EQ(query->GetRecordset(), nullptr) << "no rows before Run";
        for (const char* column : columns)
            query->SelectColumn(QString::fromUtf8(column));
        for (const auto& [column, value] : filters)
            EXPECT_EQ(query->AddFilter(QString::fromUtf8(column), value), kDatabaseOk);
        EXPECT_EQ(query->Run(), kDatabaseOk) << db_->GetLastError().toStdString();
        // Rows are flattened field by field, so two rows of (Id, Size) give Id, Size, Id, Size.
        for (IDatabaseRecordset* rows = query->GetRecordset(); rows != nullptr && !rows->IsEOF(); rows->MoveNext()) {
            for (int field = 0; field < rows->GetFieldCount(); ++field) {
                qint32 value = -999;
                // When the field cannot be read as a 32-bit integer, value keeps its preset -999,
                // which is what gets pushed.
                rows->GetFieldValue(field, value);
                values.push_back(value);
            }
        }
        // The query is handed back to the database that opened it, and it is not touched
        // afterwards.
        db_->CloseQuery(query);
        return values;
    }

    // Members are initialized in declaration order: dir_ must exist before path_ asks it for a
    // file path, and db_ comes last.
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("layer.db"));
    DatabasePtr db_ = MakeDatabase();
};

TEST_F(DatabaseLayerTest, BindsValuesAndReadsRowsBackThroughFilters)
{
    const char* insert = "INSERT INTO [Item List] (Id, Name, Size) VALUES (?, ?, ?);";
    // Bound values need no quoting, so the apostrophe in O'Brien is stored as it is.
    ASSERT_EQ(execute(insert, {qint64{7}, QStringLiteral("O'Brien"), qint64{-40}}), kDatabaseOk);
    ASSERT_EQ(execute(insert, {qint64{8}, QStringLiteral("O'Brien"), qint64{3}}), kDatabaseOk);
    // 3000000000 goes beyond 32 bits, and Note stays NULL for the first two rows.
    ASSERT_EQ(execute("INSERT INTO [Item List] (Id, Name, Size, Note) VALUES (9, 'x', 3000000000, 'text');"),
              kDatabaseOk);

    EXPECT_EQ(select("[Item List]", {"Id", "Size"}, {{"Name", QStringLiteral("O'Brien")}}),
              (std::vector<qint32>{7, -40, 8, 3}));
    // Filter values are passed as text, yet "3" still matches the row whose Size is the integer 3;
    // several filters must all hold.
    EXPECT_EQ(select("Item List", {"Id"}, {{"Name", QStringLiteral("O'Brien")}, {"Size", QStringLiteral("3")}}),
              std::vector<qint32>{8});
    EXPECT_TRUE(select("[Item List]", {"Id"}, {{"Name", QStringLiteral("nobody")}}).empty());
    // NULL, a text and a value beyond 32 bits are no 32-bit integers.
    EXPECT_EQ(select("[Item List]", {"Note", "Name", "Size"}, {{"Id", QStringLiteral("9")}}),
              (std::vector<qint32>{-999, -999, -999}));
}

TEST_F(DatabaseLayerTest, RefusesWhatItCannotRunWhole)
{
    EXPECT_EQ(execute("INSERT INTO [Item List] (Id, Name) VALUES (?, ?);", {qint64{1}}), kDatabaseError)
        << "too few values";
    // The first statement would succeed alone, but the whole text is refused and the later check
    // finds the table still empty.
    EXPECT_EQ(execute("INSERT INTO [Item List] (Id) VALUES (1); DELETE FROM [Item List];"), kDatabaseError)
        << "two statements";
    EXPECT_EQ(execute("INSERT INTO [Missing] (Id) VALUES (1);"), kDatabaseError);
    EXPECT_FALSE(db_->GetLastError().isEmpty());
    EXPECT_TRUE(select("[Item List]", {"Id"}).empty()) << "nothing of the refused statements ran";

    // OpenQuery on a missing table still returns a query; the failure shows only at Run, which
    // then leaves no recordset.
    IDatabaseQuery* query = db_->OpenQuery(QStringLiteral("Missing"));
    ASSERT_NE(query, nullptr);
    query->SelectColumn(QStringLiteral("Id"));
    EXPECT_EQ(query->Run(), kDatabaseError);
    EXPECT_EQ(query->GetRecordset(), nullptr);
    db_->CloseQuery(query);
}

TEST_F(DatabaseLayerTest, TransactionsCommitOrLeaveNothing)
{
    ASSERT_EQ(db_->BeginTransaction(), kDatabaseOk);
    ASSERT_EQ(execute("INSERT INTO [Item List] (Id) VALUES (1);"), kDatabaseOk);
    ASSERT_EQ(db_->RollbackTransaction(), kDatabaseOk);
    EXPECT_TRUE(select("[Item List]", {"Id"}).empty());

    ASSERT_EQ(db_->BeginTransaction(), kDatabaseOk);
    ASSERT_EQ(execute("INSERT INTO [Item List] (Id) VALUES (2);"), kDatabaseOk);
    ASSERT_EQ(db_->CommitTransaction(), kDatabaseOk);

    ASSERT_EQ(db_->BeginTransaction(), kDatabaseOk);
    ASSERT_EQ(execute("INSERT INTO [Item List] (Id) VALUES (3);"), kDatabaseOk);
    // Destroying the database while the transaction is still open discards the insert of 3, so
    // reopening finds only the committed 2.
    db_.reset(); // destroyed inside the transaction

    db_ = MakeDatabase();
    ASSERT_EQ(db_->OpenDatabase(path_), kDatabaseOk);
    EXPECT_EQ(select("[Item List]", {"Id"}), std::vector<qint32>{2});
}

TEST(DatabaseOpenTest, OnlyAnExistingDatabaseFileOpens)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of text make a file that exists but is no database.
    file.write(QByteArray(4096, 'x'));
    file.close();

    // A missing file, a text file and a directory must each fail without an executor or a query,
    // and each must leave an error message.
    for (const QString& path : {missing, text, dir.path()}) {
        DatabasePtr db = MakeDatabase();
        EXPECT_EQ(db->OpenDatabase(path), kDatabaseError) << path.toStdString();
        EXPECT_EQ(db->GetCommand(), nullptr) << path.toStdString();
        EXPECT_EQ(db->OpenQuery(QStringLiteral("Symbols")), nullptr) << path.toStdString();
        EXPECT_FALSE(db->GetLastError().isEmpty()) << path.toStdString();
    }
    // A failed open must not create the missing file.
    EXPECT_FALSE(QFile::exists(missing));
}

// The workbench database in a folder others can write: another user's link, as the database's name
// or as a folder of its path, is not followed, whoever owns that folder, nor in a folder of that
// user's own, and the database it leads to keeps its bytes; the user's own links are followed.
TEST(DatabaseOpenTest, AnotherUsersLinkOnTheWayIsNotFollowed)
{
    // Without the account, no link owned by another user can be made, so the test is skipped.
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("own/PrjLibrary.mdb"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("own"))));
    {
        DatabasePtr made = MakeDatabase();
        QFile empty(database);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        ASSERT_EQ(made->OpenDatabase(database), kDatabaseOk);
        ASSERT_EQ(made->GetCommand()->Execute(QStringLiteral("CREATE TABLE Symbols (Name TEXT);"), {}), kDatabaseOk);
    }
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    int round = 0;
    for (const OtherAccount::LinkCase& c : OtherAccount::AllLinkCases()) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh shared folder so that the links of earlier cases do not get in
        // the way.
        const QString shared = dir.filePath(QStringLiteral("shared%1").arg(++round));
        const QString link =
            QDir(shared).filePath(c.asFolder ? QStringLiteral("tag_project") : QStringLiteral("PrjLibrary.mdb"));
        // A folder link points at the own folder, and the database is then opened through it; a
        // file link points straight at the database.
        ASSERT_TRUE(other->PlantLink(c, shared, c.asFolder ? dir.filePath(QStringLiteral("own")) : database, link));
        const QString opened = c.asFolder ? QDir(link).filePath(QStringLiteral("PrjLibrary.mdb")) : link;

        DatabasePtr db = MakeDatabase();
        EXPECT_EQ(db->OpenDatabase(opened), c.followed ? kDatabaseOk : kDatabaseError);
        if (c.followed) {
            EXPECT_NE(db->GetCommand(), nullptr);
        } else {
            // A refused open must name the link in its error.
            EXPECT_TRUE(db->GetLastError().contains(link)) << db->GetLastError().toStdString();
            EXPECT_EQ(db->GetCommand(), nullptr);
        }
        db.reset();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Whether the link was followed or refused, the database file must keep the bytes it had
        // before.
        EXPECT_EQ(file.readAll(), bytes);
        file.close();
    }
}

} // namespace
