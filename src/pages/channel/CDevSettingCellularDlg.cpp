/*
 * Runs the cellular module page. On show, it loads the slot's cellular record from the data
 * center, lists its tags and fills the "Setting" and "Reconnection" tabs. Apply collects both tabs
 * into a copy of the stored configuration and checks them into one report. Only when nothing fails
 * does it write the copy to the data center, keep it in record_ and log the change. Both tabs must
 * be attached in OnInitDialog, because every later step dereferences them.
 */
#include "CDevSettingCellularDlg.h"

#include "CCellularReconnectionPage.h"
#include "CCellularSettingPage.h"
#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "FieldLabel.h"
#include "FormTab.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "SecretField.h"
#include "TextFormat.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QTabWidget>

#include <memory>

using namespace CellularPage;

namespace {
const QString kSettingTitle = QStringLiteral("Setting");
const QString kReconnectionTitle = QStringLiteral("Reconnection");
constexpr int kSettingTab = 0;
constexpr int kTagColumnWidth = 200;
const QString kLineBreak = QStringLiteral("\r\n");
} // namespace

CDevSettingCellularDlg::CDevSettingCellularDlg(IPageHost* host) : CPropertyUIDialog(kTemplate, host)
{}

bool CDevSettingCellularDlg::OnInitDialog()
{
    QTabWidget& tabs = *item<QTabWidget>(kTabs);
    setting_ = AttachFormTab(tabs, kSettingTitle, std::make_unique<CCellularSettingPage>(*this));
    reconnection_ = AttachFormTab(tabs, kReconnectionTitle, std::make_unique<CCellularReconnectionPage>(*this));
    // If either tab could not be attached, initialisation fails, since Apply and OnPageShown use
    // both without checking.
    if (!setting_ || !reconnection_)
        return false;
    if (auto* tags = item<CListCtrlEx>(kListTags)) {
        tags->InsertColumn(0, LoadLangString(kStringColumnItemTag), kTagColumnWidth);
        tags->InsertColumn(1, LoadLangString(kStringColumnItemName), kTagColumnWidth);
    }
    OnApplyClicked(kButtonApply, [this] { return Apply(); });
    return true;
}

void CDevSettingCellularDlg::OnPageShown()
{
    const CDataCenter* model = GetDataCenter();
    // Without a data center, the page keeps whatever it last showed.
    if (!model)
        return;
    // Keeps the page marked busy while the record is loaded and the controls are filled.
    BusyGuard busy(Busy());
    modelKey_ = model->GetSlotApid(GetNodeInfo().slotIndex);
    model->GetCellularSetting(GetNodeInfo().slotIndex, record_);
    fillTagList();
    setting_->SetFields(record_.Config);
    reconnection_->SetFields(record_.Config.AutoCheck.AutoCheckEnable, record_.Config.AutoCheck);
    // Every showing starts on the "Setting" tab, whichever tab was open before.
    item<QTabWidget>(kTabs)->setCurrentIndex(kSettingTab);
}

void CDevSettingCellularDlg::fillTagList()
{
    auto* tags = item<CListCtrlEx>(kListTags);
    // The list is cleared first, so repeated showings don't accumulate rows.
    tags->DeleteAllItems();
    int row = 0;
    for (const TagDefinition& definition : record_.TagDefinitions) {
        // Column 0 holds the bound tag name and column 1 the definition's name, matching the
        // columns inserted in OnInitDialog.
        tags->InsertItem(row, definition.BoundTagName);
        tags->SetItemText(row++, 1, definition.Name);
    }
}

void CDevSettingCellularDlg::checkSetting(const CellularConfig& config, ValidationReport& report) const
{
    using namespace CellularSettingTab;
    const CCellularSettingPage& tab = *setting_;
    // The password is compared with the repeat entry, and the mismatch line points at the repeat
    // field.
    if (config.Password != tab.GetSecondEntry())
        report.Add(LoadLangString(kStringCellularPasswordsDiffer) + kLineBreak, tab.control(kEditPasswordAgain));
    report.Add(SecretCharacterLine(config.Password, FieldLabel(kLabelPassword).Text(tab)), tab.control(kEditPassword));
    report.Add(SecretCharacterLine(config.SimPin, FieldLabel(kLabelSimPin).Text(tab)), tab.control(kEditSimPin));
    if (config.APN.isEmpty())
        report.Add(FormatNoEntryLine(FieldLabel(kLabelApn).Text(tab)), tab.control(kEditApn));
}

void CDevSettingCellularDlg::checkReconnection(const CELLULAR_SETTINGS& check, ValidationReport& report) const
{
    // With automatic checking off, the reconnection fields are not checked at all.
    if (!check.AutoCheckEnable)
        return;
    using namespace CellularReconnectionTab;
    const CCellularReconnectionPage& tab = *reconnection_;
    if (check.AutoCheckHostname.isEmpty())
        report.Add(FormatNoEntryLine(FieldLabel(kLabelAddress).Text(tab)), tab.control(kEditAddress));
    const SettingTriple range = tab.GetRetryRange();
    // The bounds are inclusive: with a range of 10 to 3600, 10 passes and 5 is refused.
    if (check.AutoCheckInterval < range.minimum || check.AutoCheckInterval > range.maximum)
        report.Add(
            FormatRangeErrorLine(FieldLabel(kLabelInterval).Text(tab), quint32(range.minimum), quint32(range.maximum)),
            tab.control(kEditInterval));
}

bool CDevSettingCellularDlg::Apply()
{
    // Starts from the stored configuration, so fields that the tabs don't fill keep their stored
    // values.
    CellularConfig config = record_.Config;
    setting_->GetFields(config);
    reconnection_->GetFields(config.AutoCheck);
    // Both tabs in one box; the keys go to the first refused field, its tab brought to the front.
    ValidationReport report;
    checkSetting(config, report);
    checkReconnection(config.AutoCheck, report);
    // When any line was reported, nothing is stored and record_ keeps its previous values.
    if (report.ShowIfAny())
        return false;
    record_.Config = config;
    GetDataCenter()->SetCellularConfig(GetNodeInfo().slotIndex, config);
    AddLogLine(FormatLangString(kStringCellularModified, GetNodeInfo().shownText));
    return true;
}
