// Numbers typed key by key into every kind of number field: a real with decimals (the pulse
// frequency), a ranged whole number (the measurement time), a digits-only field (the digital
// filter) and a part of an IP address (the LAN page's address). A text that is not whole in the
// form the program writes ("2,5", "1.000,5", digits of another script, letters) is refused with its
// notice at the key or its message at Apply, never stored as its leading part: after Apply the
// field, the list's cell and the saved file agree.
#include "../channel/ChannelPageFixture.h"
#include "CDevCfgDIO.h"
#include "CIPAddressCtrl.h"
#include "CSettingLanDlg.h"
#include "InputNotice.h"
#include "ProjectReopen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

using namespace ChannelFixture;

namespace {

// How a row ends: what the field shows after the keys, the notice at it, the message of Apply, and
// the value the list and the saved file hold after Apply.
struct Row {
    const char* typed;
    const char* shown;
    QString notice; // at the field after Apply (its keys' or its rounding's); empty: none
    QString message; // the box of Apply; empty: none
    const char* stored;
};

QString notANumber(const char* label, const char* text)
{
    return QStringLiteral("%1: \"%2\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only in "
                          "front (such as 250).")
        .arg(QString::fromUtf8(label), QString::fromUtf8(text));
}

QString notAReal(const char* label, const char* text)
{
    return QStringLiteral("%1: \"%2\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only in "
                          "front and a \".\" before the decimals (such as -12.5).")
        .arg(QString::fromUtf8(label), QString::fromUtf8(text));
}

const QString kOnlyNumber = QStringLiteral("You can only type a number here.");

QString tooLarge(const char* part)
{
    return QStringLiteral("%1 is too large for a part of an address: each part is a number from 0 to 255.")
        .arg(QString::fromLatin1(part));
}

QString shownNotice(const QWidget& field)
{
    const InputNotice* notice = InputNotice::Of(field);
    return notice && notice->isVisible() ? notice->text() : QString();
}

// The value of the element in the saved project: the first one after the group and the item.
QString savedValue(CDataCenter& model, const QString& group, const QString& item, const QString& element)
{
    const QString text = QString::fromUtf8(SavedProjectBytes(model));
    const QRegularExpression pattern(
        QStringLiteral("<%1>.*?<%2>.*?<%3 Result=\"([^\"]*)\"").arg(group, item, element),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<no %1>").arg(element);
}

// The window made the active one, so that clicks and keys reach the field as on a desktop.
void activate(QWidget& page)
{
    QWidget* window = page.window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// A click into the field, Ctrl+A, then the text key by key into whichever widget has the focus.
void selectAllAndType(QLineEdit& field, const QString& text)
{
    QTest::mouseClick(&field, Qt::LeftButton);
    ASSERT_TRUE(field.hasFocus());
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        TypeText(*focused, QString(c));
    }
}

// One kind of number field on its page, shown afresh for each row.
class NumberField {
public:
    virtual ~NumberField() = default;
    virtual QLineEdit& Edit() = 0;
    virtual void Apply() = 0;
    virtual QStringList Messages() = 0;
    virtual QString Shown() = 0; // the field's text as the page reads it
    virtual QString Cell() = 0;
    virtual QString Saved() = 0;
};

constexpr int kChannel = 3;
constexpr int kDIOChannels = 16;
constexpr int kDIOTagLines = 9;

// A channel of the digital input/output module in a direction and mode, applied once as it is.
class DIOField : public NumberField {
public:
    DIOField(int direction, int mode, int editId, int column, const char* element)
        : editId_(editId), column_(column), element_(QString::fromLatin1(element))
    {
        EXPECT_TRUE(BuildEveryModuleProject(harness_.model()));
        harness_.Show(NodeOf(kDIO, kDIOChannels, kDIOTagLines));
        harness_.page().SelectChannels({kChannel});
        harness_.Set({{DIOPage::kComboDirection, direction}, {DIOPage::kComboMode, mode}});
        harness_.Press(DIOPage::kButtonApply);
        EXPECT_EQ(harness_.messages(), QStringList{});
        harness_.Forget();
        activate(harness_.page());
    }
    QLineEdit& Edit() override { return *harness_.page().item<QLineEdit>(editId_); }
    void Apply() override { harness_.Press(DIOPage::kButtonApply); }
    QStringList Messages() override { return harness_.messages(); }
    QString Shown() override { return harness_.page().itemText(editId_); }
    QString Cell() override
    {
        return harness_.page().item<CListCtrlEx>(DIOPage::kListChannels)->GetItemText(kChannel, column_);
    }
    QString Saved() override
    {
        return savedValue(harness_.model(), QStringLiteral("DIO"), QStringLiteral("Set_%1").arg(kChannel), element_);
    }

private:
    PageHarness<CDevCfgDIO> harness_;
    int editId_;
    int column_;
    QString element_;
};

// The last part of the LAN page's first interface address, 192.168.127.254 before the keys.
class LanAddressPart : public NumberField {
public:
    LanAddressPart()
    {
        EXPECT_FALSE(harness_.model().NetworkSettings.empty()) << "the project has a LAN module";
        LanModuleSlotRecord& record = harness_.model().NetworkSettings.front();
        record.EthernetMode = 0;
        record.Interfaces.at(0).Setting.IPConfiguration = 0;
        record.Interfaces.at(0).Setting.IpAddress = QStringLiteral("192.168.127.254");
        record.Interfaces.at(1).Setting.IpAddress = QStringLiteral("10.0.0.1");
        harness_.Show(NodeFor(1001, QStringLiteral("LAN"), record.SlotIndex));
        activate(harness_.page());
    }
    QLineEdit& Edit() override { return *control().field(3); }
    void Apply() override { harness_.Press(CSettingLanDlg::kButtonApply); }
    QStringList Messages() override { return harness_.messages(); }
    QString Shown() override { return harness_.page().itemText(CSettingLanDlg::kIpAddress); }
    QString Cell() override
    {
        // Columns: the interface, its IP configuration, its address.
        return harness_.page().item<CListCtrlEx>(CSettingLanDlg::kListInterfaces)->GetItemText(0, 2);
    }
    QString Saved() override
    {
        return savedValue(harness_.model(), QStringLiteral("Set_0"), QStringLiteral("Setting"),
                          QStringLiteral("IpAddress"));
    }

private:
    CIPAddressCtrl& control() { return *harness_.page().item<CIPAddressCtrl>(CSettingLanDlg::kIpAddress); }
    PageHarness<CSettingLanDlg> harness_;
};

struct Kind {
    const char* name;
    std::function<std::unique_ptr<NumberField>()> open;
    std::vector<Row> rows;
};

// Before the keys each DIO field holds what its channel holds: frequency 1.00, measurement 1000,
// filter 1000.
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"a real with decimals: the pulse frequency (0.10-1000.00)",
         [] {
             return std::make_unique<DIOField>(CDevCfgDIO::kDirectionDO, 1, DIOPage::kEditFrequency, 6, "Frequency");
         },
         {
             {"2,5", "2,5", {}, notAReal("Pulse frequency", "2,5"), "1.00"},
             {"7,25", "7,25", {}, notAReal("Pulse frequency", "7,25"), "1.00"},
             {"1.000,5", "1.000,5", {}, notAReal("Pulse frequency", "1.000,5"), "1.00"},
             {"1٥٠", "1٥٠", {}, notAReal("Pulse frequency", "1٥٠"), "1.00"},
             {"٥٠٠", "٥٠٠", {}, notAReal("Pulse frequency", "٥٠٠"), "1.00"},
             {"２", "２", {}, notAReal("Pulse frequency", "２"), "1.00"},
             {"2.5abc", "2.5abc", {}, notAReal("Pulse frequency", "2.5abc"), "1.00"},
             {"--2.5", "--2.5", {}, notAReal("Pulse frequency", "--2.5"), "1.00"},
             // Whole in the form: stored as shown, a third decimal rounded with the README's notice.
             {"2.5", "2.50", {}, {}, "2.50"},
             {"12.345", "12.35", QStringLiteral("12.345 is rounded to 12.35, the decimals this field keeps."), {},
              "12.35"},
         }},
        {"a ranged whole number: the measurement time (50-5000, 4 characters)",
         [] {
             return std::make_unique<DIOField>(CDevCfgDIO::kDirectionDI, 2, DIOPage::kEditMeasurement, 4,
                                               "Measurement_Time");
         },
         {
             {"2,5", "2,5", {}, notANumber("Measurement Time", "2,5"), "1000"},
             {"7,25", "7,25", {}, notANumber("Measurement Time", "7,25"), "1000"},
             {"1.000,5", "1.00", QStringLiteral("You can type at most 4 characters here."),
              notANumber("Measurement Time", "1.00"), "1000"},
             {"1٥٠", "1٥٠", {}, notANumber("Measurement Time", "1٥٠"), "1000"},
             {"٥٠٠", "٥٠٠", {}, notANumber("Measurement Time", "٥٠٠"), "1000"},
             {"２", "２", {}, notANumber("Measurement Time", "２"), "1000"},
             {"2.5abc", "2.5a", QStringLiteral("You can type at most 4 characters here."),
              notANumber("Measurement Time", "2.5a"), "1000"},
             // A leading part in range would have been stored: 100 of "100,5".
             {"100,", "100,", {}, notANumber("Measurement Time", "100,"), "1000"},
             {"250", "250", {}, {}, "250"},
         }},
        {"digits only: the digital filter (1-65535, 5 digits)",
         [] { return std::make_unique<DIOField>(CDevCfgDIO::kDirectionDI, 0, DIOPage::kEditFilter, 2, "Filter"); },
         {
             {"2,5", "25", kOnlyNumber, {}, "25"},
             {"7,25", "725", kOnlyNumber, {}, "725"},
             {"1.000,5", "10005", kOnlyNumber, {}, "10005"},
             {"1٥٠", "1", kOnlyNumber, {}, "1"},
             // Each key refused: the selected text stays.
             {"٥٠٠", "1000", kOnlyNumber, {}, "1000"},
             {"２", "1000", kOnlyNumber, {}, "1000"},
             {"2.5abc", "25", kOnlyNumber, {}, "25"},
         }},
        {"a part of an IP address: the LAN address's last part (192.168.127.254 before)",
         [] { return std::make_unique<LanAddressPart>(); },
         {
             {"2,5", "192.168.127.25", kOnlyNumber, {}, "192.168.127.25"},
             {"7,25", "192.168.127.72", tooLarge("725"), {}, "192.168.127.72"},
             {"1.000,5", "192.168.127.100", tooLarge("1005"), {}, "192.168.127.100"},
             {"1٥٠", "192.168.127.1", kOnlyNumber, {}, "192.168.127.1"},
             {"٥٠٠", "192.168.127.254", kOnlyNumber, {}, "192.168.127.254"},
             {"２", "192.168.127.254", kOnlyNumber, {}, "192.168.127.254"},
             {"2.5abc", "192.168.127.25", kOnlyNumber, {}, "192.168.127.25"},
         }},
    };
    return all;
}

