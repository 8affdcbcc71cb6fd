/*
 * Runs the DNP3 outstation page, whose record is the first master together with the outstation's
 * own address and port. ReadRecord and WriteRecord move that record between the model and the
 * page, and the bindings tie the page's controls to its fields and range checks. The Advanced
 * button opens CDNP3AdvanceSettingDlg on the same master in the model; after it stores, the page
 * re-reads the model and applies, so both sets of settings end up in one record. The unsolicited
 * check box enables the controls that only unsolicited reporting uses.
 */
#include "CDNP3OneMasterDlg.h"

#include "CDNP3AdvanceSettingDlg.h"
#include "CDataCenter.h"
#include "ListPageStrings.h"
#include "PageConversions.h"
#include "TextFormat.h"
#include "TypeIds.h"

#include <QLineEdit>

using namespace Dnp3MasterPage;

namespace {

const QString kRangeFormat = QStringLiteral("(%d-%d)");
const QString kCaptionFormat = QStringLiteral("%s %s");

// The master IP as the page shows it: an unset address reads as the any-address.
struct AsMasterIP : AsIPv4 {
    void Fill(QWidget& control, const QString& value) const
    {
        // An empty value is shown as kUnsetMasterIP instead of an empty address field.
        AsIPv4::Fill(control, value.isEmpty() ? QString::fromLatin1(kUnsetMasterIP) : value);
    }
};

// Base-class fields bound on the page's record.
template <class Field>
Field Dnp3MasterPageRecord::*MasterField(Field DNP3_MASTER_ITEM_SETTINGS::*field)
{
    // The implicit conversion from a pointer to a base member to a pointer to the same member of
    // the derived record lets every Bind call take Dnp3MasterPageRecord.
    return field;
}

// The name takes any text; the edit limits its length.
struct AsFreeText : AsText {
    QString Check(const QWidget&, const QString&) const { return {}; }
};

const FieldLabel kNoLabel{QString()};

} // namespace

CDNP3OneMasterDlg::CDNP3OneMasterDlg(IPageHost* host) : CSettingsPage(kTemplate, host, 0)
{
    // The ranges are copied into members before bindControls, because both the checkers and the
    // range labels read them there.
    const DNP3_OUTSTATION_SETTINGS limits; // the outstation's triples from DefaultSettings.ini
    localAddrRange_ = limits.LocalAddrValue;
    localPortRange_ = limits.LocalPortValue;
    bindControls();
}

void CDNP3OneMasterDlg::bindControls()
{
    // Default-built only for its DestAddrValue and DestPortValue triples.
    const DNP3_MASTER_ITEM_SETTINGS master; // its own triples
    // Table order is the order of the validation lines.
    Bindings()
        .Bind(kCheckEnable, kNoLabel, MasterField(&DNP3_MASTER_ITEM_SETTINGS::EnableDnp3Master), AsCheck())
        .Bind(kEditName, kNoLabel, MasterField(&DNP3_MASTER_ITEM_SETTINGS::Name), AsFreeText())
        .Bind(kEditLocalAddr, kLabelLocalAddr, &Dnp3MasterPageRecord::LocalAddr, AsRequiredNumber(localAddrRange_))
        .Bind(kEditLocalPort, kLabelLocalPort, &Dnp3MasterPageRecord::LocalPort, AsRequiredNumber(localPortRange_))
        .Bind(kEditDestAddr, kLabelDestAddr, MasterField(&DNP3_MASTER_ITEM_SETTINGS::DestinationAddr),
              AsRequiredNumber(master.DestAddrValue))
        .Bind(kEditMasterIP, kLabelMasterIP, MasterField(&DNP3_MASTER_ITEM_SETTINGS::MasterIP), AsMasterIP())
        .Bind(kEditDestPort, kLabelDestPort, MasterField(&DNP3_MASTER_ITEM_SETTINGS::DestinationPort),
              AsRequiredNumber(master.DestPortValue))
        .Bind(kCheckUnsolicited, kNoLabel, MasterField(&DNP3_MASTER_ITEM_SETTINGS::EnableUnsolicited), AsCheck());
}

