#include "CDataCenter.h"
#include "CDeviceConnection.h"
#include "CToolBaseDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FoundDeviceRecord.h"
#include "IniFile.h"
#include "Kesu.h"
#include "LanguagePack.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedMessageBoxService.h"
#include "ToolTestData.h"

#include "DeviceSimulator.h"
#include "FileBytes.h"
#include "NoticeableDelays.h"
#include "SimSearchResponder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace std::chrono_literals;

InterfaceRecord interfaceRecord(std::uint32_t index, const char* address)
{
    InterfaceRecord record{};
    record.index = index;
    std::strncpy(record.address, address, sizeof record.address - 1);
    std::strncpy(reinterpret_cast<char*>(record.description), "test interface", 20);
    return record;
}

QString historyValue(const char* key)
{
    return GetPrivateProfileString(QStringLiteral("DeviceHistory"), QString::fromLatin1(key), QStringLiteral("<none>"),
                                   GetDeviceHistoryPath());
}

QString profileInterface()
{
    return GetPrivateProfileString(QStringLiteral("General"), QStringLiteral("NetworkInterface"), QString(),
                                   GetProfilePath());
}

// The controller on this PC, answering for itself.
const pelsim::SimSearchAnswer kControllerAnswer{"127.0.0.1", {0, 0x11, 0x22, 0x33, 0x44, 0x55}, "", {}, false};

class DeviceSearchTest : public testing::Test {
protected:
    DeviceSearchTest() : installed_(boxes_)
    {
        QFile::remove(GetDeviceHistoryPath());
        QFile::remove(GetProfilePath());
        interfaces_ = {interfaceRecord(4, "127.0.0.1")};
        previous_ =
            SetKesuEnvironment(Environment(std::make_pair(QHostAddress(QHostAddress::LocalHost), responder_.port())));
        box_.setEditable(true);
        connection_ = std::make_unique<CDeviceConnection>(&box_, model_, &log_);
    }
    ~DeviceSearchTest() override { SetKesuEnvironment(previous_); }

    // The test's interfaces and list result; requests go to target (none: the chosen interface's
    // broadcast address, which the test's loopback interfaces have not).
    KesuEnvironment Environment(std::optional<std::pair<QHostAddress, std::uint16_t>> target)
    {
        KesuEnvironment environment;
        environment.listInterfaces = [this](std::vector<InterfaceRecord>& out) {
            out = interfaces_;
            return listResult_;
        };
        environment.searchTarget = target;
        environment.wait = kSearchWait;
        return environment;
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (int i = 0; i < box_.count(); ++i)
            texts.append(box_.itemText(i));
        return texts;
    }

    pelsim::SimSearchResponder responder_;
    std::vector<InterfaceRecord> interfaces_;
    int listResult_ = 0;
    KesuEnvironment previous_;
    QComboBox box_;
    CDataCenter model_;
    RecordingLogSink log_;
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    std::unique_ptr<CDeviceConnection> connection_;
};

TEST_F(DeviceSearchTest, FoundDevicesFillTheBoxAndTheHistory)
{
    responder_.SetAnswers({{"127.0.0.1", {0, 0x11, 0x22, 0x33, 0x44, 0x55}, "", {}, false},
                           {"10.9.9.9", {1, 1, 1, 1, 1, 1}, "127.0.0.3", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}, true}});
    box_.setEditText(QStringLiteral("typed"));
    connection_->SearchDevices();
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("127.0.0.1 (00-11-22-33-44-55)"),
                                       QStringLiteral("127.0.0.3 (AA-BB-CC-DD-EE-FF)")}));
    EXPECT_EQ(box_.currentIndex(), 0);
    EXPECT_EQ(connection_->foundDevices()[1].ip, QByteArray("127.0.0.3"));
    EXPECT_EQ(historyValue("Count"), QStringLiteral("2"));
    EXPECT_EQ(historyValue("Default"), QStringLiteral("0"));
    EXPECT_EQ(historyValue("Device_1"), QStringLiteral("127.0.0.3 (AA-BB-CC-DD-EE-FF)"));
    EXPECT_EQ(log_.lines(), QStringList{LoadLangString(530)});
    EXPECT_TRUE(boxes_.boxes().isEmpty());
    EXPECT_EQ(profileInterface(), QStringLiteral("127.0.0.1"));
}

