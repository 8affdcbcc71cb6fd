#pragma once
// A date or a time field of the clock page, with a numeric format ("yyyy-MM-dd", "HH:mm:ss"),
// whose typed digits are taken as typed or refused with a word:
// - a separator typed right after a section filled itself and moved on only confirms that move,
//   so "06:30:45" gives 06:30:45 (the editor below would skip the minutes);
// - a digit the field cannot take, a letter, and a text the editor would put back to its last
//   value, are named in a balloon at the field;
// - a text typed over a selection of more than one section, or of the whole field ("2031-02-28"
//   after Ctrl+A), is taken character by character as typed, whatever the field showed (an
//   unfinished text included); the section editor would refuse the first digits of it;
// - leaving the field keeps what it shows: a text that is no whole date or time stays shown, the
//   notice at the field says it is refused whole, and the page refuses it rather than sending the
//   value the field had before. Typing into it again goes on as typed; Tab leaves it at once.

#include <QDateTimeEdit>

#include <optional>

class TimeSyncPicker : public QDateTimeEdit {
    Q_OBJECT
public:
    // Balloon texts: a refused digit, and a text the field went back from.
    static constexpr unsigned kStringDigitRefused = 9878;
    static constexpr unsigned kStringWentBack = 9879;
    // The field left holding a text that is no whole value.
    static constexpr unsigned kStringRefusedWhole = 9889;

    TimeSyncPicker(const QString& displayFormat, QWidget* parent);

    QString ShownText() const;
    // The date and time the shown text stands for, read section by section ("06:3:22" is
    // 06:03:22); none when it is no whole, real date or time ("0000-03-05", "2026-02-31").
    std::optional<QDateTime> ShownValue() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab between the sections.
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Come back to, the field still shows the unfinished text it was left with.
    void focusInEvent(QFocusEvent* event) override;

private:
    // Makes the shown text the field's value when it stands for one the field can hold, so that
    // the editor moves on from it instead of putting the last value back; true then.
    bool CommitShownText();
    bool IsCommitted() const;
    // Runs a step of the editor that leaves a section; when it puts the last value back over a
    // text that stands for none, the balloon says so.
    template <class Step>
    auto LeaveSection(Step step);

    // The selection holds a separator, or the whole text: typing replaces more than one section.
    bool SelectionReplacesSections() const;
    // The separator that follows the last section of the text when that section is full.
    std::optional<QChar> SeparatorAfterFullSection(const QString& text) const;
    // Typing over a selection of several sections: the key's character goes into the text as it
    // stands, past the section editor; true when the key was taken or refused here.
    bool TypeFreely(QKeyEvent* event);
    void SetShownText(const QString& text, int cursor);
    void Refuse(const QString& typed);

    bool sectionMovedOn_ = false; // the last digit filled a section and moved to the next one
    bool typingFreely_ = false;   // a text typed over several sections, or left, is not yet a whole value
};
