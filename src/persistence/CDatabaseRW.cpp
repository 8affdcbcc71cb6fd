/*
 * Exports the tag table into a workbench's SQLite database as symbols, I/O symbols and OEM
 * parameters, all inside one transaction per session. DeleteZervData opens a session, begins the
 * transaction and removes an earlier export, leaving the session open on success. AddZervData
 * reuses that session when the path matches, otherwise opens its own. It then writes each device's
 * tags in table order and commits only when every statement succeeded, rolling back otherwise.
 * WriteDevice sets a device's channel counts and calls WriteTag per tag, which inserts rows and
 * reads generated keys back through ReadKey; the order and instance counters run by reference
 * across all devices.
 */
#include "CDatabaseRW.h"

#include "CDataCenter.h"
#include "TraceLog.h"
#include "TypeIds.h"

#include <QStringList>

#include <algorithm>
#include <array>

// One I/O device of the workbench: it takes the tags of one data-type code.
struct WorkbenchIoDevice {
    // The data-type code whose tags this device takes, also written as the symbol's RefDefType and
    // the I/O symbol's RefInstance.
    int code;
    const char* prefix; // IEC address prefix; the wiring is the prefix and the tag's position
    // Key of the device's rows in [I/O device] and [Instance of device], and the RefDevice of its
    // I/O symbols and parameters.
    int refDevice;
    // Nonzero only for codes 6 and 15.
    int stringSize;
    int refDirection;
    int refAttribute;
    // Equal to kBooleanInitValueDim for codes 1 and 10, which selects the symbol insert without
    // the two CRC columns.
    int crcInitValueDim;
    int crcInitValueType;
};

// One open database with its transaction begun; it exists only between a successful OpenSession
// and CloseSession.
struct CDatabaseRW::Session {
    QString path;
    DatabasePtr database;
    // Taken from database->GetCommand(); a stored session never holds it null.
    IDatabaseCommand* command = nullptr;
};

