/*
 * Implements the conversions' control access and checks. Fill and Store go through combo boxes,
 * check buttons or the control's text, and each Check returns one message line ending in "\r\n",
 * or empty when the value passes. The readers never fail: an unreadable number stores 0 and a
 * missing selection stores -1, so Store relies on Check having passed first. The free helpers
 * forward to ServiceDefaults and the widget text functions.
 */
#include "PageConversions.h"

#include "DialogControls.h"
#include "LanguagePack.h"
#include "SecretField.h"
#include "ServiceDefaultsReader.h"
#include "TextFormat.h"
#include "TypedNumberForm.h"
#include "Validation.h"

#include <QHostAddress>

QStringList OptionList(const QString& section, const QString& key)
{
    return ServiceDefaults::ReadList(section, key);
}

SettingTriple SettingsTriple(const QString& section, const QString& key, const SettingTriple& builtIn)
{
    return ServiceDefaults::ReadTriple(section, key, builtIn);
}

QString ControlText(const QWidget& control)
{
    return WidgetText(&control);
}

void SetControlText(QWidget& control, const QString& text)
{
    SetWidgetText(&control, text);
}

// ---- AsIndex ----

void AsIndex::fillIndex(QWidget& control, int index) const
{
    auto* combo = qobject_cast<QComboBox*>(&control);
    if (!combo)
        return;
    // The items are replaced only when the count differs, so refilling the same list keeps the
    // combo's existing items.
    if (combo->count() != options.size()) {
        combo->clear();
        combo->addItems(options);
    }
    // An index outside 0..count-1 becomes -1, which shows no selection and makes Check refuse the
    // field; for example, index 5 on a three-item list gives -1.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int AsIndex::currentIndex(const QWidget& control)
{
    const auto* combo = qobject_cast<const QComboBox*>(&control);
    // A control that is not a combo box reads as -1, so Check refuses it.
    return combo ? combo->currentIndex() : -1;
}

QString AsIndex::Check(const QWidget& control, const QString& label) const
{
    return currentIndex(control) < 0 ? FormatInvalidItemLine(label) : QString();
}

// ---- AsNumber ----

namespace {

// The whole text as a number in the typed form; nullopt for anything else (blanks around it are
// allowed).
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Both tests must pass: toLongLong on the trimmed text, and the typed-form test on the text as
    // given. If either fails the result is nullopt, and Store then reads 0.
    return ok && TypedNumberForm::IsInForm(text, TypedNumberForm::Kind::Whole) ? std::optional<qint64>(value)
                                                                                 : std::nullopt;
}

} // namespace

qint64 AsNumber::number(const QWidget& control)
{
    return wholeNumber(ControlText(control)).value_or(0);
}

QString AsNumber::Check(const QWidget& control, const QString& label) const
{
    const std::optional<qint64> value = wholeNumber(ControlText(control));
    // With range {25, 1, 65535}, "70000" parses but fails the range here. An empty label makes the
    // check return empty whatever the text is.
    if ((value && *value >= range.minimum && *value <= range.maximum) || label.isEmpty())
        return {};
    // An empty edit is reported as missing only when required; otherwise it falls through to the
    // form and range lines.
    if (required && ControlText(control).trimmed().isEmpty())
        return FormatNoEntryLine(label);
    // A text not in whole-number form, such as "12a", gets its form line in place of the range
    // line.
    if (const QString refusal = TypedNumberForm::Refusal(label, ControlText(control), TypedNumberForm::Kind::Whole);
        !refusal.isEmpty())
        return refusal + QStringLiteral("\r\n");
    // Signed: a range may start below zero (a whole number of any sign).
    return FormatLangString(messageId, label, range.minimum, range.maximum) + QStringLiteral("\r\n");
}

// ---- AsText ----

