// The page sweep over real project files: the sample, the rich project, a new project of each
// controller series and variant, and hostile variants of the rich project, each a few-line edit
// of its text. Every file is either refused on open with the open-failure message or survives
// every page, reopens and saves the same bytes twice; a file the program wrote is saved as it was.
#include "PageSweep.h"
#include "CDataCenter.h"
#include "CMainFrame.h"
#include "CProjectLoader.h"
#include "ConfigFiles.h"
#include "IniReadObserver.h"
#include "NewProject.h"
#include "ProjectTextEdits.h"
#include "PropertyPageTable.h"
#include "RichProject.h"
#include "TextFormat.h"

#include "FileBytes.h"
#include "LanguageStringIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using ProjectTextEdits::WithResultAfter;

class PageSweepTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const QString path = QDir(folder_->path()).filePath(QStringLiteral("rich.pelx"));
        ASSERT_TRUE(WriteRichProject(path));
        rich_ = new QByteArray(ReadFileBytes(path));
    }
    static void TearDownTestSuite()
    {
        delete rich_;
        delete folder_;
    }

    static QString Path(const QString& name) { return QDir(folder_->path()).filePath(name); }

    // Writes the text as a project file and sweeps it in a folder of its own.
    static PageSweepReport Sweep(const QString& name, const QByteArray& text)
    {
        const QString path = Path(name + QStringLiteral(".pelx"));
        EXPECT_TRUE(WriteFileBytes(path, text));
        return SweepPages(path, Path(name));
    }

    // The file under its own name in a folder of its own, swept there.
    static PageSweepReport SweepNamed(const QString& folder, const QString& fileName, const QByteArray& text)
    {
        const QDir dir(Path(folder));
        EXPECT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QString path = dir.filePath(fileName);
        EXPECT_TRUE(WriteFileBytes(path, text));
        return SweepPages(path, dir.filePath(QStringLiteral("work")));
    }

    // A new project of the model as the program writes it under kPlantFile.
    static QByteArray NewProjectText(const QString& model)
    {
        QTemporaryDir made;
        const QString path = QDir(made.path()).filePath(kPlantFile);
        EXPECT_TRUE(WriteNewProject(model, path)) << model.toStdString();
        return ReadFileBytes(path);
    }

    // A file the program wrote: every page applied unedited changes none of its bytes.
    static void ExpectKept(const PageSweepReport& report, const std::string& label)
    {
        ExpectSurvived(report, label);
        EXPECT_TRUE(report.FirstSaveKeptTheFile())
            << label << ": " << FirstDifference(report.original, report.firstSave).toStdString();
    }

    static void ExpectSurvived(const PageSweepReport& report, const std::string& label)
    {
        ASSERT_TRUE(report.opened) << label << ": " << report.boxes.join(u'|').toStdString();
        EXPECT_GE(report.pagesShown, kPropertyPageCount) << label;
        EXPECT_GT(report.applyPresses, 0) << label;
        EXPECT_TRUE(report.saved) << label;
        EXPECT_TRUE(report.reopened) << label;
        EXPECT_TRUE(report.SavesMatch()) << label;
    }

    static inline const QString kPlantFile = QStringLiteral("plant.pelx");
    static QTemporaryDir* folder_;
    static QByteArray* rich_;
};

QTemporaryDir* PageSweepTest::folder_ = nullptr;
QByteArray* PageSweepTest::rich_ = nullptr;

// The text of the file's first element of that name, from its start tag to its end tag.
QByteArray elementText(const QByteArray& file, const QByteArray& name)
{
    const QByteArray start = "<" + name;
    qsizetype begin = file.indexOf(start);
    while (begin >= 0 && file.at(begin + start.size()) != ' ' && file.at(begin + start.size()) != '>')
        begin = file.indexOf(start, begin + 1);
    const qsizetype end = begin < 0 ? -1 : file.indexOf("</" + name + ">", begin);
    return end < 0 ? QByteArray() : file.mid(begin, end - begin);
}