namespace {

// Marks the two Boolean devices, whose symbols carry no initial-value columns.
constexpr int kBooleanInitValueDim = 65535;

// One device per data-type code, 1 to 18 in order: codes 1 to 9 have refDirection 1 and
// refAttribute 1, codes 10 to 18 refDirection 2 and refAttribute 3. AddZervData walks them in this
// order.
constexpr std::array<WorkbenchIoDevice, DataTypeCode::Last> kIoDevices = {{
    {1, "%IX0.", 752, 0, 1, 1, kBooleanInitValueDim, 65535},
    {2, "%IB1.", 743, 0, 1, 1, 1, 1509240584},
    {3, "%IR2.", 755, 0, 1, 1, 1, 204566476},
    {4, "%ID3.", 753, 0, 1, 1, 1, 502389506},
    {5, "%IW4.", 758, 0, 1, 1, 1, 164937643},
    {6, "%IS5.", 745, 80, 1, 1, 1, 483920500},
    {7, "%IB6.", 744, 0, 1, 1, 1, 562919248},
    {8, "%ID7.", 756, 0, 1, 1, 1, 1703510874},
    {9, "%IW8.", 751, 0, 1, 1, 1, 1911875339},
    {10, "%QX9.", 760, 0, 2, 3, kBooleanInitValueDim, 65535},
    {11, "%QB10.", 750, 0, 2, 3, 1, 1509240584},
    {12, "%QR11.", 749, 0, 2, 3, 1, 204566476},
    {13, "%QD12.", 759, 0, 2, 3, 1, 502389506},
    {14, "%QW13.", 748, 0, 2, 3, 1, 164937643},
    {15, "%QS14.", 746, 80, 2, 3, 1, 483920500},
    {16, "%QB15.", 757, 0, 2, 3, 1, 562919248},
    {17, "%QD16.", 747, 0, 2, 3, 1, 1703510874},
    {18, "%QW17.", 754, 0, 2, 3, 1, 1911875339},
}};

// Values every exported symbol and parameter shares.
constexpr qint64 kRefVarInstance = 1;
// kRefVarInstance and kRefResourcePOU fill those columns of every symbol; kGain fills both gain
// columns of every I/O symbol.
constexpr qint64 kRefResourcePOU = 1;
constexpr qint64 kGain = 1;
// Format and access of every OEM parameter row.
constexpr qint64 kOemParameterFormat = 7;
constexpr qint64 kOemParameterAccess = 2;
// Every parameter is named "ZERV_" plus its tag name, the pattern a delete step removes.
constexpr const char* kParameterPrefix = "ZERV";

// The removal of an earlier export. In LIKE, '_' matches any one character, so the prefixes'
// underscores are escaped: a parameter named "result" or "ZERVICE" is not ours.
constexpr const char* kResetDevicesSql =
    "UPDATE [I/O device] SET NbMinChannel=0, NbMaxChannel=0 WHERE RefDevice IN(%1);";
// One statement of the removal, with the text logged when it fails.
struct DeleteStep {
    const char* sql;
    const char* failureText;
};
// Run in this order after kResetDevicesSql, each only if every one before it succeeded.
constexpr DeleteStep kDeleteSteps[] = {
    {"DELETE FROM [I/O Symbols] WHERE ComplexWiring IS NOT NULL;", "Apply DELETE [I/O Symbols] fail"},
    {"DELETE FROM [Symbols] WHERE Wiring IS NOT NULL;", "Apply DELETE [Symbols] fail"},
    {"DELETE FROM [OEM Parameter] WHERE Name LIKE 'ZERV\\_%' ESCAPE '\\';", "Apply DELETE [OEM Parameters] fail"},
    {"DELETE FROM [OEM Parameter] WHERE Name LIKE 'res\\_%' ESCAPE '\\';", "Apply DELETE [OEM Parameters] fail"},
    {"DELETE FROM [Instance of Oem Parameters];", "Apply DELETE [Instance of Oem Parameters] fail"},
    {"UPDATE [Instance of device] SET NbOfChannels=0;", "Apply UPDATE [Instance of device] fail"},
};
constexpr const char* kResetDevicesFailure = "UPDATE [I/O device] fail";

// Parameters: minimum and maximum channel counts, both the device's tag count, then the device
// key.
constexpr const char* kSetDeviceChannelsSql =
    "UPDATE [I/O device] SET NbMinChannel=?, NbMaxChannel=? WHERE RefDevice=?;";
constexpr const char* kSetInstanceChannelsSql = "UPDATE [Instance of device] SET NbOfChannels=? WHERE RefDevice=?;";
// Ten values for the Boolean devices: the columns of kInsertSymbolSql without CRCInitValueDim and
// CRCInitValueType.
constexpr const char* kInsertBooleanSymbolSql =
    "INSERT INTO [Symbols] ([Name], [RefVarInstance], [RefResourcePOU], [Wiring], [RefDefType], [StringSize], "
    "[RefAttribute], [RefDirection], [Order], [SingleTextLine]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
constexpr const char* kInsertSymbolSql =
    "INSERT INTO [Symbols] ([Name], [RefVarInstance], [RefResourcePOU], [CRCInitValueDim], [CRCInitValueType], "
    "[Wiring], [RefDefType], [StringSize], [RefAttribute], [RefDirection], [Order], [SingleTextLine]) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
// RefSymbols takes the key read back from [Symbols]; PhysicalOrder and Order both take the tag's
// position in its device.
constexpr const char* kInsertIoSymbolSql =
    "INSERT INTO [I/O Symbols] ([RefSymbols], [RefInstance], [RefDevice], [Gainaf], [Gainbf], [PhysicalOrder], "
    "[ComplexWiring], [Order]) VALUES (?, ?, ?, ?, ?, ?, ?, ?);";
constexpr const char* kInsertOemParameterSql =
    "INSERT INTO [OEM Parameter] ([Name], [RefDevice], [RefFormat], [Default], [RefAccess], [Number], "
    "[SingleTextLine]) VALUES (?, ?, ?, ?, ?, ?, ?);";
// RefOemParameter takes the key read back from [OEM Parameter] by the parameter's name.
constexpr const char* kInsertParameterInstanceSql =
    "INSERT INTO [Instance of Oem Parameters] ([RefInstance], [RefOemParameter], [Value]) VALUES (?, ?, ?);";

// Table, key column and filter column ReadKey uses to find the symbol just inserted by its wiring.
constexpr const char* kSymbolsTable = "Symbols";
constexpr const char* kSymbolKeyColumn = "RefSymbols";
constexpr const char* kWiringColumn = "Wiring";
// The same for the parameter just inserted, found by its name; the brackets are needed because the
// table name has a blank.
constexpr const char* kParameterTable = "[OEM Parameter]";
constexpr const char* kParameterKeyColumn = "RefOemParameter";
constexpr const char* kParameterNameColumn = "Name";

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Builds the IN list from every device's key, sorted: keys 752, 743 and 755 alone would give
// "IN(743,752,755)".
QString resetDevicesSql()
{
    std::array<int, kIoDevices.size()> ids{};
    for (size_t i = 0; i < kIoDevices.size(); ++i)
        ids[i] = kIoDevices[i].refDevice;
    std::ranges::sort(ids);
    QStringList list;
    for (const int id : ids)
        list.append(QString::number(id));
    return text(kResetDevicesSql).arg(list.join(u','));
}

// The tag at position 3 of the device with prefix "%IW4." gets wiring "%IW4.3"; every prefix
// differs, so a wiring names one position of one device.
QString wiringOf(const WorkbenchIoDevice& device, int position)
{
    return text(device.prefix) + QString::number(position);
}

// A tag named "Pump1" gets the parameter "ZERV_Pump1".
QString parameterNameOf(const TagRecord& tag)
{
    return text(kParameterPrefix) + u'_' + tag.TagName;
}

} // namespace

