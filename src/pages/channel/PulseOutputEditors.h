#pragma once
// The pulse output editors of the digital output, digital input/output and relay pages: the pulse
// frequency within the module model's range ([section] "<APID>Frequency" or "Frequency") and the
// duty cycle within the range the frequency allows (ChannelRules::DutyCycleRange). The page wires
// the checks to its edits' focus loss (CChannelPageBase::CheckOnFocusLoss) and calls
// CheckOnApply before it reads the editors, so a value typed without leaving the edit is
// checked too.

#include "ChannelRules.h"

#include <QString>

class DialogControls;

// How the duty range follows the frequency, and the message of a duty outside it.
struct PulseDutyRule {
    ChannelRules::DutyRange (*range)(double frequency, double maximumFrequency) = &ChannelRules::DutyCycleRange;
    unsigned outOfRangeString = 864; // minimum, maximum
};

struct PulseEditorIds {
    int frequency = 0;
    int duty = 0;
    int frequencyRange = 0; // "Hz(%.2f-%.2f)"
    int dutyRange = 0;      // "%(%.1f-%.1f)"
};

class PulseOutputEditors {
public:
    static constexpr unsigned kStringFrequencyRange = 710; // minimum, maximum
    static constexpr unsigned kStringDutyRange = PulseDutyRule().outOfRangeString;
    static constexpr int kFrequencyDecimals = ChannelRules::kPulseFrequencyDecimals;
    static constexpr int kDutyDecimals = 1;
    static constexpr double kResetFrequency = 1.0;
    static constexpr double kResetDuty = 50.0;

    PulseOutputEditors(DialogControls& page, PulseEditorIds ids, QString section, PulseDutyRule dutyRule = {});

    // Reads the frequency range for the module model.
    void LoadFrequencyRange(const QString& modelKey);
    const ChannelRules::RealTriple& FrequencyRange() const { return frequency_; }
    const ChannelRules::DutyRange& DutyRange() const { return duty_; }
    void ShowFrequencyRange();
    // "1.00" and "50.0" with the duty range of 1 Hz.
    void Reset();
    void Show(double frequency, double duty);
    // The duty range of the frequency; a duty outside it becomes "50.0".
    void UpdateDutyRange(double frequency);

    // Each shows its message when the value is no number in the typed form (TypedNumberForm.h) or
    // out of range.
    bool CheckFrequency();
    bool CheckDuty();
    // Frequency, then the duty against the range of the typed frequency.
    bool CheckOnApply();
    // The edits' values with two and one decimals, rounded half away from zero on the digits
    // typed, written back into the edits.
    double ReadFrequency();
    double ReadDuty();

private:
    // The frequency's range in a box, then the keys back in the frequency field.
    void refuseFrequency() const;
    double typedNumber(int id) const;
    // The edit's text is a real in the typed form; otherwise its message is shown.
    bool isNumber(int id, const QString& label) const;
    double readRounded(int id, int decimals);

    DialogControls& page_;
    PulseEditorIds ids_;
    QString section_;
    PulseDutyRule dutyRule_;
    ChannelRules::RealTriple frequency_ = ChannelRules::kBuiltInPulseFrequency;
    ChannelRules::DutyRange duty_{ChannelRules::kSmallestDuty, ChannelRules::kLargestDuty};
};
