// The function list's second column: each service's own tag name, not the name of its item.
#include "CFunctionListDlg.h"
#include "CListCtrlEx.h"
#include "FilledProject.h"
#include "PageHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(FunctionListAliasTest, EachServiceShowsTheTagNameItsUsersGaveIt)
{
    using namespace FunctionListIds;
    PageHarness<CFunctionListDlg> harness;
    harness.model().ResetProjectData();
    ASSERT_TRUE(FilledProject::BuildLargestProject(harness.model()));
    // Renamed as on the tags page: the list follows the tag, not the item it was made for.
    TagRecord tag;
    ASSERT_TRUE(harness.model().FindTagByAddress(QStringLiteral("0.0.117.0"), tag));
    tag.TagName = QStringLiteral("SlaveLinkState");
    harness.model().UpdateTagRecord(tag.ResID, tag);
    harness.Show(NodeFor(kFunctionListFormId, "Function List"));
    const auto& list = *harness.page().item<CListCtrlEx>(kListServices);
    QList<QStringList> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.append({list.GetItemText(row, 0), list.GetItemText(row, 1)});
    const QList<QStringList> expected = {
        {"Modbus Master", "ModbusMasterStatus"},   {"Modbus Slave", "SlaveLinkState"},
        {"DNP3 Outstation", "DNP3OutstationStatus"}, {"TAVO", "TAVOStatus"},
        {"SNMP Agent", "SNMPAgentStatus"},         {"RESTful API", "RESTfulAPIStatus"},
        {"Data Logging", "DataLoggingStatus"},     {"High-Speed Data Logging", ""},
        {"Email Alarm", "EmailAlarmStatus"},       {"SMS Alarm", ""},
        {"SNMP Trap Alarm", "SNMPTrapAlarmStatus"}};
    EXPECT_EQ(rows, expected);
}

} // namespace
