/*
 * Edits the profile part of a high-speed data-logging entry: name, description, file count and a
 * trigger tag picked from a combo. The bound fields move between the controls and entry.Profile
 * through profile_. The trigger combo is handled by trigger_, which fills it from the project's
 * tag table and maps the shown choice back to an address. busy_ is set around every programmatic
 * refill so that onTriggerChosen ignores the index changes those refills cause. Validate gathers a
 * scratch entry and reports every failing field, not just the first.
 */
#include "CHSProfilePage.h"

#include "CDataCenter.h"
#include "FieldLabel.h"
#include "HsDataLogProfiles.h"
#include "PageConversions.h"
#include "Validation.h"

#include <QComboBox>

using namespace HsProfileIds;

namespace {} // namespace

CHSProfilePage::CHSProfilePage(ModelSource model)
    : CEntryTab(kTemplate), model_(std::move(model)), trigger_(kBooleanTagCodes, {ProfileTagCombo::Lead::CreateTag})
{
    using P = HS_DATA_LOG_PROFILE_SETTINGS;
    // The file count is checked against ranges_.ProfileFilesOfLogValue, the same range
    // OnInitDialog shows next to the edit.
    profile_.Bind(kEditName, kLabelName, &P::ProfileName, AsText{})
        .Bind(kEditDescription, kLabelDescription, &P::Description, AsText{})
        .Bind(kEditFileCount, kLabelFileCount, &P::FilesOfLog, AsNumber{ranges_.ProfileFilesOfLogValue});
}

bool CHSProfilePage::OnInitDialog()
{
    const SettingTriple& files = ranges_.ProfileFilesOfLogValue;
    // Shows the allowed span as "(min-max)"; for example, a range of 1 to 10 reads "(1-10)".
    setItemText(kRangeFileCount, QStringLiteral("(%1-%2)").arg(files.minimum).arg(files.maximum));
    QObject::connect(item<QComboBox>(kComboTrigger), &QComboBox::currentIndexChanged, this,
                     [this] { onTriggerChosen(); });
    return true;
}

// The tag table may have changed while another tab was in front.
void CHSProfilePage::showEvent(QShowEvent* event)
{
    CEntryTab::showEvent(event);
    auto& combo = *item<QComboBox>(kComboTrigger);
    const QString typed = combo.currentText();
    // Read before fillTrigger rebuilds the list, so the current choice is put back by its address
    // rather than lost.
    const QString address = trigger_.Address(combo);
    fillTrigger(address);
    // A typed name that names no listed tag stays, for the check to name it.
    if (address.isEmpty() && !typed.isEmpty()) {
        BusyGuard busy(busy_);
        combo.setEditText(typed);
    }
}

void CHSProfilePage::ShowEntry(const HS_DATA_LOG_ITEM_SETTINGS& entry)
{
    profile_.Fill(*this, entry.Profile);
    fillTrigger(entry.Profile.TriggerTag);
}

void CHSProfilePage::Gather(HS_DATA_LOG_ITEM_SETTINGS& entry) const
{
    profile_.Store(*this, entry.Profile);
    entry.Profile.TriggerTag = trigger_.Address(*item<QComboBox>(kComboTrigger));
}

bool CHSProfilePage::Validate(ValidationReport& report) const
{
    HS_DATA_LOG_ITEM_SETTINGS entry;
    Gather(entry);
    bool good = true;
    // Each failure is added to the report and clears good, so the later checks still run and all
    // problems are listed together.
    const auto fail = [&report, &good](const QString& line, QWidget* field) {
        report.Add(line, field);
        good = false;
    };
    if (!FitsByteLength(entry.Profile.Description, kTextByteLimit))
        fail(FormatLimitErrorLine(FieldLabel(kLabelDescription).Text(*this), kTextByteLimit),
             control(kEditDescription));
    // No trigger is a valid choice; a typed name must be a tag's.
    const QString typed = itemText(kComboTrigger);
    TagRecord named;
    const CDataCenter* model = model_();
    // Reported only when text was typed, it resolved to no address, and no tag bears that name;
    // with no model available, any such typed text fails.
    if (!typed.isEmpty() && entry.Profile.TriggerTag.isEmpty() && !(model && model->LookupTagByName(typed, named))) {
        const QString label = FieldLabel(kLabelTrigger).Text(*this) + u' ' + FieldLabel(kLabelTriggerNote).Text(*this);
        fail(FormatInvalidNameLine(label), control(kComboTrigger));
    }
    if (!HsDataLogProfiles::FileCountInRange(entry.Profile)) {
        const SettingTriple& files = entry.Profile.ProfileFilesOfLogValue;
        fail(FormatRangeErrorLine(FieldLabel(kLabelFileCount).Text(*this), files.minimum, files.maximum),
             control(kEditFileCount));
    }
    return good;
}

void CHSProfilePage::fillTrigger(const QString& address)
{
    // Held during the fill so the combo's index changes don't reach onTriggerChosen.
    BusyGuard busy(busy_);
    trigger_.Fill(*item<QComboBox>(kComboTrigger), ProjectTagTable(model_()), address);
}

void CHSProfilePage::onTriggerChosen()
{
    if (busy_.IsSet())
        return;
    auto& combo = *item<QComboBox>(kComboTrigger);
    // After a tag is created, the list is refilled with no address chosen.
    trigger_.CreateIfChosen(combo, creator_, [this] { fillTrigger(QString()); });
}
