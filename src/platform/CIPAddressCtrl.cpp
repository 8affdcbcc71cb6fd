#include "CIPAddressCtrl.h"

#include "AccessibleLineEdit.h"
#include "DigitsOnlyValidator.h"
#include "FieldNames.h"
#include "InputNotice.h"
#include "LanguagePack.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int kOctetDigits = 3;
constexpr int kOctetMaximum = 255;
constexpr int kOctetCount = 4;
constexpr const char* kSeparator = ".";
// What a box accepts: an octet's digits, or a whole dotted text arriving at once (pasted or
// dropped), which is then spread over the boxes.
constexpr const char* kBoxInput = R"([0-9]{0,3}|\s*[0-9]{0,3}(\.[0-9]{0,3}){1,3}\s*)";

QString octetText(const QString& digits)
{
    return digits.isEmpty() ? QString() : QString::number(digits.toInt());
}

// A character no box takes from the user: anything but the digits 0-9, the dot and the blanks
// around a pasted address.
bool isForeign(QChar c)
{
    return !(c >= u'0' && c <= u'9') && c != u'.' && !c.isSpace();
}

// A part's digits name a number past 255 (however many digits it has).
bool isPastOctet(const QString& digits)
{
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == u'0')
        ++zeros;
    return digits.size() - zeros > kOctetDigits || digits.toInt() > kOctetMaximum;
}

// A box's rule: an octet's digits or a dotted text (kBoxInput). A character that is not a digit
// (another script's digits included) and a number past 255 are refused with a notice at the box;
// a number is never made another one.
class OctetValidator : public QValidator {
public:
    explicit OctetValidator(QLineEdit& box)
        : QValidator(&box), box_(box), shape_(QRegularExpression::anchoredPattern(QString::fromLatin1(kBoxInput))),
          digitsAndDots_(QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[0-9.]*\s*)")))
    {}

    State validate(QString& input, int& /*pos*/) const override
    {
        // Only the user brings such a character: the control itself writes digits alone.
        if (std::any_of(input.cbegin(), input.cend(), isForeign)) {
            InputNotice::Show(box_, LoadLangString(DigitsOnlyValidator::kStringOnlyNumber));
            return Invalid;
        }
        if (digitsAndDots_.match(input).hasMatch()) {
            for (const QString& piece : input.trimmed().split(QLatin1String(kSeparator))) {
                if (isPastOctet(piece)) {
                    InputNotice::Show(box_, FormatLangString(CIPAddressCtrl::kStringOctetTooLarge, piece));
                    return Invalid;
                }
            }
        }
        return shape_.match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    QLineEdit& box_;
    QRegularExpression shape_;
    QRegularExpression digitsAndDots_;
};

} // namespace

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QWidget(parent)
{
    setLayoutDirection(Qt::LeftToRight); // the parts in address order, whatever the page's direction
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    AccessibleLineEdit::Install(); // a part is read whole ("100", not "10")
    for (int i = 0; i < kOctetCount; ++i) {
        if (i > 0)
            layout->addWidget(new QLabel(QString::fromLatin1(kSeparator), this));
        auto* box = new QLineEdit(this);
        box->setValidator(new OctetValidator(*box));
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, i] { fieldEdited(i); });
        connect(box, &QLineEdit::textChanged, this, &CIPAddressCtrl::addressChanged);
        layout->addWidget(box);
        fields_[static_cast<size_t>(i)] = box;
    }
    layout->addStretch(1);
    setFocusProxy(fields_[0]);
    SetFieldName(LoadLangString(kStringDefaultName));
}

void CIPAddressCtrl::SetFieldName(const QString& name)
{
    SetAccessibleNameIfNew(*this, name);
    for (size_t i = 0; i < fields_.size(); ++i)
        SetAccessibleNameIfNew(*fields_[i], FormatLangString(kStringPartName, name, i + 1, fields_.size()));
}

void CIPAddressCtrl::SetAddressText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        ClearAddress();
        return;
    }
    if (!IsDottedIPv4(trimmed)) {
        ClearAddress();
        hold(text, false);
        return;
    }
    SetAddress(IPAddressFieldsFromText(trimmed));
    if (AddressText() != text)
        hold(text, true);
}

QString CIPAddressCtrl::AddressText() const
{
    return held_ ? *held_ : IPAddressFieldsToText(GetAddress());
}

void CIPAddressCtrl::hold(const QString& text, bool shown)
{
    held_ = text;
    if (shown)
        return;
    setToolTip(FormatLangString(kStringCannotShow, text));
    cannotShowPending_ = true;
    if (isVisible())
        sayCannotShow();
}

