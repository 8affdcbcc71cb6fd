/*
 * Edits the SNMP trap profile of an alarm entry: name, version, specific trap, two hosts with
 * their communities, and an optional message. Most fields move through profile_, with small
 * adapters for the version radios, the specific-trap combo and the host address controls, and
 * Validate is profile_'s own check. The message edit is handled by message_, which inserts tag
 * tokens from the tag chooser and variable tokens from the variable combo. updateEnabledStates
 * enables the specific trap only while the first version radio is checked and the message tools
 * only while the message check is on. It runs after each fill and on each click of those controls.
 */
#include "CSNMPProfilePage.h"

#include "AlarmPageConversions.h"
#include "CDataCenter.h"
#include "CMenuEdit.h"
#include "Validation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace SnmpProfileIds;

namespace {

constexpr int kSpecificTrapCount = 20;
constexpr int kMessageLength = 512;

// The device variables a message may name: shown text, inserted name, needs a second LAN port.
struct MessageVariable {
    const char* shown;
    const char* name;
    bool secondInterface;
};
constexpr MessageVariable kVariables[] = {
    {"Device_Day", "Day", false},  {"Device_Time", "Time", false},   {"Device_IP_0", "IP_0", false},
    {"Device_IP_1", "IP_1", true}, {"Device_MAC_0", "MAC_0", false}, {"Device_MAC_1", "MAC_1", true},
};

// The radio group of the SNMP version: the field is the position of the checked radio.
struct AsVersionRadio {
    ControlType type = ControlType::Radio;
    DialogControls* page = nullptr;

    // Only one radio is checked here: value 0 checks the first radio and any other value the
    // second.
    void Fill(QWidget&, qint32 value) const { page->checkItem(value == 0 ? kRadioVersion1 : kRadioVersion2, true); }
    // Stores 0 when the first radio is checked and 1 otherwise, whatever the second radio's state.
    void Store(const QWidget&, qint32& value) const { value = page->isItemChecked(kRadioVersion1) ? 0 : 1; }
    QString Check(const QWidget&, const QString&) const { return {}; }
    QString Column(qint32 value) const { return QString::number(value); }
};

// The specific-trap combo: its position is the number less one.
struct AsSpecificTrap {
    ControlType type = ControlType::DropList;

    void Fill(QWidget& control, qint32 value) const
    {
        if (auto* combo = qobject_cast<QComboBox*>(&control))
            combo->setCurrentIndex(value >= 1 && value <= combo->count() ? value - 1 : 0);
    }
    void Store(const QWidget& control, qint32& value) const
    {
        const auto* combo = qobject_cast<const QComboBox*>(&control);
        // Without a combo, the field is set to kFirstSpecificTrap.
        value = combo ? combo->currentIndex() + 1 : SNMP_TRAP_PROFILE_SETTINGS::kFirstSpecificTrap;
    }
    QString Check(const QWidget&, const QString&) const { return {}; }
    QString Column(qint32 value) const { return QString::number(value); }
};

// A host address: shown and kept by the address control's own rule (CIPAddressCtrl.h), so a
// text of the file that is no address is never made one.
constexpr AsText kAsHostAddress{.maxBytes = kNoByteLimit, .type = ControlType::IPAddress};

} // namespace

CSNMPProfilePage::CSNMPProfilePage(ModelSource model)
    : CEntryTab(kTemplate), model_(std::move(model)),
      communityRange_(SettingsTriple(QStringLiteral("AlarmSNMP"), QStringLiteral("CommunityLength"), {8, 8, 30}))
{
    profile_.Bind(kEditName, QString(), &SNMP_TRAP_PROFILE_SETTINGS::TrapName, AsText{kNoByteLimit})
        .Bind(kRadioVersion1, QString(), &SNMP_TRAP_PROFILE_SETTINGS::Version, AsVersionRadio{ControlType::Radio, this})
        .Bind(kComboSpecificTrap, QString(), &SNMP_TRAP_PROFILE_SETTINGS::SpecificTrap, AsSpecificTrap{})
        .Bind(kIpHost1, QString(), &SNMP_TRAP_PROFILE_SETTINGS::Hostname_1, kAsHostAddress)
        .Bind(kIpHost2, QString(), &SNMP_TRAP_PROFILE_SETTINGS::Hostname_2, kAsHostAddress)
        .Bind(kEditCommunity1, QString(), &SNMP_TRAP_PROFILE_SETTINGS::Community_1, AsText{kNoByteLimit})
        .Bind(kEditCommunity2, QString(), &SNMP_TRAP_PROFILE_SETTINGS::Community_2, AsText{kNoByteLimit})
        .Bind(kCheckMessage, QString(), &SNMP_TRAP_PROFILE_SETTINGS::MessageEnable, AsCheck{})
        .Bind(kEditMessage, QString(), &SNMP_TRAP_PROFILE_SETTINGS::MessageTrap, AsTagTokens{model_});
    // Until a chooser is set, inserting tags does nothing.
    tagChooser_ = [](const ChosenTagsSink&) {};
    // Tags and variables are inserted into the message by the chooser and the variable list.
    SetShownByUser({kEditMessage});
}

