// Deleting several rows at once on every list page that deletes: the first and the last row among
// them, rows apart and side by side; what stays in the model and the list, and the tags the
// deleted entries owned gone with them while the kept entries keep theirs.
#include "SweepEntries.h"

#include <QString>

#include <functional>
#include <vector>

using namespace ListSweep;

namespace {

struct RemoveCase {
    const char* name;
    int formId;
    int listId;
    // Id of the button pressed once the rows are selected.
    int deleteButton;
    std::function<void(CDataCenter&)> fill; // four entries A, B, C, D named as in `names`
    // Reads the entry names back from the model in model order, to compare with the names expected
    // to remain.
    std::function<QStringList(const CDataCenter&)> stored;
    // The names in the order `fill` adds them, so index i here is row i of the list.
    QStringList names;
    QStringList tagRoles; // the entries' own tags "<name><role>"; none: the page owns no tags
};

// Applies `name` to each entry in order. It works for any range and for any callable whose result
// a QStringList accepts.
template <class Entries, class Name>
QStringList NamesOf(const Entries& entries, Name name)
{
    QStringList names;
    for (const auto& entry : entries)
        names << name(entry);
    return names;
}

std::vector<RemoveCase> Cases()
{
    return {
        {"FTP accounts",
         128,
         2797,
         2806,
         [](CDataCenter& m) {
             m.FtpServer.Accounts = {Ftp("a", "UserA"), Ftp("b", "UserB"), Ftp("c", "UserC"), Ftp("d", "UserD")};
         },
         [](const CDataCenter& m) { return NamesOf(m.FtpServer.Accounts, [](auto& a) { return a.UserName; }); },
         {"UserA", "UserB", "UserC", "UserD"},
         {}},
        {"time servers",
         133,
         3536,
         3109,
         [](CDataCenter& m) { m.Time.TimeServers = {Q("ntp-a"), Q("ntp-b"), Q("ntp-c"), Q("ntp-d")}; },
         [](const CDataCenter& m) { return m.Time.TimeServers; },
         {"ntp-a", "ntp-b", "ntp-c", "ntp-d"},
         {}},
        {"SMTP servers",
         125,
         2196,
         2139,
         [](CDataCenter& m) {
             m.SmtpServers = {Smtp("SrvA", "a", "10.0.0.1", 25), Smtp("SrvB", "b", "10.0.0.2", 26),
                              Smtp("SrvC", "c", "10.0.0.3", 27), Smtp("SrvD", "d", "10.0.0.4", 28)};
         },
         [](const CDataCenter& m) { return NamesOf(m.SmtpServers, [](auto& s) { return s.Name; }); },
         {"SrvA", "SrvB", "SrvC", "SrvD"},
         {}},
        {"TAVO servers",
         131,
         2329,
         2404,
         [](CDataCenter& m) {
             // Numbered 0 to 3 in list order, so each number matches its row.
             m.Tavo.Servers = {Tavo(m, 0, "PushA", "127.0.0.1", 2001), Tavo(m, 1, "PushB", "127.0.0.2", 2002),
                               Tavo(m, 2, "PushC", "127.0.0.3", 2003), Tavo(m, 3, "PushD", "127.0.0.4", 2004)};
         },
         [](const CDataCenter& m) { return NamesOf(m.Tavo.Servers, [](auto& s) { return s.Name; }); },
         {"PushA", "PushB", "PushC", "PushD"},
         {"_Ctl", "_Sta"}},
        {"e-mail alarms",
         137,
         3645,
         3659,
         [](CDataCenter& m) {
             m.AlarmMail.Entries = {
                 AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 0, "MailA"), AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 1, "MailB"),
                 AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 2, "MailC"), AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 3, "MailD")};
         },
         [](const CDataCenter& m) { return NamesOf(m.AlarmMail.Entries, [](auto& e) { return e.Name; }); },
         {"MailA", "MailB", "MailC", "MailD"},
         {"_Trg", "_Sts"}},
        {"SMS alarms",
         138,
         3646,
         3660,
         [](CDataCenter& m) {
             m.AlarmSms.Entries = {
                 AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 0, "SmsA"), AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 1, "SmsB"),
                 AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 2, "SmsC"), AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 3, "SmsD")};
         },
         [](const CDataCenter& m) { return NamesOf(m.AlarmSms.Entries, [](auto& e) { return e.Name; }); },
         {"SmsA", "SmsB", "SmsC", "SmsD"},
         {"_Trg", "_Sts"}},
        {"SNMP-trap alarms",
         143,
         1050,
         1230,
         [](CDataCenter& m) {
             m.AlarmSnmpTrap.Entries = {Trap(m, 0, "TrapA"), Trap(m, 1, "TrapB"), Trap(m, 2, "TrapC"),
                                        Trap(m, 3, "TrapD")};
         },
         [](const CDataCenter& m) {
             return NamesOf(m.AlarmSnmpTrap.Entries, [](auto& e) { return e.Profile.TrapName; });
         },
         {"TrapA", "TrapB", "TrapC", "TrapD"},
         {"_Trg", "_Sts"}},
        {"Modbus devices",
         105,
         2137,
         2163,
         [](CDataCenter& m) {
             m.ModbusMasterDevices = {Device(m, 0, "DevA", "127.0.0.1", 502, 1, 1000, 0, 100),
                                      Device(m, 1, "DevB", "127.0.0.2", 502, 2, 1000, 0, 100),
                                      Device(m, 2, "DevC", "127.0.0.3", 502, 3, 1000, 0, 100),
                                      Device(m, 3, "DevD", "127.0.0.4", 502, 4, 1000, 0, 100)};
         },
         [](const CDataCenter& m) { return NamesOf(m.ModbusMasterDevices, [](auto& d) { return d.Name; }); },
         {"DevA", "DevB", "DevC", "DevD"},
         {"_Status", "_Error"}},
        {"data-logging profiles",
         114,
         2214,
         2218,
         [](CDataCenter& m) {
             m.DataLogging.Profiles = {DataLog(m, 0, "LogA"), DataLog(m, 1, "LogB"), DataLog(m, 2, "LogC"),
                                       DataLog(m, 3, "LogD")};
         },
         [](const CDataCenter& m) {
             return NamesOf(m.DataLogging.Profiles, [](auto& p) { return p.Profile.Name; });
         },
         {"LogA", "LogB", "LogC", "LogD"},
         {}},
        {"high-speed logging profiles",
         136,
         3491,
         3496,
         [](CDataCenter& m) {
             m.HighSpeedLogProfiles = {HsLog(m, 0, "FastA", "a"), HsLog(m, 1, "FastB", "b"), HsLog(m, 2, "FastC", "c"),
                                       HsLog(m, 3, "FastD", "d")};
         },
         [](const CDataCenter& m) {
             return NamesOf(m.HighSpeedLogProfiles, [](auto& p) { return p.Profile.ProfileName; });
         },
         {"FastA", "FastB", "FastC", "FastD"},
         {}},
    };
}