void CIPAddressCtrl::release()
{
    if (held_ && !toolTip().isEmpty())
        setToolTip(QString());
    held_.reset();
    cannotShowPending_ = false;
}

void CIPAddressCtrl::sayCannotShow()
{
    if (!cannotShowPending_ || !held_)
        return;
    cannotShowPending_ = false;
    InputNotice::Show(*fields_[0], toolTip());
}

void CIPAddressCtrl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the page has placed the control, so that the notice stands below its first box.
    if (cannotShowPending_)
        QTimer::singleShot(0, this, [this] { sayCannotShow(); });
}

IPAddressFields CIPAddressCtrl::GetAddress() const
{
    IPAddressFields result;
    result.blank = IsBlank();
    for (size_t i = 0; i < fields_.size(); ++i)
        result.octets[i] = static_cast<quint8>(std::min(fields_[i]->text().toInt(), kOctetMaximum));
    return result;
}

void CIPAddressCtrl::SetAddress(const IPAddressFields& fields)
{
    release();
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(fields.blank ? QString() : QString::number(fields.octets[i]));
}

void CIPAddressCtrl::ClearAddress()
{
    SetAddress(IPAddressFields{});
}

bool CIPAddressCtrl::IsBlank() const
{
    return std::all_of(fields_.begin(), fields_.end(), [](const QLineEdit* box) { return box->text().isEmpty(); });
}

void CIPAddressCtrl::SetReadOnly(bool readOnly)
{
    for (QLineEdit* box : fields_)
        box->setReadOnly(readOnly);
}

QLineEdit* CIPAddressCtrl::field(int index) const
{
    return index >= 0 && index < kOctetCount ? fields_[static_cast<size_t>(index)] : nullptr;
}

void CIPAddressCtrl::moveOnFrom(int index)
{
    if (index + 1 >= kOctetCount)
        return;
    QLineEdit* next = fields_[static_cast<size_t>(index) + 1];
    next->setFocus();
    next->selectAll();
}

// A full box moves on to the next one. A dotted text that
// arrived at once fills the boxes from this one on, or all of them when it is a whole address.
void CIPAddressCtrl::fieldEdited(int index)
{
    release(); // the user's address from now on
    QLineEdit* box = fields_[static_cast<size_t>(index)];
    if (box->text().contains(QLatin1String(kSeparator))) {
        spreadAddress(index, box->text());
        return;
    }
    if (box->text().size() == kOctetDigits && index + 1 < kOctetCount) {
        moveOnFrom(index);
        justEntered_ = index + 1;
    }
}

void CIPAddressCtrl::spreadAddress(int index, const QString& text)
{
    const QStringList pieces = text.trimmed().split(QLatin1String(kSeparator));
    const int first = pieces.size() == kOctetCount ? 0 : index;
    const int last = std::min(first + static_cast<int>(pieces.size()), kOctetCount) - 1;
    for (int i = first; i <= last; ++i)
        fields_[static_cast<size_t>(i)]->setText(octetText(pieces[i - first]));
    QLineEdit* lastBox = fields_[static_cast<size_t>(last)];
    lastBox->setFocus();
    lastBox->end(false);
    justEntered_ = -1;
}

// A dot moves on from a box that holds digits. The dot a user types after a full octet is the one
// the control already stood for by moving on by itself: it is passed over, not taken as a move
// past the next octet. A pasted whole address replaces the box's text, wherever the caret stands.
bool CIPAddressCtrl::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(fields_.begin(), fields_.end(), watched);
    if (found == fields_.end())
        return QWidget::eventFilter(watched, event);
    const int index = static_cast<int>(found - fields_.begin());
    if (event->type() == QEvent::MouseButtonPress)
        justEntered_ = -1;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enteredByItself = justEntered_ == index;
    justEntered_ = -1;
    if (key->text() == QLatin1String(kSeparator)) {
        if (!enteredByItself && !(*found)->text().isEmpty())
            moveOnFrom(index);
        return true;
    }
    if (key->matches(QKeySequence::Paste) && QApplication::clipboard()->text().contains(QLatin1String(kSeparator)))
        (*found)->selectAll();
    return QWidget::eventFilter(watched, event);
}

void GetIPAddressText(const CIPAddressCtrl& control, QString& text)
{
    text = control.AddressText();
}

void SetIPAddressText(CIPAddressCtrl& control, const QString& text)
{
    control.SetAddressText(text);
}