CDatabaseRW::CDatabaseRW(CDataCenter* model) : m_model(model)
{}

CDatabaseRW::~CDatabaseRW()
{
    // A session still open here, such as one DeleteZervData started and AddZervData never closed,
    // is rolled back.
    CloseSession(false);
}

bool CDatabaseRW::OpenSession(const QString& path)
{
    // Built apart and stored only when all three steps succeed, so m_session stays empty when any
    // of them fails.
    auto session = std::make_unique<Session>();
    session->path = path;
    TraceLog("%s:%d Call CreateDatabase", __FILE__, __LINE__);
    session->database = MakeDatabase();
    TraceLog("%s:%d Call OpenDatabase %s", __FILE__, __LINE__, qUtf8Printable(path));
    if (session->database->OpenDatabase(path) < 0) {
        m_lastError = session->database->GetLastError();
        TraceLog("%s:%d OpenDatabase fail: %s", __FILE__, __LINE__, qUtf8Printable(m_lastError));
        return false;
    }
    session->command = session->database->GetCommand();
    if (session->command == nullptr) {
        m_lastError = session->database->GetLastError();
        TraceLog("%s:%d OpenDatabase fail: %s", __FILE__, __LINE__, qUtf8Printable(m_lastError));
        return false;
    }
    // The whole export runs in this one transaction, which only CloseSession ends.
    if (session->database->BeginTransaction() < 0) {
        m_lastError = session->database->GetLastError();
        TraceLog("%s:%d BEGIN TRANSACTION fail: %s", __FILE__, __LINE__, qUtf8Printable(m_lastError));
        return false;
    }
    m_session = std::move(session);
    return true;
}

bool CDatabaseRW::CloseSession(bool commit)
{
    if (!m_session)
        return false;
    IDatabase& database = *m_session->database;
    bool committed = false;
    // A commit that fails falls through to a rollback; the result is true only when the commit
    // succeeded, and false with no session.
    if (commit) {
        committed = database.CommitTransaction() >= 0;
        if (!committed) {
            m_lastError = database.GetLastError();
            TraceLog("%s:%d COMMIT fail: %s", __FILE__, __LINE__, qUtf8Printable(m_lastError));
        }
    }
    if (!committed && database.RollbackTransaction() < 0)
        TraceLog("%s:%d ROLLBACK fail: %s", __FILE__, __LINE__, qUtf8Printable(database.GetLastError()));
    TraceLog("%s:%d call DestroyDatabase", __FILE__, __LINE__);
    m_session.reset();
    return committed;
}