// A set of rows to delete, and the row indices that must remain.
struct Selection {
    const char* name;
    std::initializer_list<int> rows;
    // The rows not in `rows`, ascending; together the two lists hold 0 to 3 once each.
    std::initializer_list<int> kept;
};

// The three selections cover deleting the first and last rows, rows apart, and two adjacent rows.
const Selection kSelections[] = {
    {"first, third and last", {0, 2, 3}, {1}},
    {"the two middle rows", {1, 2}, {0, 3}},
    {"first and last", {0, 3}, {1, 2}},
};

TEST(RemoveSeveralSweepTest, TheSelectedRowsGoAndOnlyThey)
{
    // Held for the whole test, so each Press of a delete button deletes without asking.
    ScopedDeleteConfirmationSkipped unasked;
    for (const RemoveCase& page : Cases()) {
        for (const Selection& selection : kSelections) {
            SCOPED_TRACE(std::string(page.name) + ", " + selection.name);
            // A fresh harness for every page and selection pair, so earlier deletions never carry
            // over.
            TablePageHarness harness(page.formId);
            page.fill(harness.model());
            harness.Show(NodeFor(page.formId, QStringLiteral("Sweep")));
            auto* list = ListOf(harness.page(), page.listId);
            ASSERT_NE(list, nullptr);
            // ASSERT_EQ returns from the whole test, so a wrong row count also skips the remaining
            // pages and selections.
            ASSERT_EQ(list->model()->rowCount(), 4);
            SelectRows(*list, selection.rows);
            harness.Press(page.deleteButton);

            // For example, "first, third and last" deletes rows {0, 2, 3} and keeps {1}, so for
            // FTP accounts only "UserB" remains.
            QStringList kept;
            for (int row : selection.kept)
                kept << page.names.at(row);
            EXPECT_EQ(page.stored(harness.model()), kept);
            // Column 1 holds the names. Column 0 is only counted, since its contents are not
            // compared.
            EXPECT_EQ(ColumnCells(*list, 1), kept) << "the list shows what stays";
            EXPECT_EQ(ColumnCells(*list, 0).size(), kept.size());
            // A result of 0 from IsTagNameFree means the name is taken. A kept entry's tags, such
            // as MailB_Trg, must stay taken; a deleted entry's tags, such as MailA_Trg, must be
            // free again. Pages with no tag roles skip this check.
            for (int i = 0; i < page.names.size(); ++i) {
                const bool stays = kept.contains(page.names.at(i));
                for (const QString& role : page.tagRoles)
                    EXPECT_EQ(harness.model().IsTagNameFree(page.names.at(i) + role) == 0, stays)
                        << (page.names.at(i) + role).toStdString() << (stays ? " must stay" : " must go");
            }
        }
    }
}

} // namespace