bool CSNMPProfilePage::OnInitDialog()
{
    if (auto* combo = item<QComboBox>(kComboSpecificTrap)) {
        for (int number = 1; number <= kSpecificTrapCount; ++number)
            combo->addItem(QStringLiteral("%1").arg(number, 2, 10, QChar(u'0')), number);
        combo->setCurrentIndex(0);
    }
    if (auto* name = item<QLineEdit>(kEditName))
        name->setMaxLength(kTextByteLimit);
    for (const ControlId community : {kEditCommunity1, kEditCommunity2}) {
        if (auto* edit = item<QLineEdit>(community))
            edit->setMaxLength(communityRange_.maximum);
    }
    if (auto* edit = item<QPlainTextEdit>(kEditMessage)) {
        message_.Attach(edit, kMessageLength);
        if (auto* menuEdit = qobject_cast<CMenuEdit*>(edit))
            connect(menuEdit, &CMenuEdit::tagSelectRequested, this, [this] { InsertTags(); });
    }
    if (auto* variables = item<QComboBox>(kComboVariables))
        connect(variables, &QComboBox::activated, this, [this](int position) { InsertVariable(position); });
    for (const ControlId button : {kRadioVersion1, kRadioVersion2, kCheckMessage})
        onClicked(button, [this] { updateEnabledStates(); });
    onClicked(kButtonInsertTags, [this] { InsertTags(); });
    fillVariables();
    updateEnabledStates();
    return true;
}

void CSNMPProfilePage::showEvent(QShowEvent* event)
{
    CEntryTab::showEvent(event);
    fillVariables(); // the offer follows the project's LAN ports
    updateEnabledStates();
}

void CSNMPProfilePage::fillVariables()
{
    auto* combo = item<QComboBox>(kComboVariables);
    if (!combo)
        return;
    const CDataCenter* model = model_();
    bool secondInterface = false;
    // Any LAN module record with two or more interfaces enables the second-port variables. With no
    // model, or no such record, four of the six variables are offered.
    for (const LanModuleSlotRecord& record : model ? model->NetworkSettings : std::vector<LanModuleSlotRecord>{})
        secondInterface = secondInterface || record.Interfaces.size() >= 2;
    combo->clear();
    for (const MessageVariable& variable : kVariables) {
        if (!variable.secondInterface || secondInterface)
            combo->addItem(QString::fromLatin1(variable.shown), QString::fromLatin1(variable.name));
    }
    combo->setCurrentIndex(0);
}

void CSNMPProfilePage::updateEnabledStates()
{
    const bool version1 = isItemChecked(kRadioVersion1);
    enableItem(kLabelSpecificTrap, version1);
    enableItem(kComboSpecificTrap, version1);
    const bool message = isItemChecked(kCheckMessage);
    for (const ControlId id : {kButtonInsertTags, kComboVariables, kEditMessage})
        enableItem(id, message);
}

void CSNMPProfilePage::ShowEntry(const ALARM_SNMP_TRAP_ITEM_SETTINGS& entry)
{
    profile_.Fill(*this, entry.Profile);
    updateEnabledStates();
}

void CSNMPProfilePage::Gather(ALARM_SNMP_TRAP_ITEM_SETTINGS& entry) const
{
    profile_.Store(*this, entry.Profile);
}

bool CSNMPProfilePage::Validate(ValidationReport& report) const
{
    return profile_.Validate(*this, report);
}

void CSNMPProfilePage::InsertVariable(int position)
{
    const auto* combo = item<QComboBox>(kComboVariables);
    // The item data holds the name to insert, for example "Time" for Device_Time, which
    // MakeTagToken wraps as a token.
    if (combo && position >= 0 && position < combo->count())
        message_.Insert(MakeTagToken(combo->itemData(position).toString()));
}

void CSNMPProfilePage::InsertTags()
{
    // Tags are inserted only when no text is selected in the message; while text is selected, the
    // chooser is not opened.
    if (!message_.HasSelection())
        tagChooser_([this](const std::vector<TagRecord>& tags) { message_.InsertTags(tags); });
}
