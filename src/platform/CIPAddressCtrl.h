#pragma once
// Four-octet IP address field: four boxes of 0-255 separated by dots. All four empty is the blank
// state (no address); a single empty box reads as 0. A dotted address typed or pasted into it is
// held as typed, whatever the boxes held before. A number past 255 is refused with a notice at the
// box, which keeps what it held; so is anything but a digit (digits of other scripts included).
// The boxes stand in address order from left to right in a right-to-left layout too: an address
// is not text to mirror.
//
// An address text given to the control (from a project file) that is not four numbers 0-255 in
// the digits 0-9 ("192.168.١.1", "192,168,1,1") is not made into another address: the boxes stay
// empty, the control says at its first box and in its tool tip that it cannot show the text, and
// the control's text stays the given one until the user types into a box. A dotted address written
// otherwise ("192.168.001.010") shows its numbers and keeps its text the same way, without a word.

#include "TextConversion.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QLineEdit;

class CIPAddressCtrl : public QWidget {
    Q_OBJECT
public:
    // Language-pack strings: the notice of a refused number and of an address text the boxes
    // cannot show (a refused character has the digits-only fields' notice).
    static constexpr unsigned kStringOctetTooLarge = 9652;
    static constexpr unsigned kStringCannotShow = 9668;
    // What screen readers call the field until it is named, and each of its parts.
    static constexpr unsigned kStringDefaultName = 9690;
    static constexpr unsigned kStringPartName = 9691;

    explicit CIPAddressCtrl(QWidget* parent = nullptr);

    IPAddressFields GetAddress() const;
    void SetAddress(const IPAddressFields& fields);
    // The address as a dotted text (rules above); the given text while the user has not typed.
    void SetAddressText(const QString& text);
    QString AddressText() const;
    void ClearAddress();
    bool IsBlank() const;
    void SetReadOnly(bool readOnly);
    // The field's name for screen readers; each part says it and which part it is.
    void SetFieldName(const QString& name);
    // The box of one octet (0-3), for tests and focus handling.
    QLineEdit* field(int index) const;

signals:
    void addressChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fieldEdited(int index);
    void hold(const QString& text, bool shown);
    void release();
    void sayCannotShow();
    void moveOnFrom(int index);
    void spreadAddress(int index, const QString& text);

    std::array<QLineEdit*, 4> fields_{};
    // The box the control moved to by itself after a full octet, until the next key.
    int justEntered_ = -1;
    // The text given, held while it is not what the boxes read and the user has not typed.
    std::optional<QString> held_;
    bool cannotShowPending_ = false; // said once the control is shown
};

// The address as "a.b.c.d", the empty text when the control is blank; a text given and held
// (above) as it was given.
void GetIPAddressText(const CIPAddressCtrl& control, QString& text);
// Sets the address from a text: empty clears the control; a dotted address shows its numbers;
// any other text is held (above).
void SetIPAddressText(CIPAddressCtrl& control, const QString& text);
