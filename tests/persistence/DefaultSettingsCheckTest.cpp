// DefaultSettings.ini as open, new and save see it: usable, or what is wrong with it; and the
// project file itself neither read nor written without a usable one.
#include "DefaultSettingsCheck.h"

#include "CDataCenter.h"
#include "CProjectLoader.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "FileBytes.h"
#include "HartSensorRules.h"
#include "IniReadObserver.h"
#include "RequiredDefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Problem = DefaultSettingsCheck::Problem;

// Paths into PELANDRIX_RUNTIME_DIR, the folder with the shipped DefaultSettings.ini, RES and Lang.
QString runtimePath(const char* name)
{
    return QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)).filePath(QString::fromLatin1(name));
}

// Bytes as a damaged copy gives them, the same in every run.
QByteArray randomBytes(qsizetype size)
{
    // bounded(256) draws each byte from 0 to 255.
    QRandomGenerator generator(58);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Each test works on DefaultSettings.ini in its own TestFolder. TearDown points the program back
// at the runtime folder, because ProjectWithoutDefaultsTest moves it to the test folder.
class DefaultSettingsCheckTest : public testing::Test {
protected:
    void TearDown() override { SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)); }

    QString settingsPath() const { return folder.PathOf(QStringLiteral("DefaultSettings.ini")); }

    TestFolder folder;
};

// A usable file must survive a byte-order mark, CR LF line ends and a trailing zero byte. Broken
// files fall into three groups: settings that are missing, a file with no settings at all, and a
// file that is not a settings file.
TEST_F(DefaultSettingsCheckTest, TellsEachFileThatCannotServeAProjectByWhatIsWrong)
{
    const QByteArray shipped = ReadFileBytes(runtimePath("DefaultSettings.ini"));
    ASSERT_FALSE(shipped.isEmpty());
    // The missing mail key is the first required key these texts lack, so it is the one named.
    constexpr char lacksMailStatus[] = R"(lacks the setting "ServiceAlarmMailResourceID" in section [AlarmMail])";
    const struct {
        const char* label;
        QByteArray text;
        Problem problem;
        const char* said; // empty for a usable file
    } cases[] = {
        {"the shipped file", shipped, Problem::None, ""},
        {"the shipped file after a byte-order mark, CR LF", "\xEF\xBB\xBF" + QByteArray(shipped).replace("\n", "\r\n"),
         Problem::None, ""},
        // The reader reads up to the zero byte, and all it needs is before it.
        {"the shipped file with a zero byte", shipped + QByteArray(1, '\0'), Problem::None, ""},
        {"one value", "[DI]\nabbreviation=Val\n", Problem::LacksSetting, lacksMailStatus},
        {"sections without keys", "[DI]\n[AI]\n", Problem::LacksSetting, lacksMailStatus},
        {"the required keys without values",
         QByteArray(shipped).replace("ServiceAlarmMailResourceID=137.0", "ServiceAlarmMailResourceID= "),
         Problem::LacksSetting, lacksMailStatus},
        {"the shipped file cut before its DI section", shipped.left(shipped.indexOf("[DI]")), Problem::LacksSetting,
         R"(lacks the setting "abbreviation" in section [DI])"},
        {"empty", "", Problem::NoValues, "holds no settings"},
        {"blanks and comments", "\n  \n; nothing\n# here\n", Problem::NoValues, "holds no settings"},
        {"a value before any section", "abbreviation=Val\n", Problem::NotSettingsFile, "is not a settings file"},
        {"plain text", "this is no settings file\n", Problem::NotSettingsFile, "is not a settings file"},
        {"random bytes", randomBytes(4096), Problem::NotSettingsFile, "is not a settings file"},
    };
    // Every case writes over the same file, so each check reads only its own text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(settingsPath(), c.text));
        // The check reads the file once when constructed, and the accessors below report that
        // reading.
        const DefaultSettingsCheck check(settingsPath());
        EXPECT_EQ(check.GetProblem(), c.problem);
        // Usable means exactly that there is no problem.
        EXPECT_EQ(check.IsUsable(), c.problem == Problem::None);
        // ProblemText is empty for a usable file, matching the empty said.
        EXPECT_EQ(check.ProblemText(), QString::fromLatin1(c.said));
    }
}