bool CDNP3OneMasterDlg::OnInitDialog()
{
    showRangeTexts();
    if (auto* name = item<QLineEdit>(kEditName))
        name->setMaxLength(kTextByteLimit);
    // The button runs ApplyPage rather than Apply, so the fields the page does not show come from
    // the model as it is now.
    OnApplyClicked(kButtonApply, [this] { return ApplyPage(); });
    onClicked(kButtonAdvanced, [this] { onAdvanced(); });
    // Runs only on the user's clicks; OnRecordShown covers values the code fills in.
    OnUserChange(kCheckUnsolicited, [this] { updateUnsolicitedControls(); });
    return true;
}

void CDNP3OneMasterDlg::showRangeTexts()
{
    const DNP3_MASTER_ITEM_SETTINGS master;
    const auto rangeText = [](const SettingTriple& t) { return FormatText(kRangeFormat, {t.minimum, t.maximum}); };
    setItemText(kRangeLocalAddr, rangeText(localAddrRange_));
    setItemText(kRangeLocalPort, rangeText(localPortRange_));
    setItemText(kRangeDestAddr, rangeText(master.DestAddrValue));
    setItemText(kRangeDestPort, rangeText(master.DestPortValue));
}

Dnp3MasterPageRecord CDNP3OneMasterDlg::ReadRecord(const CDataCenter& model) const
{
    const DNP3_OUTSTATION_SETTINGS& outstation = model.GetDnp3Outstation();
    Dnp3MasterPageRecord record;
    // QList::value gives a default-built master when there is no entry at kMasterIndex, so a
    // missing master reads as defaults.
    static_cast<DNP3_MASTER_ITEM_SETTINGS&>(record) = outstation.Masters.value(kMasterIndex);
    record.LocalAddr = outstation.LocalAddr;
    record.LocalPort = outstation.LocalPort;
    return record;
}

void CDNP3OneMasterDlg::WriteRecord(CDataCenter& model, const Dnp3MasterPageRecord& record)
{
    DNP3_OUTSTATION_SETTINGS& outstation = model.GetDnp3Outstation();
    outstation.LocalAddr = record.LocalAddr;
    outstation.LocalPort = record.LocalPort;
    // With no master in the list, the local address and port are still written and the master's
    // fields are dropped.
    if (kMasterIndex < outstation.Masters.size())
        outstation.Masters[kMasterIndex] = record;
}

QString CDNP3OneMasterDlg::logCaption() const
{
    const CDataCenter* model = GetDataCenter();
    const QString service = model ? model->GetResourceName(ServiceId::Dnp3Outstation) : QString();
    // The service's resource name and the node's shown text, joined by a space.
    return FormatText(kCaptionFormat, {service, GetNodeInfo().shownText});
}

QString CDNP3OneMasterDlg::AppliedLogLine() const
{
    return FormatLangString(kStringEntryModified, logCaption(), kMasterIndex);
}

void CDNP3OneMasterDlg::OnRecordShown()
{
    updateUnsolicitedControls();
}

void CDNP3OneMasterDlg::updateUnsolicitedControls()
{
    const bool unsolicited = isItemChecked(kCheckUnsolicited);
    // The destination address stays enabled; only the master IP and destination port controls
    // follow the check box.
    for (int id :
         {int(kLabelMasterIP), int(kEditMasterIP), int(kLabelDestPort), int(kEditDestPort), int(kRangeDestPort)})
        enableItem(id, unsolicited);
}

bool CDNP3OneMasterDlg::ApplyPage()
{
    if (const CDataCenter* model = GetDataCenter())
        MutableWorkingCopy() = ReadRecord(*model);
    return Apply();
}

bool CDNP3OneMasterDlg::RunAdvancedDialog()
{
    CDataCenter* model = GetDataCenter();
    if (!model)
        return false;
    // The dialog writes straight into the model's outstation, which leaves this page's working
    // copy behind the model.
    CDNP3AdvanceSettingDlg dialog(kMasterIndex, &model->GetDnp3Outstation(), this);
    dialog.DoModal();
    return dialog.Stored();
}

void CDNP3OneMasterDlg::onAdvanced()
{
    if (!RunAdvancedDialog())
        return;
    // The result is not checked; the log line is added because the dialog has already changed the
    // model.
    ApplyPage();
    AddLogLine(AppliedLogLine());
}
