/*
 * Declares the dialog's template and control ids, and a class that binds those controls to one
 * master of an outstation, validates them and stores them back. The dialog exposes its bound
 * controls through IBoundPage and its working copy through WorkingCopy. Each edit comes with its
 * label and most with a range label.
 */
#pragma once
// The advanced settings of one DNP3 master: application layer, data link, event buffers and
// unsolicited reporting. Store writes the whole master into the model and leaves the dialog open;
// Close, Escape and the window's close end it without storing, after asking about values typed
// and not stored (Yes stores them first, No drops them, Cancel stays).

#include "CDialogBase.h"
#include "ControlId.h"
#include "DNP3_OUTSTATION_SETTINGS.h"
#include "IBoundPage.h"
#include "PageBindings.h"
#include "UnappliedEdits.h"

namespace Dnp3AdvancedDialog {
inline constexpr unsigned kTemplate = 1526;
// Each ControlId pairs an id with its control type. Edits with a range label get their range text
// from kRangeTexts in the source file.
inline constexpr ControlId kEditFragmentSize{3824, ControlType::Edit};
inline constexpr ControlId kLabelFragmentSize{3823, ControlType::Static};
inline constexpr ControlId kRangeFragmentSize{3825, ControlType::Static};
inline constexpr ControlId kEditAppConfirmTimeout{1384, ControlType::Edit};
inline constexpr ControlId kLabelAppConfirmTimeout{1382, ControlType::Static};
inline constexpr ControlId kRangeAppConfirmTimeout{3828, ControlType::Static};
// A drop list with no label control, so it is bound with kNoLabel.
inline constexpr ControlId kComboDLConfirmMode{3830, ControlType::DropList};
inline constexpr ControlId kEditDLConfirmTimeout{2908, ControlType::Edit};
inline constexpr ControlId kLabelDLConfirmTimeout{1339, ControlType::Static};
inline constexpr ControlId kRangeDLConfirmTimeout{3260, ControlType::Static};
inline constexpr ControlId kEditDLConfirmRetry{2909, ControlType::Edit};
inline constexpr ControlId kLabelDLConfirmRetry{1341, ControlType::Static};
inline constexpr ControlId kRangeDLConfirmRetry{3261, ControlType::Static};
inline constexpr ControlId kComboBufferOverflow{1353, ControlType::DropList};
// The three event storage edits have no range label; they are bound with AsRequiredNumber and no
// range.
inline constexpr ControlId kEditBinaryStorage{1408, ControlType::Edit};
inline constexpr ControlId kLabelBinaryStorage{1393, ControlType::Static};
inline constexpr ControlId kEditAnalogStorage{1391, ControlType::Edit};
inline constexpr ControlId kLabelAnalogStorage{1394, ControlType::Static};
inline constexpr ControlId kEditCounterStorage{1392, ControlType::Edit};
inline constexpr ControlId kLabelCounterStorage{1395, ControlType::Static};
inline constexpr ControlId kEditUnsolicitedTimeout{1355, ControlType::Edit};
inline constexpr ControlId kLabelUnsolicitedTimeout{1343, ControlType::Static};
inline constexpr ControlId kRangeUnsolicitedTimeout{3262, ControlType::Static};
inline constexpr ControlId kEditHoldingTime{1398, ControlType::Edit};
inline constexpr ControlId kLabelHoldingTime{1356, ControlType::Static};
inline constexpr ControlId kRangeHoldingTime{3263, ControlType::Static};
// Check boxes are bound with kNoLabel and AsCheck, so they never add a validation line.
inline constexpr ControlId kCheckClass1{1045, ControlType::CheckBox};
inline constexpr ControlId kEditClass1Count{1400, ControlType::Edit};
inline constexpr ControlId kLabelClass1Count{1359, ControlType::Static};
inline constexpr ControlId kRangeClass1Count{3264, ControlType::Static};
inline constexpr ControlId kCheckClass2{1344, ControlType::CheckBox};
inline constexpr ControlId kEditClass2Count{1402, ControlType::Edit};
inline constexpr ControlId kLabelClass2Count{1362, ControlType::Static};
inline constexpr ControlId kRangeClass2Count{1410, ControlType::Static};
inline constexpr ControlId kCheckClass3{1347, ControlType::CheckBox};
inline constexpr ControlId kEditClass3Count{1404, ControlType::Edit};
inline constexpr ControlId kLabelClass3Count{1364, ControlType::Static};
inline constexpr ControlId kRangeClass3Count{1412, ControlType::Static};
inline constexpr ControlId kEditRetry{1357, ControlType::Edit};
inline constexpr ControlId kLabelRetry{1345, ControlType::Static};
inline constexpr ControlId kRangeRetry{1360, ControlType::Static};
inline constexpr ControlId kButtonStore{3831, ControlType::Button};
inline constexpr ControlId kButtonClose{3832, ControlType::Button};
inline constexpr ControlId kButtonDefaults{1414, ControlType::Button};
// Every ControlId declared above appears here exactly once.
inline constexpr ControlId kControls[] = {kEditFragmentSize,
                                          kLabelFragmentSize,
                                          kRangeFragmentSize,
                                          kEditAppConfirmTimeout,
                                          kLabelAppConfirmTimeout,
                                          kRangeAppConfirmTimeout,
                                          kComboDLConfirmMode,
                                          kEditDLConfirmTimeout,
                                          kLabelDLConfirmTimeout,
                                          kRangeDLConfirmTimeout,
                                          kEditDLConfirmRetry,
                                          kLabelDLConfirmRetry,
                                          kRangeDLConfirmRetry,
                                          kComboBufferOverflow,
                                          kEditBinaryStorage,
                                          kLabelBinaryStorage,
                                          kEditAnalogStorage,
                                          kLabelAnalogStorage,
                                          kEditCounterStorage,
                                          kLabelCounterStorage,
                                          kEditUnsolicitedTimeout,
                                          kLabelUnsolicitedTimeout,
                                          kRangeUnsolicitedTimeout,
                                          kEditHoldingTime,
                                          kLabelHoldingTime,
                                          kRangeHoldingTime,
                                          kCheckClass1,
                                          kEditClass1Count,
                                          kLabelClass1Count,
                                          kRangeClass1Count,
                                          kCheckClass2,
                                          kEditClass2Count,
                                          kLabelClass2Count,
                                          kRangeClass2Count,
                                          kCheckClass3,
                                          kEditClass3Count,
                                          kLabelClass3Count,
                                          kRangeClass3Count,
                                          kEditRetry,
                                          kLabelRetry,
                                          kRangeRetry,
                                          kButtonStore,
                                          kButtonClose,
                                          kButtonDefaults};
// AsRetryCount compares it with the trimmed text parsed as a whole number, before the range check.
inline constexpr qint32 kInfiniteRetry = 100; // valid whatever the retry range
} // namespace Dnp3AdvancedDialog