// The shipped file with every line of that key turned into a comment.
QByteArray withoutKey(const QByteArray& text, const char* section, const char* key)
{
    // Section headers set the current section. A line in that section whose part before the first
    // "=" trims to key gets "; " in front: in [DI], "abbreviation=Val" becomes ";
    // abbreviation=Val".
    QByteArrayList lines = text.split('\n');
    QByteArray current;
    for (QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        // Trimming first lets headers and keys with surrounding spaces still match.
        if (trimmed.startsWith('[') && trimmed.endsWith(']'))
            current = trimmed.mid(1, trimmed.size() - 2);
        else if (current == section && trimmed.split('=').first().trimmed() == key)
            line.prepend("; ");
    }
    // All other lines are joined back unchanged, so the result equals the input only when no line
    // of that key was found.
    return lines.join('\n');
}

// Every key without which a part of a project is left out or changed is in the shipped file, and
// a file that lacks any one of them is refused by its name. A key whose reader has a built-in value
// of its own may be left out.
TEST_F(DefaultSettingsCheckTest, EachRequiredKeyIsShippedAndNamedWhenItIsMissing)
{
    const QByteArray shipped = ReadFileBytes(runtimePath("DefaultSettings.ini"));
    const std::vector<DefaultSettingsKey> required = RequiredDefaultSettings::AllKeys();
    for (const DefaultSettingsKey& key : required) {
        SCOPED_TRACE(std::string(key.Section) + ' ' + key.Key);
        const QByteArray without = withoutKey(shipped, key.Section, key.Key);
        // Equal text means the key was not found in the shipped file, which is itself a failure of
        // the table or the file.
        ASSERT_NE(without, shipped) << "the shipped file holds the key";
        ASSERT_TRUE(WriteFileBytes(settingsPath(), without));
        const DefaultSettingsCheck check(settingsPath());
        // The problem is LacksSetting even though the rest of the file is the shipped one.
        EXPECT_EQ(check.GetProblem(), Problem::LacksSetting);
        EXPECT_EQ(check.ProblemText(),
                  QStringLiteral("lacks the setting \"%1\" in section [%2]").arg(key.Key, key.Section));
    }
    // Some of them written out, so that the table cannot lose them unseen.
    const std::pair<const char*, const char*> named[] = {
        {"DIO", "abbreviation"},
        {"SystemRegister", "abbreviationC"},
        {"SystemRegister", "abbreviationIEC_4100"},
        {"ModbusSlave", "ServiceModbusSlaveResourceID"},
        {"DataLog", "FTPStatusName"},
        {"AIRangeDefault", "41M-5470-T"},
        {"HARTSENSORABB", "abbreviation"},
        {"Cellular", "APN"},
    };
    for (const auto& [section, key] : named) {
        EXPECT_TRUE(std::any_of(
            required.begin(), required.end(),
            [&](const DefaultSettingsKey& k) { return QByteArray(k.Section) == section && QByteArray(k.Key) == key; }))
            << section << ' ' << key;
    }
    // Keys whose reader has a built-in value: removing one of them still leaves the file usable.
    const std::pair<const char*, const char*> builtIn[] = {
        {"TAVO", "QueueValue"}, {"ModbusMaster", "IP"}, {"DNP3", "Limit"}, {"DI", "FilterUnit"}, {"Help", "Putty_Link"},
    };
    for (const auto& [section, key] : builtIn) {
        SCOPED_TRACE(std::string(section) + ' ' + key);
        const QByteArray without = withoutKey(shipped, section, key);
        // The key must exist in the shipped file, or the usable result below would prove nothing.
        ASSERT_NE(without, shipped);
        ASSERT_TRUE(WriteFileBytes(settingsPath(), without));
        EXPECT_TRUE(DefaultSettingsCheck(settingsPath()).IsUsable());
    }
}

