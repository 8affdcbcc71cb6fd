/*
 * Builds the list of compared slot lines in the configuration warning. Each entry's line is
 * formatted by module kind, then worded by which side holds the slot. OnInitDialog appends one row
 * per entry in entry order and marks each differing row with kDifferingColor.
 */
#include "CConfigurationMessageDlg.h"

#include "CListCtrlEx.h"
#include "OutsideWord.h"
#include "ProjectDialogIds.h"
#include "TextFormat.h"
#include "WarningIcon.h"

#include <QHeaderView>

namespace {

constexpr QStringView kCPUCode = u"CPU";
// Any name containing these letters counts as a power module.
constexpr QStringView kPowerCodePrefix = u"PK"; // the letters of the power modules' codes PK1 and PK2
constexpr QStringView kCPULineFormat = u"Slot%d(CPU): %s";
constexpr QStringView kPowerLineFormat = u"Slot%d(PWR): %s";
constexpr QStringView kModuleLineFormat = u"Slot%d: %s";

constexpr int kLineColumn = 0;
constexpr int kLineColumnWidth = 400; // the list's width; a longer line is cut with "…"

QStringView lineFormatOf(const QString& name)
{
    // The CPU test runs first, so a name containing both "CPU" and "PK" gets the CPU format. For
    // example, slot 3 with a name containing "PK" becomes "Slot3(PWR): " followed by the name.
    if (name.contains(kCPUCode))
        return kCPULineFormat;
    if (name.contains(kPowerCodePrefix))
        return kPowerLineFormat;
    return kModuleLineFormat;
}

} // namespace

CConfigurationMessageDlg::CConfigurationMessageDlg(std::vector<SlotConfigEntry> entries, QWidget* parent)
    : CDialogBase(kTemplateConfigurationMessage, parent), entries_(std::move(entries))
{}

QString CConfigurationMessageDlg::FormatSlotLine(const SlotConfigEntry& entry)
{
    return FormatText(lineFormatOf(entry.name), {entry.slot, IsolatedWord(entry.name)});
}

QString CConfigurationMessageDlg::FormatComparedLine(const SlotConfigEntry& entry)
{
    const QString line = FormatSlotLine(entry);
    switch (entry.presence) {
    case SlotPresence::ProjectOnly:
        return FormatLangString(kStringSlotNotInController, line);
    case SlotPresence::ControllerOnly:
        return FormatLangString(kStringSlotNotInProject, line);
    case SlotPresence::Both:
        break;
    }
    // A slot that both sides hold shows the plain line, unless it differs and the project's module
    // name is known; then the project's name is added.
    if (!entry.differs || entry.projectName.isEmpty())
        return line;
    return FormatLangString(kStringSlotProjectHasOther, line, IsolatedWord(entry.projectName));
}

bool CConfigurationMessageDlg::OnInitDialog()
{
    if (hasControl(kIconConfigurationWarning))
        ShowWarningIcon(control(kIconConfigurationWarning));
    auto* list = item<CListCtrlEx>(kListConfigurationSlots);
    if (!list)
        return false;
    list->horizontalHeader()->hide();
    // A single column under a hidden header; stretching it lets the line fill the list's width.
    list->horizontalHeader()->setStretchLastSection(true);
    list->InsertColumn(kLineColumn, QString(), kLineColumnWidth);
    QList<QStringList> lines;
    for (const SlotConfigEntry& entry : entries_)
        lines.append({FormatComparedLine(entry)});
    list->AppendItems(lines);
    // Rows were appended in entries_ order, so a row number is also the entry's index.
    for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
        if (entries_[static_cast<size_t>(row)].differs)
            list->SetItemColor(row, QColor(), kDifferingColor);
    }
    return true;
}
