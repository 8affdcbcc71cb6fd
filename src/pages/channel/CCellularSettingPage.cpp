/*
 * Shows one cellular configuration in the tab's editors and reads it back, and tells the host
 * about each edit the user makes. The band combo box is filled from the module model's band list,
 * which is reloaded whenever the host's model key differs from the key last loaded. filling_ marks
 * the band changes the page makes itself, so they do not count as user edits. SetFields loads the
 * list for the current model before it picks the band, so the next show finds the list current and
 * keeps that band.
 */
#include "CCellularSettingPage.h"

#include "ChannelRules.h"
#include "ICellularTabHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace CellularSettingTab;

namespace {

const QString kSection = QStringLiteral("Cellular");
const QString kBandKey = QStringLiteral("Band");

} // namespace

CCellularSettingPage::CCellularSettingPage(ICellularTabHost& host)
    : CEntryTab(kTemplate), host_(host), modelKey_(host.GetModelKey())
{}

bool CCellularSettingPage::OnInitDialog()
{
    // QLineEdit emits textEdited only when the user types, not on setItemText, so SetFields sends
    // no change notice through these connections.
    for (int id : {int(kEditUserName), int(kEditPassword), int(kEditPasswordAgain), int(kEditSimPin), int(kEditApn)})
        if (auto* edit = item<QLineEdit>(id))
            QObject::connect(edit, &QLineEdit::textEdited, this, [this] { host_.NotifyTabChange(); });
    if (auto* band = item<QComboBox>(kComboBand))
        QObject::connect(band, &QComboBox::currentIndexChanged, this, [this] {
            // currentIndexChanged also fires on clear, addItems and setCurrentIndex in loadBands
            // and SetFields; filling_ keeps those from reaching the host.
            if (!filling_)
                host_.NotifyTabChange();
        });
    onClicked(kCheckEnable, [this] { host_.NotifyTabChange(); });
    return true;
}

void CCellularSettingPage::showEvent(QShowEvent* event)
{
    CEntryTab::showEvent(event);
    followModelKey();
}

// The band list follows the module model in the slot; it is read on the first show as well.
void CCellularSettingPage::followModelKey()
{
    const QString key = host_.GetModelKey();
    // After the first load, the list is reloaded only when the key changes, so the band chosen
    // stays in place across shows.
    if (bandsLoaded_ && key == modelKey_)
        return;
    modelKey_ = key;
    loadBands();
}

void CCellularSettingPage::loadBands()
{
    // With no default settings path the list is left as it is and bandsLoaded_ stays false, so the
    // next show tries again.
    if (GetDefaultSettingsPath().isEmpty())
        return;
    // QScopedValueRollback puts filling_ back to its earlier value when the function returns.
    const QScopedValueRollback filling(filling_, true);
    auto* band = item<QComboBox>(kComboBand);
    band->clear();
    // The model entry is a comma-separated list; an entry "A,B,C" gives three rows, with indexes 0
    // to 2.
    band->addItems(ChannelRules::ReadModelKeyed(kSection, kBandKey, modelKey_).split(QLatin1Char(',')));
    band->setCurrentIndex(0);
    bandsLoaded_ = true;
}

void CCellularSettingPage::SetFields(const CellularConfig& fields)
{
    checkItem(kCheckEnable, fields.Enable != 0);
    setItemText(kEditUserName, fields.UserName);
    setItemText(kEditPassword, fields.Password);
    // The second password edit gets the stored password too, so both entries match until the user
    // retypes one.
    setItemText(kEditPasswordAgain, fields.Password);
    setItemText(kEditSimPin, fields.SimPin);
    setItemText(kEditApn, fields.APN);
    // The list of the model shown is in place before the band is chosen from it: a reload when
    // the tab is shown afterwards would put the band back to the first.
    followModelKey();
    const QScopedValueRollback filling(filling_, true);
    // fields.Band is an index into the list that followModelKey has just made current.
    item<QComboBox>(kComboBand)->setCurrentIndex(fields.Band);
}

void CCellularSettingPage::GetFields(CellularConfig& fields) const
{
    fields.Enable = isItemChecked(kCheckEnable) ? 1 : 0;
    fields.UserName = itemText(kEditUserName);
    // Only the first password entry goes into the record; the second is read through
    // GetSecondEntry.
    fields.Password = itemText(kEditPassword);
    fields.SimPin = itemText(kEditSimPin);
    fields.APN = itemText(kEditApn);
    fields.Band = item<QComboBox>(kComboBand)->currentIndex();
}

QString CCellularSettingPage::GetSecondEntry() const
{
    return itemText(kEditPasswordAgain);
}
