/*
 * Edits the advanced settings of one master on a working copy, through a table of bindings that
 * ties each control to a field of the master and to a check. Each time the dialog is shown, the
 * master at masterIndex_ is copied from the outstation into working_ and filled into the controls.
 * Store validates every bound control, writes the fields into working_ and copies the whole master
 * back into the outstation's list. edits_ tracks typed values that are not yet stored, so Close
 * can ask about them, and the range labels show the minimum and maximum of the working copy's
 * triples.
 */
#include "CDNP3AdvanceSettingDlg.h"

#include "LeaveQuestion.h"
#include "PageConversions.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <QAbstractButton>

using namespace Dnp3AdvancedDialog;

namespace {

// Formats given to FormatText with a triple's minimum and maximum; the retry format also names the
// infinite marker.
const QString kBytesFormat = QStringLiteral("(%d-%d bytes)");
const QString kSecondsFormat = QStringLiteral("(%d-%d seconds)");
const QString kCountFormat = QStringLiteral("(%d-%d)");
const QString kRetryFormat = QStringLiteral("(%d-%d, 100 for infinite)");
const QStringList kDLConfirmModes = {QStringLiteral("Never"), QStringLiteral("Always")};
// Label for bindings that have no label control of their own: the combo boxes and the check boxes.
const FieldLabel kNoLabel{QString()};

// A choice of a fixed list; an empty list leaves nothing to check.
struct AsChoice : AsIndex {
    // An empty string is the "no error" answer; ValidationReport::Add drops empty lines, so a
    // choice never adds a line to the report.
    QString Check(const QWidget&, const QString&) const { return {}; }
};

// Retries within the range, or the infinite marker.
struct AsRetryCount : AsNumber {
    QString Check(const QWidget& control, const QString& label) const
    {
        bool ok = false;
        const qint64 value = ControlText(control).trimmed().toLongLong(&ok);
        // The marker is accepted before the range check. With a range of 0-10, the text " 100 "
        // trims and parses to 100 and passes; "abc" fails to parse, and "11" is not the marker, so
        // both go on to AsNumber::Check.
        return ok && value == kInfiniteRetry ? QString() : AsNumber::Check(control, label);
    }
};

// Ties a range label to its format and to the triple of the defaults that the label shows.
// working_.*triple needs the master type to be Dnp3Defaults or to derive from it.
struct RangeText {
    ControlId control;
    const QString* format;
    SettingTriple Dnp3Defaults::*triple;
};

// Each triple here should match the one given to the edit's checker in bindControls, so that the
// label and the check show the same range.
const RangeText kRangeTexts[] = {
    {kRangeFragmentSize, &kBytesFormat, &Dnp3Defaults::FragmentSizeValue},
    {kRangeAppConfirmTimeout, &kSecondsFormat, &Dnp3Defaults::APConfirmTimeoutValue},
    {kRangeDLConfirmTimeout, &kSecondsFormat, &Dnp3Defaults::DLResponseTimeoutValue},
    {kRangeDLConfirmRetry, &kCountFormat, &Dnp3Defaults::DLMaxRetryValue},
    {kRangeUnsolicitedTimeout, &kSecondsFormat, &Dnp3Defaults::UnsoliciteTimeoutValue},
    {kRangeHoldingTime, &kSecondsFormat, &Dnp3Defaults::UnsoliciteHoldTimeValue},
    {kRangeClass1Count, &kCountFormat, &Dnp3Defaults::UnsoliciteTriggerClass1},
    {kRangeClass2Count, &kCountFormat, &Dnp3Defaults::UnsoliciteTriggerClass2},
    {kRangeClass3Count, &kCountFormat, &Dnp3Defaults::UnsoliciteTriggerClass3},
    {kRangeRetry, &kRetryFormat, &Dnp3Defaults::UnsolicitedRetryValue},
};

using Master = DNP3_MASTER_ITEM_SETTINGS;

} // namespace

// Only builds the bindings; the model is read on each show, not here.
CDNP3AdvanceSettingDlg::CDNP3AdvanceSettingDlg(int masterIndex, DNP3_OUTSTATION_SETTINGS* outstation, QWidget* parent)
    : CDialogBase(kTemplate, parent), masterIndex_(masterIndex), outstation_(outstation)
{
    bindControls();
}