void expectRows(const Kind& kind)
{
    for (const Row& row : kind.rows) {
        SCOPED_TRACE(std::string(kind.name) + ": " + row.typed);
        const std::unique_ptr<NumberField> field = kind.open();
        const QString before = field->Saved();
        selectAllAndType(field->Edit(), QString::fromUtf8(row.typed));
        field->Apply();

        EXPECT_EQ(shownNotice(field->Edit()), row.notice);
        EXPECT_EQ(field->Messages(), row.message.isEmpty() ? QStringList{} : QStringList{row.message});
        EXPECT_EQ(field->Shown(), QString::fromUtf8(row.shown));
        EXPECT_EQ(field->Cell(), QString::fromUtf8(row.stored));
        EXPECT_EQ(field->Saved(), QString::fromUtf8(row.stored));
        if (!row.message.isEmpty()) {
            EXPECT_EQ(field->Saved(), before) << "a refused text changes nothing";
        }
    }
}

TEST(TypedNumbersSweepTest, EveryKindOfNumberFieldRefusesWhatIsNotAWholeNumberOrStoresItExactly)
{
    for (const Kind& kind : kinds())
        expectRows(kind);
}

// The program's own locale set to one that writes a decimal comma or other digits, and the C
// library's where the system has it: the fields take the same form and store the same values.
TEST(TypedNumbersSweepTest, ALocaleWithADecimalCommaOrOtherDigitsChangesNothing)
{
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    const QLocale qtBefore;
    for (const char* name : {"de_DE", "ar_EG"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        const bool system = std::setlocale(LC_ALL, (std::string(name) + ".UTF-8").c_str()) != nullptr;
        if (!system)
            std::cout << "[   INFO   ] no system locale " << name << ".UTF-8: the program's own locale only\n";
        for (const Kind& kind : kinds())
            expectRows(kind);
        std::setlocale(LC_ALL, cBefore.c_str());
    }
    QLocale::setDefault(qtBefore);
}

} // namespace