// Runs as a dialog through CDialogBase, and reports its bound controls to the host through
// IBoundPage.
class CDNP3AdvanceSettingDlg : public CDialogBase, public IBoundPage {
    Q_OBJECT
public:
    // The outstation pointer is read on every show and written by Store; a null pointer or an
    // index outside its Masters leaves the model untouched.
    CDNP3AdvanceSettingDlg(int masterIndex, DNP3_OUTSTATION_SETTINGS* outstation, QWidget* parent = nullptr);

    // A single form: this dialog with the controls its bindings cover.
    std::vector<BoundForm> BoundForms() const override { return {{this, bindings_.Controls()}}; }

    // True once a store succeeded during this run of the dialog.
    bool Stored() const { return stored_; }
    // Holds what the last fill or the last store put in it; typed values reach it only through
    // Store.
    const DNP3_MASTER_ITEM_SETTINGS& WorkingCopy() const { return working_; }

    // Validates the controls and, when good, writes the whole master into the model.
    bool Store();
    // The working master back to its own defaults, shown; the model is left alone.
    void ShowDefaults();

protected:
    // Sets the range labels and wires Store, Defaults and Close.
    bool OnInitDialog() override;
    // Also runs for Close, because the Close button calls it.
    void OnCancel() override;
    // Reloads the working copy from the model each time the dialog is shown.
    void showEvent(QShowEvent* event) override;

private:
    void bindControls();
    void showRangeTexts();
    void showWorkingCopy();

    // Checked against Masters.size() at every use, so a negative index or one past the end reads
    // and writes nothing.
    int masterIndex_ = 0;
    DNP3_OUTSTATION_SETTINGS* outstation_ = nullptr;
    // Default-built, so until a show loads a master it holds the defaults, whose triples also give
    // the checkers their ranges.
    DNP3_MASTER_ITEM_SETTINGS working_;
    // Built once in the constructor; its order is the order of the validation lines.
    PageBindings<DNP3_MASTER_ITEM_SETTINGS> bindings_;
    // Stays true for the rest of the run even if later stores fail.
    bool stored_ = false;
    // What the fields show and the working master does not hold; filled by code alone.
    UnappliedEdits edits_{[] { return false; }};
};