bool CDatabaseRW::Execute(const QString& sql, const std::vector<DatabaseValue>& values, const char* failureText)
{
    // Callable only while a session is open.
    if (m_session->command->Execute(sql, values) >= 0)
        return true;
    m_lastError = m_session->database->GetLastError();
    TraceLog("%s:%d %s: %s", __FILE__, __LINE__, failureText, qUtf8Printable(m_lastError));
    return false;
}

bool CDatabaseRW::DeleteZervData(const QString& path)
{
    TraceLog("%s:%d Enter DeleteZervData(), file path=%s", __FILE__, __LINE__, qUtf8Printable(path));
    CloseSession(false); // an export begun before and never finished leaves nothing behind
    if (!OpenSession(path))
        return false;
    // Each step runs only if all before it succeeded, so the first failure stops the removal.
    bool deleted = Execute(resetDevicesSql(), {}, kResetDevicesFailure);
    for (const DeleteStep& step : kDeleteSteps)
        deleted = deleted && Execute(text(step.sql), {}, step.failureText);
    if (!deleted) {
        // A failed removal is rolled back in full; on success the session stays open, its
        // transaction uncommitted, for AddZervData to add to and commit.
        CloseSession(false);
        return false;
    }
    TraceLog("%s:%d DeleteZervData success return true.", __FILE__, __LINE__);
    return true;
}

bool CDatabaseRW::AddZervData(const QString& path)
{
    // The pointers WriteDevice receives point into m_tags, which must stay unchanged until the
    // export ends.
    m_tags = m_model->Tags;
    // A session on another file is rolled back; one on the same path, left by DeleteZervData, is
    // reused, so removal and additions commit together.
    if (m_session && m_session->path != path)
        CloseSession(false);
    if (!m_session && !OpenSession(path))
        return false;

    // Both run over the whole export: the order value and the parameter instance number.
    qint32 order = 1;
    qint32 instance = 1;
    bool written = true;
    for (const WorkbenchIoDevice& device : kIoDevices) {
        // The device's tags in table order; a tag whose code matches no device is not exported.
        std::vector<const TagRecord*> tags;
        for (const TagRecord& tag : m_tags)
            if (tag.DataTypeCode == device.code)
                tags.push_back(&tag);
        // Once a device fails the rest are skipped, and CloseSession then rolls back everything,
        // the removal included.
        written = written && WriteDevice(device, tags, order, instance);
    }
    return CloseSession(written);
}

bool CDatabaseRW::WriteDevice(const WorkbenchIoDevice& device, const std::vector<const TagRecord*>& tags, qint32& order,
                              qint32& instance)
{
    const qint64 count = static_cast<qint64>(tags.size());
    // Both channel counts take the number of tags: 4 tags give NbMinChannel=4 and NbMaxChannel=4,
    // and a device with none gets 0.
    if (!Execute(text(kSetDeviceChannelsSql), {count, count, qint64{device.refDevice}}, "UPDATE [I/O device] fail") ||
        !Execute(text(kSetInstanceChannelsSql), {count, qint64{device.refDevice}}, "UPDATE [Instance of device] fail"))
        return false;
    // The position counts from 0 within the device and sets the wiring, PhysicalOrder, Order and
    // parameter Number.
    for (size_t position = 0; position < tags.size(); ++position)
        if (!WriteTag(device, *tags[position], static_cast<int>(position), order, instance))
            return false;
    return true;
}