void CDNP3AdvanceSettingDlg::bindControls()
{
    // The checkers take their ranges from the triples that working_ holds while the constructor
    // runs.
    const Master& w = working_;
    // Table order is the order of the validation lines; the event storages are not checked.
    bindings_.Bind(kEditFragmentSize, kLabelFragmentSize, &Master::FragmentMaxSize, AsNumber{w.FragmentSizeValue})
        .Bind(kEditAppConfirmTimeout, kLabelAppConfirmTimeout, &Master::ApplicationConfirmTimeout,
              AsNumber{w.APConfirmTimeoutValue})
        .Bind(kComboDLConfirmMode, kNoLabel, &Master::DLConfirmMode, AsChoice{{kDLConfirmModes}})
        .Bind(kEditDLConfirmTimeout, kLabelDLConfirmTimeout, &Master::DLConfirmTimeout,
              AsNumber{w.DLResponseTimeoutValue})
        .Bind(kEditDLConfirmRetry, kLabelDLConfirmRetry, &Master::DLConfirmRetry, AsNumber{w.DLMaxRetryValue})
        .Bind(kComboBufferOverflow, kNoLabel, &Master::EventBufferOverflow, AsChoice{{w.EventBufferOverflowOptions}})
        // No range of their own: any whole number, but never an empty field stored as 0.
        .Bind(kEditBinaryStorage, kLabelBinaryStorage, &Master::MaximumBinaryEventStorage, AsRequiredNumber())
        .Bind(kEditAnalogStorage, kLabelAnalogStorage, &Master::MaximumAnalogEventStorage, AsRequiredNumber())
        .Bind(kEditCounterStorage, kLabelCounterStorage, &Master::MaximumCounterEventStorage, AsRequiredNumber())
        .Bind(kEditUnsolicitedTimeout, kLabelUnsolicitedTimeout, &Master::UnsolicitedTimeout,
              AsNumber{w.UnsoliciteTimeoutValue})
        .Bind(kEditHoldingTime, kLabelHoldingTime, &Master::UnsolicitedHoldingTime, AsNumber{w.UnsoliciteHoldTimeValue})
        .Bind(kCheckClass1, kNoLabel, &Master::EnableUnsolicitedClass1, AsCheck())
        .Bind(kEditClass1Count, kLabelClass1Count, &Master::NumberofUnsolicitedClass1,
              AsNumber{w.UnsoliciteTriggerClass1})
        .Bind(kCheckClass2, kNoLabel, &Master::EnableUnsolicitedClass2, AsCheck())
        .Bind(kEditClass2Count, kLabelClass2Count, &Master::NumberofUnsolicitedClass2,
              AsNumber{w.UnsoliciteTriggerClass2})
        .Bind(kCheckClass3, kNoLabel, &Master::EnableUnsolicitedClass3, AsCheck())
        .Bind(kEditClass3Count, kLabelClass3Count, &Master::NumberofUnsolicitedClass3,
              AsNumber{w.UnsoliciteTriggerClass3})
        .Bind(kEditRetry, kLabelRetry, &Master::UnsolicitedRetry, AsRetryCount{{w.UnsolicitedRetryValue}});
}

bool CDNP3AdvanceSettingDlg::OnInitDialog()
{
    showRangeTexts();
    // The Store button goes through edits_.SetApply, so the leave question's store path and the
    // button both run the same Store.
    edits_.SetApply(*item<QAbstractButton>(kButtonStore), [this] { return Store(); });
    edits_.Watch(*this);
    onClicked(kButtonDefaults, [this] { ShowDefaults(); });
    onClicked(kButtonClose, [this] { OnCancel(); });
    return true;
}

void CDNP3AdvanceSettingDlg::OnCancel()
{
    // Nothing pending closes at once; otherwise the question decides, and its store path runs
    // Store through edits_.RunApply.
    if (!edits_.IsPending() ||
        MayGoOn(AskBeforeLeaving(FormatLangString(LeaveQuestion::kStringUnstoredValues, windowTitle()),
                                 [this] { return edits_.RunApply(); }, {})))
        EndDialog(IDCANCEL);
}

void CDNP3AdvanceSettingDlg::showRangeTexts()
{
    for (const RangeText& range : kRangeTexts) {
        const SettingTriple& triple = working_.*range.triple;
        setItemText(range.control, FormatText(*range.format, {triple.minimum, triple.maximum}));
    }
}

void CDNP3AdvanceSettingDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    // A null outstation or an index outside Masters keeps working_ as it was, which is the
    // defaults at the first show; every other show re-reads the model and drops the earlier
    // working copy.
    if (outstation_ && masterIndex_ >= 0 && masterIndex_ < outstation_->Masters.size())
        working_ = outstation_->Masters[masterIndex_];
    showWorkingCopy();
}

void CDNP3AdvanceSettingDlg::showWorkingCopy()
{
    bindings_.Fill(*this, working_);
    // The pending edits are cleared after the fill, so values the code has just put in the
    // controls do not count as the user's changes.
    edits_.Clear();
}

void CDNP3AdvanceSettingDlg::ShowDefaults()
{
    // Only the working copy is reset; the model changes only when Store succeeds.
    working_.Reset();
    showWorkingCopy();
}

bool CDNP3AdvanceSettingDlg::Store()
{
    ValidationReport report;
    // When validation fails, working_ and the model stay unchanged, and the report shows its lines
    // and focuses the first failing control.
    if (!bindings_.Validate(*this, report)) {
        report.ShowIfAny();
        return false;
    }
    // working_ takes the typed values before the index is checked, so with a bad index it holds
    // them while false is returned and stored_ stays as it was.
    bindings_.Store(*this, working_);
    if (!outstation_ || masterIndex_ < 0 || masterIndex_ >= outstation_->Masters.size())
        return false;
    outstation_->Masters[masterIndex_] = working_;
    // Set only here; the page reads it through Stored() after DoModal to decide whether to
    // re-apply.
    stored_ = true;
    return true;
}