TEST_F(PageSweepTest, TheSampleIsSavedAsItWasAndTheRichProjectSurvivesEveryPage)
{
    const QFileInfo sample(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    ExpectKept(SweepNamed(QStringLiteral("sample"), sample.fileName(), ReadFileBytes(sample.filePath())), "sample");
    const PageSweepReport rich = SweepNamed(QStringLiteral("rich"), QStringLiteral("rich.pelx"), *rich_);
    ExpectSurvived(rich, "rich");
    EXPECT_GT(rich.modifyPresses, 0) << "the rich project's list pages have rows";
    // Its Modbus slave holds what the slave page stores, so its first sweep keeps it already.
    const QByteArray slave = elementText(*rich_, "Modbus_Slave");
    ASSERT_FALSE(slave.isEmpty());
    EXPECT_TRUE(elementText(rich.firstSave, "Modbus_Slave") == slave)
        << FirstDifference(slave, elementText(rich.firstSave, "Modbus_Slave")).toStdString();
    // Its first sweep brings values no page would make into the pages' rules; from then on every
    // page applied and every entry modified unedited keeps every byte.
    ExpectKept(SweepNamed(QStringLiteral("rich-swept"), QStringLiteral("rich.pelx"), rich.firstSave), "rich, swept");
}

// The rich project is what the program writes: opened and saved again, it keeps every byte.
TEST_F(PageSweepTest, TheRichProjectIsWhatASaveOfItWrites)
{
    CDataCenter model;
    ASSERT_EQ(CProjectLoader(model, nullptr).LoadProject(Path(QStringLiteral("rich.pelx")), 0), 0);
    const QDir again(Path(QStringLiteral("rich-again")));
    ASSERT_TRUE(again.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(model.SaveProject(again.filePath(QStringLiteral("rich.pelx"))));
    const QByteArray resaved = ReadFileBytes(again.filePath(QStringLiteral("rich.pelx")));
    EXPECT_TRUE(resaved == *rich_) << FirstDifference(*rich_, resaved).toStdString();
}

class NewProjectSweepTest : public PageSweepTest, public testing::WithParamInterface<std::string> {};

TEST_P(NewProjectSweepTest, EveryPageAppliedUneditedKeepsTheNewProjectsBytes)
{
    const QString model = QString::fromStdString(GetParam());
    const QString folder = QString(model).replace(QLatin1Char(' '), QLatin1Char('-'));
    const PageSweepReport first = SweepNamed(folder, kPlantFile, NewProjectText(model));
    ExpectSurvived(first, GetParam());
    // The first Apply of the DNP3 master page writes the any-address for an unset master; from
    // then on nothing changes.
    ExpectKept(SweepNamed(folder + QStringLiteral("-swept"), kPlantFile, first.firstSave), GetParam() + ", swept");
}

std::vector<std::string> sweptModels()
{
    std::vector<std::string> models;
    for (const QString& model : SweptControllerModels())
        models.push_back(model.toStdString());
    return models;
}

INSTANTIATE_TEST_SUITE_P(EachSeriesAndVariant, NewProjectSweepTest, testing::ValuesIn(sweptModels()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) {
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             }
                             return name;
                         });

// What the program asks of the shipped DefaultSettings.ini while it runs: a key it asks and does
// not find, or finds empty, leaves a page with an empty list or a made-up value.
class DefaultSettingsAsks {
public:
    DefaultSettingsAsks() : file_(QFileInfo(GetDefaultSettingsPath()).absoluteFilePath())
    {
        SetIniReadObserver([this](const QString& path, const QString& section, const QString& key,
                                  const std::optional<QString>& value) {
            if (path != file_)
                return;
            const QString asked = textOf(section.trimmed(), key);
            const std::lock_guard lock(mutex_);
            asked_.insert(asked);
            if (!value || value->trimmed().isEmpty())
                unanswered_.insert(asked, {section.trimmed(), key});
        });
    }
    ~DefaultSettingsAsks() { SetIniReadObserver({}); }
    DefaultSettingsAsks(const DefaultSettingsAsks&) = delete;
    DefaultSettingsAsks& operator=(const DefaultSettingsAsks&) = delete;

    bool WasAsked(const QString& section, const QString& key) const
    {
        const std::lock_guard lock(mutex_);
        return asked_.contains(textOf(section, key));
    }

    // The asks the file leaves unanswered but should answer. Passed over: a module's own key ("0x",
    // its eight-digit id, then the key) when the plain key was asked and answered; an empty key
    // (a page shown for a slot without a module); the keys whose absence is a documented choice.
    QStringList Unanswered() const
    {
        const std::lock_guard lock(mutex_);
        QStringList keys;
        for (auto it = unanswered_.cbegin(); it != unanswered_.cend(); ++it) {
            const auto& [section, key] = it.value();
            const QRegularExpressionMatch moduleKey = kModuleKey.match(key);
            const bool plainKeyAnswered = moduleKey.hasMatch() &&
                                          asked_.contains(textOf(section, moduleKey.captured(1))) &&
                                          !unanswered_.contains(textOf(section, moduleKey.captured(1)));
            if (key.trimmed().isEmpty() || kOptional.contains(it.key()) || plainKeyAnswered)
                continue;
            keys << it.key();
        }
        return keys;
    }

private:
    static QString textOf(const QString& section, const QString& key)
    {
        return QStringLiteral("[%1] \"%2\"").arg(section, key);
    }

    // A DI module's filter has two built-in defaults (1, and 1000 for combined I/O modules); the
    // help link falls back to the maker's page.
    static inline const QSet<QString> kOptional{QStringLiteral("[DI] \"Filter\""), QStringLiteral("[Help] \"Link \"")};
    static inline const QRegularExpression kModuleKey{QStringLiteral("^0x[0-9A-Fa-f]{8}(.+)$")};
    const QString file_;
    mutable std::mutex mutex_;
    QSet<QString> asked_;
    QMap<QString, std::pair<QString, QString>> unanswered_; // by text, in order
};

TEST_F(PageSweepTest, EveryDefaultSettingAskedInBothProjectModesIsInTheShippedFile)
{
    ASSERT_FALSE(GetDefaultSettingsPath().isEmpty());
    const QString models[] = {QStringLiteral("ulTEK 4100-CPU35-C-T"), QStringLiteral("ulTEK 4100-CPU35-IEC-T")};
    QByteArray texts[std::size(models)];
    for (size_t i = 0; i < std::size(models); ++i)
        texts[i] = NewProjectText(models[i]);
    DefaultSettingsAsks asks; // what the program asks, not what the fixture asks to build the projects
    for (size_t i = 0; i < std::size(models); ++i) {
        const QString folder = QString(models[i]).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral("-asks");
        ExpectSurvived(SweepNamed(folder, kPlantFile, texts[i]), models[i].toStdString());
    }
    // The sweep reached the pages whose lists differ between the modes.
    const std::pair<const char*, const char*> modeKeys[] = {
        {"IR", "ResourceType "}, {"IR", "IECResourceType "}, {"TagIOType", "CONTENT_C"}, {"TagIOType", "CONTENT_IEC"}};
    for (const auto& [section, key] : modeKeys)
        EXPECT_TRUE(asks.WasAsked(QString::fromLatin1(section), QString::fromLatin1(key))) << section << ' ' << key;
    EXPECT_TRUE(asks.Unanswered().isEmpty()) << asks.Unanswered().join(u'\n').toStdString();
}

// The text with the first "<name Result=...>" after the anchor given the value; the anchor and
// the element must be there.
QByteArray edited(const QByteArray& text, const QByteArray& anchor, const QByteArray& name, const QByteArray& value)
{
    EXPECT_TRUE(ProjectTextEdits::HasResultAfter(text, anchor, name))
        << anchor.toStdString() << " " << name.toStdString();
    return WithResultAfter(text, anchor, name, value);
}

QByteArray withSlotCount(QByteArray text, const QByteArray& count)
{
    static const QRegularExpression pattern(QStringLiteral("MaxSlotCount=\"[^\"]*\""));
    return QString::fromUtf8(text)
        .replace(pattern, QStringLiteral("MaxSlotCount=\"%1\"").arg(QString::fromUtf8(count)))
        .toUtf8();
}

TEST_F(PageSweepTest, HostileVariantsOfTheRichProjectAreRefusedOrSurviveEveryPage)
{
    const QByteArray& rich = *rich_;
    const QByteArray longName(10000, 'N');
    const struct {
        const char* label;
        QByteArray text;
        bool refused;
        const char* reason = "";
    } cases[] = {
        {"slot count of two billion", withSlotCount(rich, "2000000000"), true,
         "Its slot count 2000000000 lies outside 0 to 12, the slots of ulTEK 4100-CPU35-IEC-T."},
        {"largest slot count", withSlotCount(rich, "2147483647"), true,
         "Its slot count 2147483647 lies outside 0 to 12, the slots of ulTEK 4100-CPU35-IEC-T."},
        {"use item -1", edited(rich, "<RelatedService>", "Index", "-1"), false},
        {"use item written unsigned", edited(rich, "<RelatedService>", "Index", "4294967295"), false},
        {"largest use item", edited(rich, "<RelatedService>", "Index", "2147483647"), false},
        {"largest e-mail entry index", edited(rich, "<Email>", "Index", "2147483647"), false},
        {"largest SMS entry index", edited(rich, "<SMS>", "Index", "2147483647"), false},
        {"largest data-log profile index", edited(rich, "<Data_Logging ", "Index", "99999999999"), false},
        {"first-on time of negative zero", edited(rich, "<FirstOnTime", "FirstOnTime", "-0"), false},
        {"tag name of ten thousand characters", edited(rich, "<Tag_0>", "TagName", longName), false},
        {"number as text", edited(rich, "<Email>", "Index", "abc"), false},
        {"empty number", edited(rich, "<SMS>", "Index", ""), false},
        {"use of a missing service", edited(rich, "<RelatedService>", "RTUService", "999"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.text, rich);
        const QString name = QString::fromLatin1(c.label).replace(QLatin1Char(' '), QLatin1Char('-'));
        const PageSweepReport report = Sweep(name, c.text);
        if (c.refused) {
            EXPECT_FALSE(report.opened);
            // The box says why after its first line.
            const QString box = FormatLangString(kStringFileNotLoaded, Path(name + QStringLiteral(".pelx"))) +
                                QLatin1Char('\n') + QString::fromLatin1(c.reason);
            EXPECT_TRUE(report.boxes.contains(box)) << report.boxes.join(u'|').toStdString();
        } else {
            ExpectSurvived(report, c.label);
        }
    }
}

} // namespace