QString AsText::Check(const QWidget& control, const QString& label) const
{
    const QString text = ControlText(control);
    // A required empty field is reported before the label is tested, so it is refused even with an
    // empty label.
    if (required && text.trimmed().isEmpty())
        return FormatNoEntryLine(label);
    if (FitsByteLength(text, maxBytes) || label.isEmpty())
        return {};
    return FormatLangString(tooLongId, label, quint32(maxBytes)) + QStringLiteral("\r\n");
}

// ---- AsSecret ----

QString AsSecret::Check(const QWidget& control, const QString& label) const
{
    const QString line = AsText::Check(control, label);
    // The secret-character test runs only once the text check passed, so at most one line comes
    // back.
    return line.isEmpty() ? SecretCharacterLine(ControlText(control), label) : line;
}

// ---- AsIPv4 ----

QString AsIPv4::Check(const QWidget& control, const QString& label) const
{
    const QString text = ControlText(control).trimmed();
    const QHostAddress address(text);
    const bool dotted = text.count(u'.') == 3;
    if (dotted && address.protocol() == QAbstractSocket::IPv4Protocol)
        return {};
    // An empty text is a missing entry; any other refused text is an invalid item.
    return text.isEmpty() ? FormatNoEntryLine(label) : FormatInvalidItemLine(label);
}

// ---- AsCheck ----

void AsCheck::setChecked(QWidget& control, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->setChecked(checked);
}

bool AsCheck::isChecked(const QWidget& control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    // False for a control that is not a button.
    return button && button->isChecked();
}

// ---- AsHex ----

quint32 AsHex::number(const QWidget& control)
{
    bool ok = false;
    // A failed parse, including a value too large for quint32, stores 0.
    const quint32 value = ControlText(control).trimmed().toUInt(&ok, 16);
    return ok ? value : 0;
}

QString AsHex::Check(const QWidget& control, const QString& label) const
{
    const QString text = ControlText(control).trimmed();
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    // Emptiness is tested before the parse result, so an empty edit gets the missing-entry line
    // and not invalid-item.
    if (text.isEmpty())
        return FormatNoEntryLine(label);
    // With maximum 0xFFFF, "1FFFF" parses to 131071, which is above 65535 and so refused.
    return ok && value <= maximum ? QString() : FormatInvalidItemLine(label);
}

// ---- AsConfirmationOf ----

QString AsConfirmationOf::Check(const QWidget& control, const QString&) const
{
    // Without a page there is nothing to compare, so it passes; otherwise the comparison is exact
    // on the untrimmed text.
    if (!page || page->itemText(confirmedEdit) == ControlText(control))
        return {};
    return LoadLangString(kStringConfirmationDiffers) + QStringLiteral("\r\n");
}

// ---- AsItemData ----

void AsItemData::fillData(QWidget& control, int value) const
{
    auto* combo = qobject_cast<QComboBox*>(&control);
    if (!combo)
        return;
    // The items are rebuilt only when the count differs, as in AsIndex.
    if (combo->count() != items.size()) {
        combo->clear();
        for (const auto& [text, number] : items)
            combo->addItem(text, number);
    }
    // findData gives -1 for a number no item carries, leaving no selection, which Check then
    // refuses.
    combo->setCurrentIndex(combo->findData(value));
}

int AsItemData::currentData(const QWidget& control)
{
    const auto* combo = qobject_cast<const QComboBox*>(&control);
    // -1 when nothing is selected or the control is not a combo box.
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1;
}

QString AsItemData::Check(const QWidget& control, const QString& label) const
{
    const auto* combo = qobject_cast<const QComboBox*>(&control);
    return combo && combo->currentIndex() >= 0 ? QString() : FormatInvalidItemLine(label);
}

QString AsItemData::textOf(int value) const
{
    // The first item carrying the number wins; a number no item carries gives an empty column.
    for (const auto& [text, number] : items) {
        if (number == value)
            return text;
    }
    return {};
}

QString RangeTextOf(const SettingTriple& triple, const char* format)
{
    // Triple limits 1 and 247 with the default format give "(1-247)".
    return QString::fromLatin1(format).arg(triple.minimum).arg(triple.maximum);
}
