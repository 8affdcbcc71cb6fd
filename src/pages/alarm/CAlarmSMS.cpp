/*
 * Binds the SMS alarm page to the model's AlarmSms section. The shared alarm-message base handles
 * the entry list, the recipients and the message, and this page adds the PIN as one field for the
 * whole page. The constructor binds the recipients before the content and then registers the PIN
 * box as a page field. OnInitDialog caps the PIN length after the base has laid out the page, and
 * OnPageShown reloads the PIN from the model.
 */
#include "CAlarmSMS.h"

#include "CDataCenter.h"
#include "CPhoneEdit.h"
#include "FieldLabel.h"
#include "SecretField.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QLineEdit>

using namespace AlarmSmsIds;

namespace {

// The message box's character limit, handed to the tag-token editor as contentLength when the base
// attaches it.
constexpr int kMessageLength = 128;

// Phone and PhoneName hold the joined recipient addresses and names; the base's recipient bindings
// read and write them through these member pointers.
const AlarmMessageLayout<ALARM_SMS_ITEM_SETTINGS> kLayout{
    .listIds = {kListEntries, kButtonAdd, kButtonModify, kButtonDelete},
    .nameEdit = kEditName,
    .nameLabel = kLabelName,
    .triggerName = kEditTriggerName,
    .statusName = kEditStatusName,
    .recipients = kEditRecipients,
    .recipientsLabel = kLabelPhones,
    .recipientsButton = kButtonRecipients,
    .content = kEditContent,
    .insertTags = kButtonInsertTags,
    .contentLength = kMessageLength,
    .serviceId = ServiceId::AlarmSms,
    .triggerKind = CAutoResource::Kind::SmsTrigger,
    .statusKind = CAutoResource::Kind::SmsStatus,
    .editor = &kPhoneRecipientEditor,
    .addresses = &ALARM_SMS_ITEM_SETTINGS::Phone,
    .names = &ALARM_SMS_ITEM_SETTINGS::PhoneName,
};

} // namespace

CAlarmSMS::CAlarmSMS(IPageHost* host) : CAlarmMessagePage(kTemplate, host, kLayout)
{
    BindRecipientsAndContent();
    BindContent();
    SetPageFieldControls({kEditPin});
}

bool CAlarmSMS::OnInitDialog()
{
    CAlarmMessagePage::OnInitDialog();
    if (auto* pin = item<QLineEdit>(kEditPin))
        pin->setMaxLength(kTextByteLimit);
    return true;
}

void CAlarmSMS::OnPageShown()
{
    CAlarmMessagePage::OnPageShown();
    if (const CDataCenter* model = GetDataCenter()) {
        // The PIN is filled in while the busy guard is held; the guard ends with this block.
        BusyGuard busy(Busy());
        setItemText(kEditPin, model->AlarmSms.PIN);
    }
}

std::vector<ALARM_SMS_ITEM_SETTINGS> CAlarmSMS::ReadEntries(const CDataCenter& model) const
{
    // Copies the model's QVector into the std::vector the list page works with.
    return {model.AlarmSms.Entries.begin(), model.AlarmSms.Entries.end()};
}

void CAlarmSMS::WriteEntries(CDataCenter& model, const std::vector<ALARM_SMS_ITEM_SETTINGS>& entries)
{
    // The whole stored list is replaced by the page's list before the model is flagged as
    // modified.
    model.AlarmSms.Entries = QVector<ALARM_SMS_ITEM_SETTINGS>(entries.begin(), entries.end());
    model.MarkModified();
}

void CAlarmSMS::CheckPageFields(int, ValidationReport& report) const
{
    // The PIN is one value for the whole page, so the row is not used; the line goes into the
    // report with the PIN box as its control.
    report.Add(SecretCharacterLine(itemText(kEditPin), FieldLabel(kLabelPin).Text(*this)), control(kEditPin));
}

void CAlarmSMS::WritePageFields(CDataCenter& model)
{
    model.AlarmSms.PIN = itemText(kEditPin);
    model.MarkModified();
}
