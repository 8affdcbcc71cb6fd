// Numbers typed key by key into every kind of number field: a real with decimals (the pulse
// frequency), a ranged whole number (the measurement time), a digits-only field (the digital
// filter) and a part of an IP address (the LAN page's address). A text that is not whole in the
// form the program writes ("2,5", "1.000,5", digits of another script, letters) is refused with its
// notice at the key or its message at Apply, never stored as its leading part: after Apply the
// field, the list's cell and the saved file agree.
#include "../channel/ChannelPageFixture.h"
#include "CDNP3OneMasterDlg.h"
#include "CDevCfgAI.h"
#include "CDevCfgAO.h"
#include "CDevCfgDIO.h"
#include "CDevCfgHAI.h"
#include "CDevCfgHART.h"
#include "CIPAddressCtrl.h"
#include "CSettingLanDlg.h"
#include "CAlarmEmail.h"
#include "InputNotice.h"
#include "ProjectReopen.h"
#include "SlotKeyedLookup.h"
#include "TypeIds.h"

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
#include <limits>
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
    const char* saved = nullptr; // the file's text where it is written otherwise than the list shows it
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

// A line of a box that lists every bad field.
QString line(const QString& text)
{
    return text + QStringLiteral("\r\n");
}

QString notGiven(const char* label)
{
    return line(QStringLiteral("No entry in \"%1\": this field needs a value.").arg(QString::fromUtf8(label)));
}

QString outOfRange(const char* label, const char* minimum, const char* maximum)
{
    return line(QStringLiteral("%1: the value must be between %2 and %3.")
                    .arg(QString::fromUtf8(label), QString::fromLatin1(minimum), QString::fromLatin1(maximum)));
}

QString outOfRealRange(const char* label, const char* minimum, const char* maximum)
{
    return QStringLiteral("%1 must be between %2 and %3, with at most 3 decimals.")
        .arg(QString::fromUtf8(label), QString::fromLatin1(minimum), QString::fromLatin1(maximum));
}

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