bool CDatabaseRW::WriteTag(const WorkbenchIoDevice& device, const TagRecord& tag, int position, qint32& order,
                           qint32& instance)
{
    const QString wiring = wiringOf(device, position);
    // The tag's channel-type alias fills SingleTextLine of both the symbol and the parameter.
    const QString& owner = tag.ChannelTypeAlias;
    const bool isBoolean = device.crcInitValueDim == kBooleanInitValueDim;
    const std::vector<DatabaseValue> symbol = isBoolean ? std::vector<DatabaseValue>{tag.TagName,
                                                                                     kRefVarInstance,
                                                                                     kRefResourcePOU,
                                                                                     wiring,
                                                                                     qint64{device.code},
                                                                                     qint64{device.stringSize},
                                                                                     qint64{device.refAttribute},
                                                                                     qint64{device.refDirection},
                                                                                     qint64{order},
                                                                                     owner}
                                                        : std::vector<DatabaseValue>{tag.TagName,
                                                                                     kRefVarInstance,
                                                                                     kRefResourcePOU,
                                                                                     qint64{device.crcInitValueDim},
                                                                                     qint64{device.crcInitValueType},
                                                                                     wiring,
                                                                                     qint64{device.code},
                                                                                     qint64{device.stringSize},
                                                                                     qint64{device.refAttribute},
                                                                                     qint64{device.refDirection},
                                                                                     qint64{order},
                                                                                     owner};
    if (!Execute(text(isBoolean ? kInsertBooleanSymbolSql : kInsertSymbolSql), symbol, "INSERT [Symbols] fail"))
        return false;
    // The next symbol's order value is the key of this one.
    if (!ReadKey(text(kSymbolsTable), text(kSymbolKeyColumn), text(kWiringColumn), wiring, order))
        return false;
    // The tag at position 2 of device code 5 gets RefInstance 5, PhysicalOrder 2, Order 2 and
    // wiring "%IW4.2".
    if (!Execute(text(kInsertIoSymbolSql),
                 {qint64{order}, qint64{device.code}, qint64{device.refDevice}, kGain, kGain, qint64{position}, wiring,
                  qint64{position}},
                 "INSERT [I/O Symbols] fail"))
        return false;

    const QString parameterName = parameterNameOf(tag);
    // The parameter's default is the tag's address and its Number is position plus one, so the
    // first tag of a device gets 1.
    if (!Execute(text(kInsertOemParameterSql),
                 {parameterName, qint64{device.refDevice}, kOemParameterFormat, tag.ResID, kOemParameterAccess,
                  qint64{position} + 1, owner},
                 "INSERT [OEM Parameter] fail"))
        return false;
    qint32 parameterKey = 0;
    // The key of the parameter row just inserted, read back by its name.
    if (!ReadKey(text(kParameterTable), text(kParameterKeyColumn), text(kParameterNameColumn), parameterName,
                 parameterKey))
        return false;
    TraceLog("%s:%d Read [RefOemParameter] Name=%s get Index=%d", __FILE__, __LINE__, qUtf8Printable(parameterName),
             parameterKey);
    // The instance number rises by one per exported tag across all devices, so the fifth tag
    // exported gets 5.
    if (!Execute(text(kInsertParameterInstanceSql), {qint64{instance}, qint64{parameterKey}, tag.ResID},
                 "INSERT [Instance of Oem Parameters] fail"))
        return false;
    ++instance;
    return true;
}

bool CDatabaseRW::ReadKey(const QString& table, const QString& column, const QString& filterColumn,
                          const QString& filterValue, qint32& key)
{
    IDatabase& database = *m_session->database;
    IDatabaseQuery* query = database.OpenQuery(table);
    bool found = false;
    // A query that cannot be opened counts as not found; an opened query is closed whether or not
    // rows came.
    if (query != nullptr) {
        query->SelectColumn(column);
        IDatabaseRecordset* rows = nullptr;
        if (query->AddFilter(filterColumn, filterValue) >= 0 && query->Run() >= 0)
            rows = query->GetRecordset();
        // found becomes true if any field of any row gives a value into key.
        for (; rows != nullptr && !rows->IsEOF(); rows->MoveNext())
            for (int field = 0; field < rows->GetFieldCount(); ++field)
                found = rows->GetFieldValue(field, key) || found;
        database.CloseQuery(query);
    }
    // The error names the column, filter and table, followed by the database's own last error.
    if (!found) {
        m_lastError = QStringLiteral("no %1 of %2=%3 in %4 (%5)")
                          .arg(column, filterColumn, filterValue, table, database.GetLastError());
        TraceLog("%s:%d %s", __FILE__, __LINE__, qUtf8Printable(m_lastError));
    }
    return found;
}
