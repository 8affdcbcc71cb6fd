/*
 * Keeps a pulse-frequency edit and a duty-cycle edit within ranges. The frequency range comes from
 * the channel rules for the section and module model. The duty range is recomputed by the duty
 * rule from a frequency each time one is shown, accepted or applied. frequency_ and duty_ hold the
 * ranges that every check compares against, so LoadFrequencyRange belongs before the checks and
 * Show or UpdateDutyRange before CheckDuty. Refusals are shown at the field concerned, and the
 * Read methods round the typed text and write it back first.
 */
#include "PulseOutputEditors.h"

#include "DialogControls.h"
#include "LanguagePack.h"
#include "RoundedEntry.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypedNumberForm.h"
#include "ValidationReport.h"

namespace {

// Each format takes the range's minimum and maximum; the doubled percent sign in the duty format
// prints one literal percent sign.
const QString kFrequencyRangeFormat = QStringLiteral("Hz(%.2f-%.2f)");
const QString kDutyRangeFormat = QStringLiteral("%%(%.1f-%.1f)");
// How the messages of a text that is no number name the fields.
const QString kFrequencyLabel = QStringLiteral("Pulse frequency");
const QString kDutyLabel = QStringLiteral("Duty cycle");

// Fixed-point text with exactly the given decimals, e.g. shown(1.0, 2) gives "1.00".
QString shown(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

PulseOutputEditors::PulseOutputEditors(DialogControls& page, PulseEditorIds ids, QString section,
                                       PulseDutyRule dutyRule)
    : page_(page), ids_(ids), section_(std::move(section)), dutyRule_(dutyRule)
{}

void PulseOutputEditors::LoadFrequencyRange(const QString& modelKey)
{
    frequency_ = ChannelRules::PulseFrequencyRange(section_, modelKey);
}

void PulseOutputEditors::ShowFrequencyRange()
{
    page_.setItemText(ids_.frequencyRange, FormatText(kFrequencyRangeFormat, {frequency_.minimum, frequency_.maximum}));
}

void PulseOutputEditors::Reset()
{
    Show(kResetFrequency, kResetDuty);
}

void PulseOutputEditors::Show(double frequency, double duty)
{
    page_.setItemText(ids_.frequency, shown(frequency, kFrequencyDecimals));
    page_.setItemText(ids_.duty, shown(duty, kDutyDecimals));
    UpdateDutyRange(frequency);
}

void PulseOutputEditors::UpdateDutyRange(double frequency)
{
    // The new range depends on the frequency and the model's largest frequency. A duty already
    // typed outside it is replaced, e.g. a range of 10-90 turns a typed 95 into "50.0".
    duty_ = dutyRule_.range(frequency, frequency_.maximum);
    const double typed = typedNumber(ids_.duty);
    if (typed < duty_.minimum || typed > duty_.maximum)
        page_.setItemText(ids_.duty, shown(kResetDuty, kDutyDecimals));
    page_.setItemText(ids_.dutyRange, FormatText(kDutyRangeFormat, {duty_.minimum, duty_.maximum}));
}

bool PulseOutputEditors::CheckFrequency()
{
    // Text that is no number stops here with its own message, before any range comparison.
    if (!isNumber(ids_.frequency, kFrequencyLabel))
        return false;
    const double typed = typedNumber(ids_.frequency);
    if (typed < frequency_.minimum || typed > frequency_.maximum) {
        refuseFrequency();
        return false;
    }
    // Only an accepted frequency moves the duty range, so a refused one leaves the earlier duty
    // range in force.
    UpdateDutyRange(typed);
    return true;
}

bool PulseOutputEditors::CheckDuty()
{
    if (!isNumber(ids_.duty, kDutyLabel))
        return false;
    const double typed = typedNumber(ids_.duty);
    if (typed < duty_.minimum || typed > duty_.maximum) {
        ShowFieldRefusal(FormatLangString(dutyRule_.outOfRangeString, duty_.minimum, duty_.maximum),
                         page_.control(ids_.duty));
        return false;
    }
    return true;
}

bool PulseOutputEditors::CheckOnApply()
{
    if (!isNumber(ids_.frequency, kFrequencyLabel))
        return false;
    const double typed = typedNumber(ids_.frequency);
    if (typed < frequency_.minimum || typed > frequency_.maximum) {
        refuseFrequency();
        return false;
    }
    // The duty range of the typed frequency, without resetting what the user typed.
    duty_ = dutyRule_.range(typed, frequency_.maximum);
    page_.setItemText(ids_.dutyRange, FormatText(kDutyRangeFormat, {duty_.minimum, duty_.maximum}));
    // The duty is judged against the range just computed, so an out-of-range duty is refused with
    // its message rather than replaced by the reset value.
    return CheckDuty();
}

double PulseOutputEditors::ReadFrequency()
{
    return readRounded(ids_.frequency, kFrequencyDecimals);
}

double PulseOutputEditors::ReadDuty()
{
    return readRounded(ids_.duty, kDutyDecimals);
}

double PulseOutputEditors::readRounded(int id, int decimals)
{
    // The edit is rounded and rewritten before parsing, so the returned value equals what the edit
    // now shows.
    return ParseLeadingDouble(RoundTypedEntry(page_, id, decimals));
}

void PulseOutputEditors::refuseFrequency() const
{
    ShowFieldRefusal(FormatLangString(kStringFrequencyRange, frequency_.minimum, frequency_.maximum),
                     page_.control(ids_.frequency));
}

double PulseOutputEditors::typedNumber(int id) const
{
    return ParseLeadingDouble(page_.itemText(id));
}

bool PulseOutputEditors::isNumber(int id, const QString& label) const
{
    // The label names the field in the message that Check shows at the control when the text is
    // not a real.
    return TypedNumberForm::Check(label, page_.itemText(id), TypedNumberForm::Kind::Real, page_.control(id));
}