// The value of the element in the saved project: the first one after the elements named before
// it, in their order.
QString savedValue(CDataCenter& model, const QStringList& within, const QString& element)
{
    const QString text = QString::fromUtf8(SavedProjectBytes(model));
    QString pattern;
    for (const QString& name : within)
        pattern += QStringLiteral("<%1[ >].*?").arg(name);
    const QRegularExpressionMatch match =
        QRegularExpression(pattern + QStringLiteral("<%1 Result=\"([^\"]*)\"").arg(element),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(text);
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
    if (text.isEmpty())
        QTest::keyClick(&field, Qt::Key_Backspace); // the field cleared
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
// Where the stored value is seen again when the field has no column in a list.
constexpr int kNoColumn = -1;

// A channel page's module and the ids every channel page has.
struct ChannelPlace {
    PlacedModule module;
    int channels;
    int tagLines;
    int list;
    int apply;
    const char* group; // the module's element in the project file
};

const ChannelPlace kDIOPlace{kDIO, kDIOChannels, kDIOTagLines, DIOPage::kListChannels, DIOPage::kButtonApply, "DIO"};
const ChannelPlace kAIPlace{kAI, 8, 5, AIPage::kListChannels, AIPage::kButtonApply, "AI"};
const ChannelPlace kAOPlace{kAO, 4, 4, AOPage::kListChannels, AOPage::kButtonApply, "AO"};
const ChannelPlace kHAIPlace{kHSAI, 4, 5, HAIPage::kListChannels, HAIPage::kButtonApply, "HighSpeedAI"};
const ChannelPlace kHARTPlace{kHART, 8, 5, HARTPage::kListChannels, HARTPage::kButtonApply, "HART"};

// A channel of a module with its editors chosen (direction, mode, range), applied once as it is.
// Without a column, the value is seen again in the field of the page shown afresh.
template <class Page>
class ChannelField : public NumberField {
public:
    ChannelField(const ChannelPlace& place, std::vector<ControlInput> chosen, int editId, int column,
                 const char* element)
        : place_(place), editId_(editId), column_(column), element_(QString::fromLatin1(element))
    {
        EXPECT_TRUE(BuildEveryModuleProject(harness_.model()));
        showChannel();
        for (const ControlInput& input : chosen)
            SetControl(harness_.page(), input);
        harness_.Press(place_.apply);
        EXPECT_EQ(harness_.messages(), QStringList{});
        harness_.Forget();
        activate(harness_.page());
    }
    QLineEdit& Edit() override { return *harness_.page().template item<QLineEdit>(editId_); }
    void Apply() override { harness_.Press(place_.apply); }
    QStringList Messages() override { return harness_.messages(); }
    QString Shown() override { return harness_.page().itemText(editId_); }
    QString Cell() override
    {
        if (column_ != kNoColumn)
            return harness_.page().template item<CListCtrlEx>(place_.list)->GetItemText(kChannel, column_);
        showChannel();
        return Shown();
    }
    QString Saved() override
    {
        return savedValue(harness_.model(), {QString::fromLatin1(place_.group), QStringLiteral("Set_%1").arg(kChannel)},
                          element_);
    }

private:
    void showChannel()
    {
        harness_.Show(NodeOf(place_.module, place_.channels, place_.tagLines));
        harness_.page().SelectChannels({kChannel});
    }

    PageHarness<Page> harness_;
    ChannelPlace place_;
    int editId_;
    int column_;
    QString element_;
};

std::unique_ptr<NumberField> dioField(int direction, int mode, int editId, int column, const char* element)
{
    return std::make_unique<ChannelField<CDevCfgDIO>>(
        kDIOPlace, std::vector<ControlInput>{{DIOPage::kComboDirection, direction}, {DIOPage::kComboMode, mode}},
        editId, column, element);
}

// A field of a settings page with Apply, or of a list page's first entry with Modify; the value
// is seen again in the list's column, or without one in the field of the page shown afresh.
template <class Page>
class SettingsField : public NumberField {
public:
    struct Place {
        TreeNodeInfo node;
        int apply;
        int list; // 0: none
        int column;
        const char* group; // the element the value's element is found in
        std::function<void(CDataCenter&)> prepare = nullptr; // the model before the page is shown
    };

    SettingsField(Place place, int editId, const char* element)
        : place_(std::move(place)), editId_(editId), element_(QString::fromLatin1(element))
    {
        if (place_.prepare)
            place_.prepare(harness_.model());
        harness_.Show(place_.node);
        activate(harness_.page());
    }
    QLineEdit& Edit() override { return *harness_.page().template item<QLineEdit>(editId_); }
    void Apply() override { harness_.Press(place_.apply); }
    QStringList Messages() override { return harness_.messages(); }
    QString Shown() override { return harness_.page().itemText(editId_); }
    QString Cell() override
    {
        if (place_.list != 0)
            return harness_.page().template item<CListCtrlEx>(place_.list)->GetItemText(0, place_.column);
        harness_.Show(place_.node);
        return Shown();
    }
    QString Saved() override
    {
        return savedValue(harness_.model(), {QString::fromLatin1(place_.group)}, element_);
    }
private:
    PageHarness<Page> harness_;
    Place place_;
    int editId_;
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
        return savedValue(harness_.model(), {QStringLiteral("Set_0"), QStringLiteral("Setting")},
                          QStringLiteral("IpAddress"));
    }

private:
    CIPAddressCtrl& control() { return *harness_.page().item<CIPAddressCtrl>(CSettingLanDlg::kIpAddress); }
    PageHarness<CSettingLanDlg> harness_;
};

constexpr int kBurnOutRangeItem = 2; // "4-20mA Burn-out", code 4
constexpr int kMilliampereItem = 0; // 4-20mA

void withDnp3Outstation(CDataCenter& model)
{
    model.GetDnp3Outstation().LocalAddr = 4;
    model.GetDnp3Outstation().LocalPort = 20000;
}

// One e-mail alarm whose every field is good, sent through a server on port 25.
void withOneMailAlarm(CDataCenter& model)
{
    ALARM_MAIL_ITEM_SETTINGS entry;
    entry.Name = QStringLiteral("Mail");
    entry.Subject = QStringLiteral("Alarm");
    entry.To = QStringLiteral("a@b.com");
    entry.ContactName = QStringLiteral("Ann");
    entry.From = QStringLiteral("rtu@plant.org");
    ALARM_MAIL_SETTINGS& mail = model.AlarmMail;
    mail.ServerType = 1;
    mail.MailServer = QStringLiteral("mail.plant.example");
    mail.Port = 25;
    mail.Username = QStringLiteral("rtu");
    mail.Password = QStringLiteral("Secret");
    mail.Entries = {entry};
}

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
             return dioField(CDevCfgDIO::kDirectionDO, 1, DIOPage::kEditFrequency, 6, "Frequency");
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
             return dioField(CDevCfgDIO::kDirectionDI, 2, DIOPage::kEditMeasurement, 4,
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
         [] { return dioField(CDevCfgDIO::kDirectionDI, 0, DIOPage::kEditFilter, 2, "Filter"); },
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
        {"a real of the analog input page: the burn-out value (0.000-4.000)",
         [] {
             return std::make_unique<ChannelField<CDevCfgAI>>(
                 kAIPlace, std::vector<ControlInput>{{AIPage::kComboRange, kBurnOutRangeItem}}, AIPage::kEditBurnOut,
                 2, "BurnOutValue");
         },
         {
             {"2,5", "2,5", {}, notAReal("Burn-out value", "2,5"), "4.000", "4"},
             {"7,5", "7,5", {}, notAReal("Burn-out value", "7,5"), "4.000", "4"},
             {"+3", "+3", {}, notAReal("Burn-out value", "+3"), "4.000", "4"},
             {"1e0", "1e0", {}, notAReal("Burn-out value", "1e0"), "4.000", "4"},
             {"0x1", "0x1", {}, notAReal("Burn-out value", "0x1"), "4.000", "4"},
             {"٣", "٣", {}, notAReal("Burn-out value", "٣"), "4.000", "4"},
             {"", "", {}, QStringLiteral("Please enter the burn-out value."), "4.000", "4"},
             {"  ", "  ", {}, QStringLiteral("Please enter the burn-out value."), "4.000", "4"},
             // In the form: only the range or the decimals are wrong.
             {"-0.001", "-0.001", {}, outOfRealRange("Burn-out value", "0.000", "4.000"), "4.000", "4"},
             {"4.001", "4.001", {}, outOfRealRange("Burn-out value", "0.000", "4.000"), "4.000", "4"},
             {"2.0005", "2.0005", {}, outOfRealRange("Burn-out value", "0.000", "4.000"), "4.000", "4"},
             {"-0", "-0", {}, {}, "0.000", "0"},
             {" 3", " 3", {}, {}, "3.000", "3"},
             {"2.5", "2.5", {}, {}, "2.500", "2.5"},
             {"0", "0", {}, {}, "0.000", "0"},
             {"4", "4", {}, {}, "4.000", "4"},
         }},
        {"a real of the analog output page: the initial value of 4-20mA (4.000-20.000)",
         [] {
             return std::make_unique<ChannelField<CDevCfgAO>>(
                 kAOPlace, std::vector<ControlInput>{{AOPage::kComboRange, kMilliampereItem}, {AOPage::kComboMode, 0}},
                 AOPage::kEditValue, 3, "InitialValue");
         },
         {
             {"2,5", "2,5", {}, line(notAReal("Initial value", "2,5")), "4.000"},
             {"7,5", "7,5", {}, line(notAReal("Initial value", "7,5")), "4.000"},
             {"+5", "+5", {}, line(notAReal("Initial value", "+5")), "4.000"},
             {"1e1", "1e1", {}, line(notAReal("Initial value", "1e1")), "4.000"},
             {"0x10", "0x10", {}, line(notAReal("Initial value", "0x10")), "4.000"},
             {"١٠", "١٠", {}, line(notAReal("Initial value", "١٠")), "4.000"},
             {"", "", {}, line(outOfRealRange("Initial value", "4.000", "20.000")), "4.000"},
             {"-0", "-0", {}, line(outOfRealRange("Initial value", "4.000", "20.000")), "4.000"},
             {"3.999", "3.999", {}, line(outOfRealRange("Initial value", "4.000", "20.000")), "4.000"},
             {"20.001", "20.001", {}, line(outOfRealRange("Initial value", "4.000", "20.000")), "4.000"},
             {"7.5", "7.5", {}, {}, "7.500"},
             {" 5 ", " 5 ", {}, {}, "5.000"},
             {"20", "20", {}, {}, "20.000"},
             {"12.125", "12.125", {}, {}, "12.125"},
         }},
        {"whole numbers of the high-speed analog input page: the post record",
         [] {
             return std::make_unique<ChannelField<CDevCfgHAI>>(kHAIPlace, std::vector<ControlInput>{},
                                                               HAIPage::kEditPost, kNoColumn, "BackInterval");
         },
         {
             {"2,5", "2,5", {}, notANumber("Post record", "2,5"), "3"},
             {"+5", "+5", {}, notANumber("Post record", "+5"), "3"},
             {"٣", "٣", {}, notANumber("Post record", "٣"), "3"},
             {"", "", {}, notGiven("Post record"), "3"},
             {" 1", " 1", {}, {}, "1"},
             {"-0", "-0", {}, {}, "0"},
         }},
        {"a whole number of the HART page: the number of retries (0-5)",
         [] {
             return std::make_unique<ChannelField<CDevCfgHART>>(kHARTPlace, std::vector<ControlInput>{},
                                                                HARTPage::kEditRetries, kNoColumn, "NumRetry");
         },
         {
             {"2,5", "2,5", {}, notANumber("Number of retries", "2,5"), "2"},
             {"+5", "+5", {}, notANumber("Number of retries", "+5"), "2"},
             {"1e0", "1e0", {}, notANumber("Number of retries", "1e0"), "2"},
             {"0x1", "0x1", {}, notANumber("Number of retries", "0x1"), "2"},
             {"٣", "٣", {}, notANumber("Number of retries", "٣"), "2"},
             {"6", "6", {}, outOfRange("Number of retries", "0", "5"), "2"},
             {" 3", " 3", {}, {}, "3"},
             {"-0", "-0", {}, {}, "0"},
             {"5", "5", {}, {}, "5"},
         }},
        {"a whole number of the DNP3 master page: the local port (0-65519)",
         [] {
             return std::make_unique<SettingsField<CDNP3OneMasterDlg>>(
                 SettingsField<CDNP3OneMasterDlg>::Place{NodeFor(ServiceId::Dnp3Outstation, QStringLiteral("DNP3")),
                                                         Dnp3MasterPage::kButtonApply, 0, 0, "DNP3_Outstation",
                                                         withDnp3Outstation},
                 Dnp3MasterPage::kEditLocalPort, "LocalPort");
         },
         {
             {"2,5", "2,5", {}, line(notANumber("Local port", "2,5")), "20000"},
             {"+5", "+5", {}, line(notANumber("Local port", "+5")), "20000"},
             {"0x10", "0x10", {}, line(notANumber("Local port", "0x10")), "20000"},
             {"٣", "٣", {}, line(notANumber("Local port", "٣")), "20000"},
             {"", "", {}, notGiven("Local port"), "20000"},
             {"  ", "  ", {}, notGiven("Local port"), "20000"},
             {"65520", "65520", {}, outOfRange("Local port", "0", "65519"), "20000"},
             {" 7", " 7", {}, {}, "7"},
             {"-0", "-0", {}, {}, "0"},
             {"65519", "65519", {}, {}, "65519"},
         }},
        {"a whole number of the DNP3 master page: the local address (0-65519)",
         [] {
             return std::make_unique<SettingsField<CDNP3OneMasterDlg>>(
                 SettingsField<CDNP3OneMasterDlg>::Place{NodeFor(ServiceId::Dnp3Outstation, QStringLiteral("DNP3")),
                                                         Dnp3MasterPage::kButtonApply, 0, 0, "DNP3_Outstation",
                                                         withDnp3Outstation},
                 Dnp3MasterPage::kEditLocalAddr, "LocalAddr");
         },
         {
             {"2,5", "2,5", {}, line(notANumber("Local address", "2,5")), "4"},
             {"", "", {}, notGiven("Local address"), "4"},
             {" 7", " 7", {}, {}, "7"},
             {"-0", "-0", {}, {}, "0"},
         }},
        {"a whole number of the e-mail alarm page: the mail server's port (1-65535)",
         [] {
             return std::make_unique<SettingsField<CAlarmEmail>>(
                 SettingsField<CAlarmEmail>::Place{NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail")),
                                                   AlarmEmailIds::kButtonModify, 0, 0, "Email", withOneMailAlarm},
                 AlarmEmailIds::kEditPort, "Port");
         },
         {
             {"2,5", "2,5", {}, line(notANumber("Port", "2,5")), "25"},
             {"+5", "+5", {}, line(notANumber("Port", "+5")), "25"},
             {"٣", "٣", {}, line(notANumber("Port", "٣")), "25"},
             {"", "", {}, outOfRange("Port", "1", "65535"), "25"},
             {"-0", "-0", {}, outOfRange("Port", "1", "65535"), "25"},
             {" 7", " 7", {}, {}, "7"},
             {"65535", "65535", {}, {}, "65535"},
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
        EXPECT_EQ(field->Saved(), QString::fromUtf8(row.saved ? row.saved : row.stored));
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

// A value past every 32-bit real is taken as the largest one when a file is opened; the analog
// output's list and its saved file then show it as the open's notice names it, not in 39 digits.
TEST(TypedNumbersSweepTest, TheLargestRealIsShownAndWrittenAsTheNoticeNamesIt)
{
    PageHarness<CDevCfgAO> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    AOSetting* record = FindRecordBySlot(harness.model().AOSettings, kAO.slot);
    ASSERT_NE(record, nullptr);
    AOSettingBlock& setting = record->Channels.at(kChannel).Setting;
    setting.Mode = 0;
    setting.InitialValue = -std::numeric_limits<float>::max();
    setting.Amplitude = std::numeric_limits<float>::max();
    harness.Show(NodeOf(kAOPlace.module, kAOPlace.channels, kAOPlace.tagLines));
    harness.page().SelectChannels({kChannel});

    EXPECT_EQ(harness.page().itemText(AOPage::kEditValue), "-3.4028235e+38");
    EXPECT_EQ(harness.page().item<CListCtrlEx>(AOPage::kListChannels)->GetItemText(kChannel, 3), "-3.4028235e+38");
    const QStringList item{QStringLiteral("AO"), QStringLiteral("Set_%1").arg(kChannel)};
    EXPECT_EQ(savedValue(harness.model(), item, QStringLiteral("InitialValue")), "-3.4028235e+38");
    EXPECT_EQ(savedValue(harness.model(), item, QStringLiteral("Amplitude")), "3.4028235e+38");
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