#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "CSNMPAgentTagSelect.h"
#include "CTAVOTagSelectionDlg.h"

namespace {

// Returns -1 for a missing tag, so a tag that vanished differs from one that only lost its use.
int UseCount(const CDataCenter& model, const QString& address, int serviceId, int item)
{
    TagRecord tag;
    if (!model.FindTagByAddress(address, tag))
        return -1;
    return int(std::count(tag.RelatedServices.begin(), tag.RelatedServices.end(), MakeIntPair(serviceId, item)));
}

// Points removed several at once release their tags; the points kept keep theirs.
TEST(RemoveSeveralSweepTest, Dnp3PointsRemovedTogetherReleaseTheirTags)
{
    // The tab index and the point type are separate constants even though both are 2. ShowTab and
    // Tab take the first; the model queries and the use pair take the second.
    constexpr int kAnalogInputTab = 2;
    constexpr int kAnalogInputType = 2;
    for (const Selection& selection : kSelections) {
        SCOPED_TRACE(selection.name);
        // A fresh harness per selection starts with an empty point group.
        PageHarness<CDNP3SelectTagDlg> harness;
        harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        harness.page().ShowTab(kAnalogInputTab);
        CDnp3SelTagPage& tab = harness.page().Tab(kAnalogInputTab);
        std::vector<TagRecord> free;
        harness.model().GetTagsForDnp3PointType(kAnalogInputType, free);
        // ASSERT returns from the whole test if the model offers fewer than four tags of the type.
        ASSERT_GE(free.size(), 4u);
        // Keeps the first four tags, so list row i holds free[i] after AddTags.
        free.resize(4);
        tab.AddTags(free);
        auto* list = ListOf(tab, Dnp3PointTab::kListPoints);
        SelectRows(*list, selection.rows);
        PressButton(tab, Dnp3PointTab::kButtonRemove);

        QStringList kept;
        for (int row : selection.kept)
            kept << free[size_t(row)].TagName;
        Dnp3PointGroup group;
        // Reads the stored points back, so the check covers the model as well as the list.
        harness.model().GetDnp3PointGroup(kAnalogInputType, group);
        QStringList stored;
        for (const DNP3_POINT_SETTINGS& point : group.Points)
            stored << point.Name;
        EXPECT_EQ(stored, kept);
        EXPECT_EQ(ColumnCells(*list, 1), kept);
        // Each kept tag must carry exactly one use (130, 2) and each removed tag none. -1 would
        // mean the tag itself is gone.
        for (const TagRecord& tag : free)
            EXPECT_EQ(UseCount(harness.model(), tag.ResID, 130, kAnalogInputType), kept.contains(tag.TagName) ? 1 : 0)
                << tag.TagName.toStdString();
    }
}

// The SNMP agent's tags removed several at once leave the list; Apply releases them.
TEST(RemoveSeveralSweepTest, SnmpAgentTagsRemovedTogetherAreReleasedOnApply)
{
    using namespace SnmpAgentTagPage;
    for (const Selection& selection : kSelections) {
        SCOPED_TRACE(selection.name);
        PageHarness<CSNMPAgentTagSelect> harness;
        std::vector<TagRecord> tags;
        harness.model().GetTagList(tags, 1, 0);
        ASSERT_GE(tags.size(), 4u);
        tags.resize(4);
        harness.Show(NodeFor(145, QStringLiteral("SNMP Agent Tags")));
        // The tags are chosen and applied first, so they are in the model's table before any
        // removal.
        harness.page().OnTagsChosen(tags);
        harness.Press(kButtonApply);
        auto* list = ListOf(harness.page(), kListTags);
        SelectRows(*list, selection.rows);
        harness.Press(kButtonRemove);
        // This second Apply stores the removal, and the checks below read the model after it.
        harness.Press(kButtonApply);

        QStringList kept;
        for (int row : selection.kept)
            kept << tags[size_t(row)].TagName;
        QStringList stored;
        for (const SNMP_AGENT_TAG_ITEM& item : harness.model().SnmpAgent.TagTable)
            stored << item.TagName;
        EXPECT_EQ(stored, kept);
        EXPECT_EQ(ColumnCells(*list, 1), kept);
        for (const TagRecord& tag : tags) {
            TagRecord now;
            ASSERT_TRUE(harness.model().FindTagByAddress(tag.ResID, now));
            // A tag counts as used by any link whose ServiceId is 145, whatever its item.
            const bool used = std::any_of(now.RelatedServices.begin(), now.RelatedServices.end(),
                                          [](const TagServiceLink& l) { return l.ServiceId == 145; });
            EXPECT_EQ(used, kept.contains(tag.TagName)) << tag.TagName.toStdString();
        }
    }
}

// Tags pushed to the TAVO servers, removed several at once: Apply leaves the removed ones
// unpushed and without the push use, the kept ones pushed with it.
TEST(RemoveSeveralSweepTest, TavoTagsRemovedTogetherAreUnpushedOnApply)
{
    using namespace TavoTagIds;
    // Outputs and inputs of the harness project.
    const QString addresses[] = {QStringLiteral("3.1.0"), QStringLiteral("3.2.0"), QStringLiteral("1.2.0"),
                                 QStringLiteral("3.4.0")};
    for (const Selection& selection : kSelections) {
        SCOPED_TRACE(selection.name);
        PageHarness<CTAVOTagSelectionDlg> harness;
        // The page is shown before the tags are looked up.
        harness.Show(NodeFor(132, QStringLiteral("TAVO Tags")));
        std::vector<TagRecord> chosen;
        for (const QString& address : addresses) {
            TagRecord tag;
            ASSERT_TRUE(harness.model().FindTagByAddress(address, tag)) << address.toStdString();
            chosen.push_back(tag);
        }
        harness.page().OnTagsChosen(chosen);
        // The first Apply pushes all four tags, so the later removal has pushed tags to undo.
        harness.Press(kButtonApply);
        auto* list = ListOf(harness.page(), kListTags);
        ASSERT_EQ(list->model()->rowCount(), 4);
        SelectRows(*list, selection.rows);
        harness.Press(kButtonRemove);
        harness.Press(kButtonApply);

        QStringList kept;
        for (int row : selection.kept)
            kept << chosen[size_t(row)].TagName;
        // Here the tag names are in column 0, unlike the other lists, which use column 1.
        EXPECT_EQ(ColumnCells(*list, 0), kept);
        for (const TagRecord& tag : chosen) {
            TagRecord now;
            ASSERT_TRUE(harness.model().FindTagByAddress(tag.ResID, now));
            const bool stays = kept.contains(tag.TagName);
            // Kept tags must stay published (1) with the use (132, 0); removed ones must drop to 0
            // and lose the use.
            EXPECT_EQ(now.PublishToTavo, stays ? 1 : 0) << tag.TagName.toStdString();
            EXPECT_EQ(UseCount(harness.model(), tag.ResID, 132, 0), stays ? 1 : 0) << tag.TagName.toStdString();
        }
    }
}

} // namespace