// Paths that cannot be read as files must be told apart without hanging. Opening a FIFO for
// reading blocks until a writer appears, so the check must not open pipe.ini.
TEST_F(DefaultSettingsCheckTest, MissingFoldersPipesAndLinksToNothingAreNamedWithoutBlocking)
{
    const QString pipe = folder.PathOf(QStringLiteral("pipe.ini"));
    // Mode 0600 is used; mkfifo returning 0 means the pipe exists.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.FolderPath()).mkdir(QStringLiteral("folder.ini")));
    // dangling.ini links to gone.ini, which is never created, so it is reported as missing, like a
    // path with nothing at all.
    ASSERT_TRUE(QFile::link(folder.PathOf(QStringLiteral("gone.ini")), folder.PathOf(QStringLiteral("dangling.ini"))));
    const struct {
        const char* name;
        Problem problem;
        const char* said;
    } cases[] = {
        {"absent.ini", Problem::Missing, "is missing"},
        {"dangling.ini", Problem::Missing, "is missing"},
        {"folder.ini", Problem::NotRegularFile, "is not a regular file"},
        {"pipe.ini", Problem::NotRegularFile, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DefaultSettingsCheck check(folder.PathOf(QString::fromLatin1(c.name)));
        EXPECT_EQ(check.GetProblem(), c.problem);
        EXPECT_EQ(check.ProblemText(), QString::fromLatin1(c.said));
        // Path returns the path as given.
        EXPECT_EQ(check.Path(), folder.PathOf(QString::fromLatin1(c.name)));
    }
}

// A file with mode 000 must be reported as unreadable, not as missing or empty.
TEST_F(DefaultSettingsCheckTest, AFileThatCannotBeReadIsNamedSo)
{
    ASSERT_TRUE(WriteFileBytes(settingsPath(), "[DI]\nabbreviation=Val\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(settingsPath()).constData(), 0), 0);
    // An account such as root reads it anyway, so the case cannot be produced there.
    if (::access(QFile::encodeName(settingsPath()).constData(), R_OK) == 0)
        GTEST_SKIP() << "this account reads a file of mode 000";
    const DefaultSettingsCheck check(settingsPath());
    EXPECT_EQ(check.GetProblem(), Problem::Unreadable);
    EXPECT_EQ(check.ProblemText(), QStringLiteral("cannot be read"));
}

// The folder has no DefaultSettings.ini, so every message says the file is missing. Each action
// gets its own opening, and Save also names the project path.
TEST_F(DefaultSettingsCheckTest, TheRefusalsNameTheFileAndWhatIsWrong)
{
    const DefaultSettingsCheck check(folder.PathOf(QStringLiteral("DefaultSettings.ini")));
    const QString file = settingsPath();
    using Action = DefaultSettingsCheck::Action;
    // Only the Open message is compared in full; the others are checked by their start.
    EXPECT_EQ(check.RefusalMessage(Action::Open),
              QStringLiteral("No project was opened: the program's settings file ") + file +
                  QStringLiteral(" is missing. Without it parts of a project would be lost. Put the file back beside "
                                 "the program or install the program again."));
    EXPECT_TRUE(
        check.RefusalMessage(Action::Save, QStringLiteral("/plant/pump.pelx"))
            .startsWith(QStringLiteral("The project /plant/pump.pelx was not saved: the program's settings file ") +
                        file + QStringLiteral(" is missing.")));
    EXPECT_TRUE(check.RefusalMessage(Action::NewProject)
                    .startsWith(QStringLiteral("No new project was made: the program's settings file ") + file +
                                QStringLiteral(" is missing.")));
    EXPECT_TRUE(check.RefusalMessage(Action::ModuleChange)
                    .startsWith(QStringLiteral("The modules were not changed: the program's settings file ") + file +
                                QStringLiteral(" is missing.")));
}

// The project file readers and writers take the channel abbreviations and the status tags from the
// defaults: without them a save left resource elements out and an open rebuilt the project
// differently, with nothing said. Neither happens now; with the file back both work again.
class ProjectWithoutDefaultsTest : public DefaultSettingsCheckTest {
protected:
    // RES and Lang are linked from the runtime folder, and the settings file is a real copy, so
    // tests can delete or overwrite it. The program directory then points at the test folder, so
    // project code reads that copy.
    void SetUp() override
    {
        for (const char* name : {"RES", "Lang"})
            ASSERT_TRUE(QFile::link(runtimePath(name), folder.PathOf(QString::fromLatin1(name))));
        putDefaultsBack();
        SetProgramDirectory(folder.FolderPath());
    }

    void putDefaultsBack()
    {
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(settingsPath());
        ASSERT_TRUE(QFile::copy(runtimePath("DefaultSettings.ini"), settingsPath()));
    }

    QString project(const char* name) const { return folder.PathOf(QString::fromLatin1(name)); }
};

// A project is built and saved with the shipped settings. Then, for each broken settings file,
// saving and opening must both refuse without touching any file.
TEST_F(ProjectWithoutDefaultsTest, NeitherSavesNorOpensAndWorksAgainWithTheFileBack)
{
    CDataCenter built;
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("pump");
    choice.ModelName = QStringLiteral("ulTEK 4200-2-C-T");
    ASSERT_TRUE(CTemplatePlacer(built).BuildNewProject(choice));
    ASSERT_TRUE(built.SaveProject(project("pump.pelx")));
    const QByteArray saved = ReadFileBytes(project("pump.pelx"));
    // Without resource elements the saved file would not depend on the abbreviations, and the
    // refusals below would test nothing.
    ASSERT_TRUE(saved.contains("<Resource>")) << "the fixture must write resource elements";

    const struct {
        const char* label;
        QByteArray text; // null: no file at all
    } cases[] = {
        {"missing", QByteArray()},
        {"empty", QByteArray("")},
        {"random bytes", randomBytes(2048)},
    };
    // Each case starts from no settings file. The null text of "missing" then leaves it absent,
    // and the others write their bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(settingsPath());
        if (!c.text.isNull()) {
            ASSERT_TRUE(WriteFileBytes(settingsPath(), c.text));
        }

        // A refused save to a new path must not leave an empty or partial file behind.
        EXPECT_FALSE(built.SaveProject(project("copy.pelx")));
        EXPECT_FALSE(QFile::exists(project("copy.pelx")));
        // A refused save over the existing project must keep its bytes.
        EXPECT_FALSE(built.SaveProject(project("pump.pelx")));
        EXPECT_EQ(ReadFileBytes(project("pump.pelx")), saved);

        CDataCenter opened;
        // A negative result marks the refused open.
        EXPECT_LT(CProjectLoader(opened).LoadProject(project("pump.pelx"), 0), 0);
        // Slot 0 has no name, so the refused open placed nothing of the project in the model.
        EXPECT_TRUE(opened.GetSlotName(0).isEmpty()) << "nothing of the project was placed";
    }

    putDefaultsBack();
    CDataCenter opened;
    // With the shipped file back, opening and saving again reproduces the first save byte for
    // byte.
    ASSERT_EQ(CProjectLoader(opened).LoadProject(project("pump.pelx"), 0), 0);
    ASSERT_TRUE(opened.SaveProject(project("copy.pelx")));
    EXPECT_EQ(ReadFileBytes(project("copy.pelx")), saved);
}

// What a project is built from and what the file needs: the keys of DefaultSettings.ini read
// with a value while projects are made, saved and opened.
class ReadKeys {
public:
    // The observer gets the path of every settings file read. Only reads of this one file with a
    // non-blank value are kept, as trimmed section and key pairs. The path is made absolute so
    // that it compares with the path the reader reports.
    explicit ReadKeys(const QString& file) : file_(QFileInfo(file).absoluteFilePath())
    {
        SetIniReadObserver([this](const QString& path, const QString& section, const QString& key,
                                  const std::optional<QString>& value) {
            if (path != file_ || !value || value->trimmed().isEmpty())
                return;
            // keys_ is shared between the observer and Keys(), so both take the lock.
            const std::lock_guard lock(mutex_);
            keys_.insert({section.trimmed(), key.trimmed()});
        });
    }
    // The observer captures this, so it is cleared before the object is gone. Copying is deleted
    // for the same reason.
    ~ReadKeys() { SetIniReadObserver({}); }
    ReadKeys(const ReadKeys&) = delete;
    ReadKeys& operator=(const ReadKeys&) = delete;

    QSet<std::pair<QString, QString>> Keys() const
    {
        const std::lock_guard lock(mutex_);
        return keys_;
    }

private:
    const QString file_;
    mutable std::mutex mutex_;
    QSet<std::pair<QString, QString>> keys_;
};

// A reader that starts to name resource elements by another abbreviation list, or a module
// template that takes its range from another line, needs that key: the table must have it, or a
// file without it would pass the check and the save would drop or change that part.
TEST_F(ProjectWithoutDefaultsTest, EveryListAProjectIsNamedOrPlacedByIsRequired)
{
    const QStringList products =
        QDir(runtimePath("RES")).entryList({QStringLiteral("ulTEK*.xml")}, QDir::Files, QDir::Name);
    const QStringList modules = QDir(runtimePath("RES/Slot")).entryList({QStringLiteral("4*.xml")}, QDir::Files);
    ASSERT_FALSE(products.isEmpty());
    ASSERT_FALSE(modules.isEmpty());
    const ReadKeys read(settingsPath());
    int saved = 0;
    // The reading during the open counts too: keys read only while opening are recorded.
    const auto saveAndOpen = [&](CDataCenter& model) {
        const QString path = project("made.pelx");
        ASSERT_TRUE(model.SaveProject(path));
        CDataCenter opened;
        ASSERT_EQ(CProjectLoader(opened).LoadProject(path, 0), 0);
        ++saved;
    };
    const auto newProject = [](CDataCenter& model, CTemplatePlacer& placer, const QString& product) {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("made");
        choice.ModelName = product;
        // 4100 products are built with 12 slots and both power modules. The slot count goes to the
        // placer as well as into the choice.
        if (product.contains(QStringLiteral("4100"))) {
            choice.SlotCount = 12;
            placer.SetNewProjectSlotCount(choice.SlotCount);
            choice.PowerModule = QStringLiteral("ulTEK 4100-PK1-30W-T");
            choice.SecondPowerModule = QStringLiteral("ulTEK 4100-PK1-30W-T (second supply)");
        }
        return placer.BuildNewProject(choice);
    };
    for (const QString& file : products) {
        SCOPED_TRACE(file.toStdString());
        CDataCenter model;
        CTemplatePlacer placer(model);
        ASSERT_TRUE(newProject(model, placer, QFileInfo(file).completeBaseName()));
        saveAndOpen(model);
    }
    // Every module template of each series, in the C and the IEC product, a HART module with sensors.
    constexpr int kModulesPerRack = 8;
    for (const char* product :
         {"ulTEK 4100-CPU35-C-T", "ulTEK 4100-CPU35-IEC-T", "ulTEK 4200-9-C-T", "ulTEK 4200-9-IEC-T"}) {
        // Module template names start with the series, 41M for 4100 products and 42M for 4200.
        const QString series = QString::fromLatin1(product).contains(QStringLiteral("4100")) ? QStringLiteral("41M")
                                                                                             : QStringLiteral("42M");
        QStringList own;
        for (const QString& file : modules) {
            if (file.startsWith(series))
                own << QFileInfo(file).completeBaseName();
        }
        for (qsizetype first = 0; first < own.size(); first += kModulesPerRack) {
            CDataCenter model;
            CTemplatePlacer placer(model);
            ASSERT_TRUE(newProject(model, placer, QString::fromLatin1(product)));
            // The second condition ends the last project early when the series runs out of
            // templates.
            for (int slot = 1; slot <= kModulesPerRack && first + slot - 1 < own.size(); ++slot) {
                const QString module = own[first + slot - 1];
                SCOPED_TRACE(module.toStdString());
                ASSERT_TRUE(placer.AddModuleFromTemplate(module, slot));
                // A 5480 module is a HART module that gets two sensors on channel 0. The second
                // sensor gets address 1 and unique id 5, so it differs from the first one.
                if (module.contains(QStringLiteral("5480"))) {
                    const HartSensorRules::SensorIdLimits limits = HartSensorRules::ReadSensorIdLimits();
                    HARTSensorEntry second = HartSensorRules::NewSensor(limits);
                    second.Address = 1;
                    second.UniqueID = 5;
                    ASSERT_EQ(HartSensorRules::StoreChannelSensors(model, slot, 0,
                                                                   {HartSensorRules::NewSensor(limits), second})
                                  .Result,
                              HartSensorRules::SensorListChange::Outcome::Stored);
                }
            }
            saveAndOpen(model);
        }
    }
    // At least one project must have been saved and opened, or the checks below would rest on
    // nothing.
    ASSERT_GT(saved, 0);

    QSet<std::pair<QString, QString>> required;
    for (const DefaultSettingsKey& key : RequiredDefaultSettings::AllKeys())
        required.insert({QString::fromLatin1(key.Section), QString::fromLatin1(key.Key)});
    // Keys read from these sections set module ranges and sensor types, so they count as placing
    // modules, as do keys ending in InitialFrequency.
    const QSet<QString> moduleRangeSections{"AIRangeDefault", "AIRange",      "HARTRangeDefault", "HARTAIRange",
                                            "AORange",        "TCSensorType", "RTDSensorType"};
    const QSet<std::pair<QString, QString>> keys = read.Keys();
    // This key is read only when sensor resource elements are written, so it proves that the HART
    // sensors took part.
    EXPECT_TRUE(keys.contains({QStringLiteral("HARTSENSORABB"), QStringLiteral("abbreviation")}))
        << "the sensors' resource elements were written";
    int checked = 0;
    for (const auto& [section, key] : keys) {
        const bool namesResources = key.startsWith(QStringLiteral("abbreviation"));
        const bool placesModules =
            moduleRangeSections.contains(section) || key.endsWith(QStringLiteral("InitialFrequency"));
        // Keys that neither name resources nor place modules may come from built-in values, so
        // they need not be required.
        if (!namesResources && !placesModules)
            continue;
        ++checked;
        EXPECT_TRUE(required.contains({section, key})) << '[' << section.toStdString() << "] " << key.toStdString();
    }
    // At least one key must have been checked, so the loop did not pass by checking nothing.
    EXPECT_GT(checked, 0);
}

} // namespace