TEST_F(DeviceSearchTest, NothingFoundKeepsTheTypedTextAndWritesAnEmptyHistory)
{
    responder_.SetAnswers({});
    box_.setEditText(QStringLiteral("192.168.1.5"));
    connection_->SearchDevices();
    EXPECT_EQ(box_.count(), 0);
    EXPECT_EQ(box_.currentText(), QStringLiteral("192.168.1.5"));
    EXPECT_EQ(historyValue("Count"), QStringLiteral("0"));
    EXPECT_EQ(responder_.RequestsSeen(), 1);
}

TEST_F(DeviceSearchTest, AFailedSearchKeepsTheHistoryAndTheBox)
{
    // No target of its own: the search needs the interface it cannot list.
    SetKesuEnvironment(Environment(std::nullopt));
    SaveDeviceHistory({QStringLiteral("127.0.0.1 (00-11-22-33-44-55)")}, 0);
    connection_->FillDeviceAddressBox(LoadDeviceHistory());
    const struct {
        const char* label;
        int listResult;
        bool noInterface;
    } cases[] = {{"interface list fails", 0x8050, false}, {"no interface at all", 0, true}};
    for (const auto& c : cases) {
        boxes_.Clear();
        listResult_ = c.listResult;
        if (c.noInterface)
            interfaces_.clear();
        connection_->SearchDevices();
        QString expected;
        GetReturnCodeText(expected, c.listResult != 0 ? c.listResult : 1,
                          QStringLiteral("List network interface failed."));
        EXPECT_EQ(boxes_.texts(), QStringList{expected}) << c.label;
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("127.0.0.1 (00-11-22-33-44-55)")}) << c.label;
        EXPECT_EQ(historyValue("Count"), QStringLiteral("1")) << c.label;
        EXPECT_EQ(historyValue("Device_0"), QStringLiteral("127.0.0.1 (00-11-22-33-44-55)")) << c.label;
    }
    EXPECT_EQ(responder_.RequestsSeen(), 0);
}

// A PC whose only interface is loopback (a network namespace) lists none, yet its search target
// is 127.0.0.1: the search goes there all the same.
TEST_F(DeviceSearchTest, ALoopbackTargetIsSearchedWithoutAnInterface)
{
    responder_.SetAnswers({kControllerAnswer});
    const struct {
        const char* label;
        int listResult;
    } cases[] = {{"no interface listed", 0}, {"the interface list fails", 0x8050}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        interfaces_.clear();
        listResult_ = c.listResult;
        const int requestsBefore = responder_.RequestsSeen();
        box_.clear();
        connection_->SearchDevices();
        EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join(u'\n').toStdString();
        EXPECT_EQ(responder_.RequestsSeen(), requestsBefore + 1);
        EXPECT_EQ(responder_.LastRequestSource(), "127.0.0.1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("127.0.0.1 (00-11-22-33-44-55)")});
        EXPECT_EQ(box_.currentText(), QStringLiteral("127.0.0.1 (00-11-22-33-44-55)"));
        EXPECT_EQ(historyValue("Device_0"), QStringLiteral("127.0.0.1 (00-11-22-33-44-55)"));
    }
}

// Any host may answer a search. An answer whose address is no dotted IPv4 address never reaches
// the address box, and the history the search saves offers the next dialog every good device.
TEST_F(DeviceSearchTest, AnOddAnswerIsPassedOverAndTheNextDialogOffersTheGoodDevices)
{
    const pelsim::SimSearchAnswer first{"127.0.0.11", {0, 1, 2, 3, 4, 0x11}, "", {}, false};
    const pelsim::SimSearchAnswer second{"127.0.0.12", {0, 1, 2, 3, 4, 0x12}, "", {}, false};
    // Reached through its second interface: what its first one says does not matter.
    const pelsim::SimSearchAnswer third{"not used\n", {}, "127.0.0.13", {0, 1, 2, 3, 4, 0x13}, true};
    const QStringList good = {QStringLiteral("127.0.0.11 (00-01-02-03-04-11)"),
                              QStringLiteral("127.0.0.12 (00-01-02-03-04-12)"),
                              QStringLiteral("127.0.0.13 (00-01-02-03-04-13)")};
    const struct {
        const char* label;
        pelsim::SimSearchAnswer odd;
    } cases[] = {
        {"a line break", {"127.0.0.9\n", {0xEE, 0, 0, 0, 0, 9}, "", {}, false}},
        {"a carriage return first", {"\r127.0.0.9", {0xEE, 0, 0, 0, 0, 9}, "", {}, false}},
        {"a name", {"controller-7", {0xEE, 0, 0, 0, 0, 7}, "", {}, false}},
        {"garbage bytes", {"\x01\xFF=[x]", {0xEE, 0, 0, 0, 0, 1}, "", {}, false}},
        {"a part past 255", {"127.0.0.256", {0xEE, 0, 0, 0, 0, 2}, "", {}, false}},
        {"a blank after it", {"127.0.0.9 ", {0xEE, 0, 0, 0, 0, 3}, "", {}, false}},
        {"the second interface's", {"127.0.0.9", {}, "10.0.0", {0xEE, 0, 0, 0, 0, 4}, true}},
    };
    const auto offered = [](CToolBaseDlg& dialog) {
        const auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries.append(box->itemText(i));
        return entries;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(GetDeviceHistoryPath());
        responder_.SetAnswers({first, c.odd, second, third});
        {
            CToolBaseDlg dialog(model_, &log_, kCmdRestart, QString());
            ASSERT_TRUE(dialog.Create());
            qobject_cast<QPushButton*>(dialog.control(kButtonSearchDevices))->click();
            EXPECT_EQ(offered(dialog), good);
        }
        CToolBaseDlg next(model_, &log_, kCmdRestart, QString());
        ASSERT_TRUE(next.Create());
        EXPECT_EQ(offered(next), good);
        EXPECT_EQ(next.item<QComboBox>(kComboDeviceAddress)->currentText(), good.front());
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// Hosts on the link answer for a device at an address no controller can have: a connect there
// reaches this PC, where any account may listen on the controller port and take the login, or no
// single device. Such an answer is passed over; one just inside each edge is listed as named by
// its host. All answer before the controller, each host once.
TEST_F(DeviceSearchTest, AnAddressNoControllerCanHaveIsPassedOver)
{
    const QString controller = QStringLiteral("127.0.0.1 (00-11-22-33-44-55)");
    const struct {
        const char* named;
        bool listed;
    } cases[] = {
        {"0.0.0.0", false},        {"0.255.255.255", false},   {"00.0.0.1", false},        {"1.0.0.0", true},
        {"126.255.255.255", true}, {"127.0.0.0", false},       {"127.0.0.1", false},       {"127.255.255.255", false},
        {"128.0.0.0", true},       {"223.255.255.255", true},  {"224.0.0.0", false},       {"239.255.255.250", false},
        {"240.0.0.0", false},      {"255.255.255.254", false}, {"255.255.255.255", false},
    };
    std::vector<pelsim::SimSearchAnswer> answers;
    QStringList offered{controller};
    for (std::uint8_t i = 0; i < std::size(cases); ++i) {
        const std::string host = "127.0.1." + std::to_string(i + 1);
        answers.push_back({cases[i].named, {0xEE, 0, 0, 0, 0, i}, "", {}, false, host});
        if (cases[i].listed)
            offered.append(
                QString::asprintf("%s (EE-00-00-00-00-%02X) (from %s)", cases[i].named, unsigned{i}, host.c_str()));
    }
    answers.push_back(kControllerAnswer);
    responder_.SetAnswers(answers);
    connection_->SearchDevices();
    EXPECT_EQ(boxTexts(), offered);
    EXPECT_EQ(box_.currentText(), controller);
    QStringList kept;
    for (const FoundDeviceRecord& device : LoadDeviceHistory().devices)
        kept.append(device.display);
    EXPECT_EQ(kept, offered);

    // Alone, from the PC itself: nothing is offered, the typed address stays for OK.
    connection_->FillDeviceAddressBox({});
    responder_.SetAnswers({{"0.0.0.0", {0xEE, 0, 0, 0, 0, 0x20}, "", {}, false, "127.0.0.1"}});
    box_.setEditText(QStringLiteral("127.0.0.1"));
    connection_->SearchDevices();
    EXPECT_EQ(box_.count(), 0);
    EXPECT_EQ(box_.currentText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(historyValue("Count"), QStringLiteral("0"));
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// The user's addresses outlive a search that does not find them: the search adds what it found,
// first, and keeps the rest, in the box and for the next dialog.
TEST_F(DeviceSearchTest, ASearchAddsWhatItFoundAndKeepsTheRest)
{
    const QString first = QStringLiteral("127.0.0.21 (00-00-00-00-00-21)");
    const QString second = QStringLiteral("127.0.0.22 (00-00-00-00-00-22)");
    const struct {
        const char* label;
        std::vector<pelsim::SimSearchAnswer> answers;
        QStringList offered;
        QString shown; // the box's text after the search
    } cases[] = {
        {"nothing found", {}, {first, second}, second},
        {"one found again with a new MAC and one new",
         {{"127.0.0.22", {0, 0, 0, 0, 0, 0x99}, "", {}, false}, {"127.0.0.23", {0, 0, 0, 0, 0, 0x23}, "", {}, false}},
         {QStringLiteral("127.0.0.22 (00-00-00-00-00-99)"), QStringLiteral("127.0.0.23 (00-00-00-00-00-23)"), first},
         QStringLiteral("127.0.0.22 (00-00-00-00-00-99)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SaveDeviceHistory({first, second}, 1);
        responder_.SetAnswers(c.answers);
        {
            CToolBaseDlg dialog(model_, &log_, kCmdRestart, QString());
            ASSERT_TRUE(dialog.Create());
            auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
            ASSERT_EQ(box->currentText(), second);
            qobject_cast<QPushButton*>(dialog.control(kButtonSearchDevices))->click();
            QStringList entries;
            for (int i = 0; i < box->count(); ++i)
                entries.append(box->itemText(i));
            EXPECT_EQ(entries, c.offered);
            EXPECT_EQ(box->currentText(), c.shown);
        }
        const DeviceHistory next = LoadDeviceHistory();
        QStringList kept;
        for (const FoundDeviceRecord& device : next.devices)
            kept.append(device.display);
        EXPECT_EQ(kept, c.offered) << "the next dialog offers them";
        ASSERT_GE(next.defaultIndex, 0);
        EXPECT_EQ(next.devices[next.defaultIndex].display, c.shown);
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// A controller on a slow link answers after the search has stopped waiting, or the request is lost
// on the way: the log says that no device was found and how to reach one all the same, and the
// addresses the user had stay, in the box and in the history. The wait is not shortened to let
// such a test pass: the late answer is held until the search is over.
TEST_F(DeviceSearchTest, ASearchThatFindsNoDeviceSaysSoAndKeepsTheHistory)
{
    const QString saved = QStringLiteral("10.1.1.1 (00-00-00-00-00-0A)");
    const QStringList log{QStringLiteral("The device search has ended."),
                          QStringLiteral("No device was found by the search. A device on a slow link may answer after "
                                         "the search has stopped waiting: type its address into the box to reach it.")};
    const struct {
        const char* label;
        pelsim::SimSearchDelivery delivery;
        std::vector<pelsim::SimSearchAnswer> answers;
    } cases[] = {
        {"the only answer comes after the wait", pelsim::SimSearchDelivery::Hold, {kControllerAnswer}},
        {"the request is lost", pelsim::SimSearchDelivery::Lose, {kControllerAnswer}},
        {"the only answer names no device", pelsim::SimSearchDelivery::Answer,
         {{"0.0.0.0", {0xEE, 0, 0, 0, 0, 0x20}, "", {}, false, "127.0.0.1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(GetDeviceHistoryPath());
        SaveDeviceHistory({saved}, 0);
        connection_->FillDeviceAddressBox(LoadDeviceHistory());
        log_.Clear();
        responder_.SetAnswers(c.answers);
        responder_.SetDelivery(c.delivery);
        connection_->SearchDevices();
        EXPECT_EQ(log_.lines(), log);
        EXPECT_EQ(boxTexts(), QStringList{saved});
        QStringList kept;
        for (const FoundDeviceRecord& device : LoadDeviceHistory().devices)
            kept.append(device.display);
        EXPECT_EQ(kept, QStringList{saved});
        EXPECT_EQ(historyValue("Count"), QStringLiteral("1"));
        if (c.delivery == pelsim::SimSearchDelivery::Hold) {
            ASSERT_TRUE(NoticeableDelays::RunEventsUntil([this] { return responder_.RequestsSeen() > 0; }));
            EXPECT_EQ(responder_.ReleaseHeld(), 1);
        }
        responder_.SetDelivery(pelsim::SimSearchDelivery::Answer);
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());

    // A device that answers in time is listed, and nothing more is said.
    log_.Clear();
    responder_.SetAnswers({kControllerAnswer});
    connection_->SearchDevices();
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("127.0.0.1 (00-11-22-33-44-55)"), saved}));
    EXPECT_EQ(log_.lines(), QStringList{log.front()});
}

// A history the file cannot take (a read-only file, a folder in its place) is not dropped with a
// trace line alone: the log and the status bar name the file, after a search and at the start of
// a run. The box keeps what it lists.
TEST_F(DeviceSearchTest, AHistoryThatCannotBeWrittenIsSaid)
{
    const QString path = GetDeviceHistoryPath();
    const QString said = QStringLiteral("The device addresses listed are not remembered: %1 cannot be written.").arg(path);
    const QString first = QStringLiteral("127.0.0.1 (00-11-22-33-44-55)");
    const QString second = QStringLiteral("127.0.0.2 (00-00-00-00-00-02)");
    const QString found = QStringLiteral("127.0.0.3 (00-00-00-00-00-03)");
    const QByteArray readOnly = "[DeviceHistory]\nCount=2\nDefault=0\nDevice_0=" + first.toLatin1() +
                                "\nDevice_1=" + second.toLatin1() + "\n";
    const struct {
        const char* label;
        bool folder;
        QStringList listed; // after the search
    } cases[] = {{"a read-only file", false, {found, first, second}}, {"a folder in its place", true, {found}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            ASSERT_TRUE(WriteFileBytes(path, readOnly));
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        QStringList status;
        DeviceConnectionOptions options;
        options.showStatus = [&status](const QString& text) { status.append(text); };
        CDeviceConnection connection(&box_, model_, &log_, options);
        connection.FillDeviceAddressBox(LoadDeviceHistory());
        log_.Clear();
        responder_.SetAnswers({{"127.0.0.3", {0, 0, 0, 0, 0, 3}, "", {}, false}});
        connection.SearchDevices();
        EXPECT_EQ(boxTexts(), c.listed);
        EXPECT_EQ(log_.lines(), QStringList({QStringLiteral("The device search has ended."), said}));
        EXPECT_EQ(status, QStringList{said});

        // The run's start saves the history too, here with another device chosen. It goes no
        // further than a refused connect: nothing listens on port 1.
        log_.Clear();
        ToolDialogHooks hooks;
        hooks.connection.showStatus = options.showStatus;
        hooks.connection.askLogin = [] { return std::optional<DeviceLogin>(); };
        hooks.connection.port = 1;
        status.clear();
        CToolBaseDlg dialog(model_, &log_, kCmdRestart, QString(), hooks);
        ASSERT_TRUE(dialog.Create());
        auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
        if (c.folder)
            box->setEditText(QStringLiteral("127.0.0.1"));
        else
            box->setCurrentIndex(1);
        dialog.item<QPushButton>(IDOK)->click();
        ASSERT_FALSE(log_.lines().isEmpty());
        EXPECT_EQ(log_.lines().front(), said);
        EXPECT_EQ(status, QStringList{said});
        if (!c.folder) {
            EXPECT_EQ(ReadFileBytes(path), readOnly);
        }
        boxes_.Clear();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QFile::remove(path);
    QDir(path).removeRecursively();
}

// 256 answers from one host on the link, before the controller's own.
std::vector<pelsim::SimSearchAnswer> floodFrom127002(const std::function<std::string(int)>& claimed)
{
    std::vector<pelsim::SimSearchAnswer> answers;
    for (int i = 0; i < kKesuMaxResults; ++i)
        answers.push_back({claimed(i), {0xEE, 0, 0, 0, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)},
                           "", {}, false, "127.0.0.2"});
    return answers;
}

// One host answers the search with a full list of records before the controller answers. Records
// whose address is no IPv4 address take no place, and all the records of the host take one place
// together, marked with where they came from: the controller is listed, first, and what the next
// dialog offers from the history still begins with the address to connect to.
TEST_F(DeviceSearchTest, OneHostCannotCrowdTheControllerOut)
{
    const QString controller = QStringLiteral("127.0.0.1 (00-11-22-33-44-55)");
    const struct {
        const char* label;
        std::function<std::string(int)> claimed;
        QStringList offered;
        QByteArray flaggedIp; // the address the host's entry connects to; empty: none listed
    } cases[] = {
        {"names, no addresses", [](int i) { return "host-" + std::to_string(i); }, {controller}, {}},
        {"addresses past 255", [](int i) { return "127.0.0." + std::to_string(256 + i); }, {controller}, {}},
        {"made-up addresses",
         [](int i) { return "10.66.0." + std::to_string(i); },
         {controller, QStringLiteral("10.66.0.0 (EE-00-00-00-00-00) (from 127.0.0.2)")},
         "10.66.0.0"},
        // This PC's loopback, named by another host: passed over, every one.
        {"the controller's own address", [](int) { return std::string("127.0.0.1"); }, {controller}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        connection_->FillDeviceAddressBox({}); // a list of its own for each round
        auto answers = floodFrom127002(c.claimed);
        answers.push_back(kControllerAnswer);
        responder_.SetAnswers(answers);
        connection_->SearchDevices();
        EXPECT_EQ(boxTexts(), c.offered);
        EXPECT_EQ(box_.currentText(), controller);
        ASSERT_EQ(connection_->foundDevices().size(), c.offered.size());
        EXPECT_EQ(connection_->foundDevices().first().ip, QByteArray("127.0.0.1"));
        if (!c.flaggedIp.isEmpty()) {
            EXPECT_EQ(connection_->foundDevices().last().ip, c.flaggedIp);
        }
        const DeviceHistory next = LoadDeviceHistory();
        ASSERT_EQ(next.devices.size(), c.offered.size());
        for (int i = 0; i < next.devices.size(); ++i) {
            EXPECT_EQ(next.devices[i].display, c.offered[i]);
            EXPECT_EQ(next.devices[i].ip, connection_->foundDevices()[i].ip);
            EXPECT_EQ(next.devices[i].mac, connection_->foundDevices()[i].mac);
        }
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// As the user met it: Search, then OK. The login goes to the controller, not to an address one
// host made up.
TEST_F(DeviceSearchTest, AfterAFloodOkConnectsToTheController)
{
    pelsim::DeviceSimulator simulator;
    auto answers = floodFrom127002([](int i) { return "10.66.0." + std::to_string(i); });
    answers.push_back(kControllerAnswer);
    responder_.SetAnswers(answers);
    ToolDialogHooks hooks;
    hooks.connection.port = simulator.port();
    hooks.connection.connectTimeout = kPatientCallTimeout;
    hooks.connection.askLogin = [] { return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")}; };
    hooks.timings = fastTimings();
    CToolBaseDlg dialog(model_, &log_, kCmdRestart, QString(), hooks);
    ASSERT_TRUE(dialog.Create());
    qobject_cast<QPushButton*>(dialog.control(kButtonSearchDevices))->click();
    EXPECT_EQ(dialog.item<QComboBox>(kComboDeviceAddress)->currentText(),
              QStringLiteral("127.0.0.1 (00-11-22-33-44-55)"));
    dialog.item<QPushButton>(IDOK)->click();
    EXPECT_EQ(simulator.Snapshot().restartCount, 1);
    EXPECT_EQ(simulator.Requests(kLoginCommand).size(), 1u);
}

TEST_F(DeviceSearchTest, TheProfilePrefixChoosesTheInterfaceAndTheLastMatchWins)
{
    interfaces_ = {interfaceRecord(1, "127.0.0.5"), interfaceRecord(2, "127.0.1.6"), interfaceRecord(3, "127.0.1.7")};
    WritePrivateProfileString(QStringLiteral("General"), QStringLiteral("NetworkInterface"), QStringLiteral("127.0.1."),
                              GetProfilePath());
    connection_->SearchDevices();
    EXPECT_EQ(responder_.LastRequestSource(), "127.0.1.7");
    EXPECT_EQ(profileInterface(), QStringLiteral("127.0.1."));

    WritePrivateProfileString(QStringLiteral("General"), QStringLiteral("NetworkInterface"), QStringLiteral("10."),
                              GetProfilePath());
    connection_->SearchDevices();
    EXPECT_EQ(responder_.LastRequestSource(), "127.0.0.5"); // none matched: the first
    EXPECT_EQ(profileInterface(), QStringLiteral("127.0.0.5"));
}

// count answers, each from a host of its own that answers for itself.
std::vector<pelsim::SimSearchAnswer> answersFromHosts(int count)
{
    std::vector<pelsim::SimSearchAnswer> answers;
    for (int i = 0; i < count; ++i)
        answers.push_back({"127.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1),
                           {0, 0, 0, 0, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)},
                           "",
                           {},
                           false});
    return answers;
}

// The list holds 256 addresses. The user's own always stay, after the devices found; found devices
// beyond the room are left out, and the log says how many.
TEST_F(DeviceSearchTest, ASearchNeverPushesTheUsersAddressesOut)
{
    const QString savedA = QStringLiteral("10.1.1.1 (00-00-00-00-00-0A)");
    const QString savedB = QStringLiteral("10.1.1.2 (00-00-00-00-00-0B)");
    const QString done = LoadLangString(530);
    const QString dropped = QStringLiteral("%1 devices found were not listed: the list holds 256 addresses, and every "
                                           "address it had stays.");
    const struct {
        const char* label;
        QStringList saved;
        int answers;
        int foundListed;
        QStringList log;
    } cases[] = {
        {"none of the user's, a full list", {}, 256, 256, {done}},
        {"none of the user's, one past", {}, 257, 256, {done, dropped.arg(1)}},
        {"two saved, room for all", {savedA, savedB}, 254, 254, {done}},
        {"two saved, one past", {savedA, savedB}, 255, 254, {done, dropped.arg(1)}},
        {"two saved, a flood from 300 hosts", {savedA, savedB}, 300, 254, {done, dropped.arg(46)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(GetDeviceHistoryPath());
        SaveDeviceHistory(c.saved, 0);
        connection_->FillDeviceAddressBox(LoadDeviceHistory());
        log_.Clear();
        responder_.SetAnswers(answersFromHosts(c.answers));
        connection_->SearchDevices();
        const QStringList texts = boxTexts();
        ASSERT_EQ(texts.size(), c.foundListed + c.saved.size());
        EXPECT_EQ(texts.mid(c.foundListed), c.saved) << "the user's addresses, after the devices found";
        EXPECT_EQ(texts.first(), QStringLiteral("127.0.0.1 (00-00-00-00-00-00)"));
        EXPECT_EQ(box_.currentIndex(), 0);
        EXPECT_EQ(log_.lines(), c.log);
        QStringList kept;
        for (const FoundDeviceRecord& device : LoadDeviceHistory().devices)
            kept.append(device.display);
        EXPECT_EQ(kept, texts) << "the next dialog offers the same";
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// The text the list shows for answersFromHosts' answer i.
QString answerText(int i)
{
    return QStringLiteral("127.0.%1.%2 (00-00-00-00-%3-%4)")
        .arg(i / 250)
        .arg(i % 250 + 1)
        .arg(i >> 8, 2, 16, QLatin1Char('0'))
        .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// count saved addresses of controllers that do not answer.
QStringList silentAddresses(int count)
{
    QStringList saved;
    for (int i = 0; i < count; ++i)
        saved.append(QStringLiteral("10.2.%1.%2 (00-00-00-00-%3-%4)")
                         .arg(i / 250)
                         .arg(i % 250 + 1)
                         .arg(i >> 8, 2, 16, QLatin1Char('0'))
                         .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
                         .toUpper());
    return saved;
}

QStringList answerTexts(int first, int count)
{
    QStringList texts;
    for (int i = first; i < first + count; ++i)
        texts.append(answerText(i));
    return texts;
}

// A full list (256 addresses) searched again: a saved address that answers moves to the front in
// place of its entry, so it takes no room of a new device; found devices beyond the room are left
// out and counted. A saved address counted twice or not at all would make the list pass 256 (the
// next dialog reads 256, and the user's last addresses are gone) or push a saved one out.
TEST_F(DeviceSearchTest, AFullListSearchedAgainKeepsEveryAddressAndCountsWhatHadNoRoom)
{
    const QString dropped = QStringLiteral("%1 devices found were not listed: the list holds 256 addresses, and every "
                                           "address it had stays.");
    const QStringList silent = silentAddresses(256);
    // The saved list with one entry replaced.
    const auto savedWith = [&silent](int at, const QString& entry) {
        QStringList saved = silent.mid(0, 255);
        saved.insert(at, entry);
        return saved;
    };
    // The saved list without the entry found again, behind the device found.
    const QStringList listedWithFirstAnswer = QStringList{answerText(0)} + silent.mid(0, 255);
    // The first host's answer takes the place of the saved entry; the second one would be a 257th.
    ASSERT_EQ(silent[200], QStringLiteral("10.2.0.201 (00-00-00-00-00-C8)"));
    const QStringList namedTwice = QStringList{QStringLiteral("10.2.0.201 (00-00-00-00-00-C8) (from 127.0.9.8)")} +
                                   silent.mid(0, 200) + silent.mid(201);
    const struct {
        const char* label;
        QStringList saved;
        int answers;
        QStringList listed;
        QStringList log;
        bool namedByTwoHosts = false; // the saved 10.2.0.201, named by 127.0.9.8 and 127.0.9.9
    } cases[] = {
        {"a saved address found again, three new",
         savedWith(200, answerText(0)),
         4,
         listedWithFirstAnswer,
         {dropped.arg(3)}},
        {"found again by address only (another MAC), two new",
         savedWith(7, QStringLiteral("127.0.0.1 (00-00-00-00-AA-AA)")),
         3,
         listedWithFirstAnswer,
         {dropped.arg(2)}},
        {"a saved address named by two other hosts", silent, 0, namedTwice, {dropped.arg(1)}, true},
        {"every saved address found again, three new", answerTexts(0, 256), 259, answerTexts(0, 256), {dropped.arg(3)}},
        {"every saved address found again, none new", answerTexts(0, 256), 256, answerTexts(0, 256), {}},
        {"no room left, two new", silent, 2, silent, {dropped.arg(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(c.saved.size(), 256);
        QFile::remove(GetDeviceHistoryPath());
        SaveDeviceHistory(c.saved, 0);
        connection_->FillDeviceAddressBox(LoadDeviceHistory());
        log_.Clear();
        std::vector<pelsim::SimSearchAnswer> answers = answersFromHosts(c.answers);
        if (c.namedByTwoHosts) {
            for (const char* host : {"127.0.9.8", "127.0.9.9"})
                answers.push_back({"10.2.0.201", {0, 0, 0, 0, 0, 0xC8}, "", {}, false, host});
        }
        responder_.SetAnswers(answers);
        connection_->SearchDevices();
        EXPECT_EQ(boxTexts(), c.listed);
        EXPECT_EQ(log_.lines(), QStringList{LoadLangString(530)} + c.log);
        QStringList kept;
        for (const FoundDeviceRecord& device : LoadDeviceHistory().devices)
            kept.append(device.display);
        EXPECT_EQ(kept, c.listed) << "the next dialog offers the same";
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(DeviceSearchTest, InterfacesComeFromTheDeviceLibrarysList)
{
    SetKesuEnvironment(KesuEnvironment::Default());
    std::uint16_t kesuCount = 0;
    std::uint16_t libraryCount = 0;
    ASSERT_EQ(KESU_ListIF(&kesuCount), 0);
    ASSERT_EQ(VORNA_ListIF(&libraryCount), 0);
    EXPECT_EQ(kesuCount, libraryCount);
    std::vector<NetworkInterfaceRecord> records(kesuCount);
    std::vector<InterfaceRecord> library(libraryCount);
    ASSERT_EQ(KESU_GetIFInfo(kesuCount, records.data()), 0);
    ASSERT_EQ(VORNA_GetIFInfoEx(libraryCount, library.data()), 0);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_STREQ(records[i].address, library[i].address);
}

TEST(KesuTableTest, AddsAndDeletesInMemory)
{
    const std::uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(KESU_TableAdd("127.0.0.9", mac), 0);
    EXPECT_EQ(KesuTableEntries().at("127.0.0.9")[5], 6);
    EXPECT_NE(KESU_TableAdd("not an address", mac), 0);
    EXPECT_EQ(KESU_TableDel("127.0.0.9"), 0);
    EXPECT_EQ(KesuTableEntries().count("127.0.0.9"), 0u);
    EXPECT_NE(KESU_TableDel(nullptr), 0);
}

TEST(KesuSearchTest, RefusesToSearchBeforeAnInterfaceIsChosen)
{
    std::vector<SearchResultRecord> results(kKesuMaxResults);
    std::uint16_t found = 7;
    KESUE_Exit();
    EXPECT_NE(KESU_AutoSearch(512, 1, 10, &found, results.data()), 0);
    EXPECT_EQ(found, 0);
}

} // namespace

namespace {

TEST(KesuEnvironmentTest, TheEnvironmentVariableNamesTheSearchTarget)
{
    const ScopedEnvironmentVariable variable("PELANDRIX_DEVICE_SEARCH_TARGET", "127.0.0.1:12345");
    auto target = KesuEnvironment::Default().searchTarget;
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->first, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(target->second, 12345);

    qputenv("PELANDRIX_DEVICE_SEARCH_TARGET", "127.0.0.1");
    EXPECT_EQ(KesuEnvironment::Default().searchTarget->second, 10124);

    // Unreadable: a target that sends nowhere, never the broadcast address.
    qputenv("PELANDRIX_DEVICE_SEARCH_TARGET", "loopback:x");
    target = KesuEnvironment::Default().searchTarget;
    ASSERT_TRUE(target.has_value());
    EXPECT_TRUE(target->first.isNull());
}

} // namespace
