// Project files no writer of ours produces: the open refuses what it cannot place safely and
// leaves no half-read project.
#include "ProjectFrameFixture.h"

#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "ResultCodes.h"

namespace {

class ProjectHostileFile : public ProjectFrameTest {
protected:
    // Builds and saves one project per test. It keeps the file's text and the names of the modules
    // in slots 1 and 2, so each case can edit the text and name the expected module in its
    // refusal.
    void SetUp() override
    {
        ProjectFrameTest::SetUp();
        CDataCenter model;
        BuildProject(model, QStringLiteral("ulTEK 4200-5-C-T"));
        // All six bits, slots 0 to 5, are set. The cases below need slots 1, 2 and 3 to exist and
        // treat 6 as past the controller.
        ASSERT_EQ(model.SlotMask, 0b111111);
        firstModule_ = model.GetSlotName(1).toUtf8();
        secondModule_ = model.GetSlotName(2);
        saved_ = SavedText(model, QStringLiteral("saved.pelx"));
        ASSERT_FALSE(saved_.isEmpty());
    }

    // The text with the element "<name ...>...</name>" taken out.
    static QByteArray Without(QByteArray text, const QByteArray& name, QByteArray* removed = nullptr)
    {
        // The trailing space after the name keeps "Slot_1" from matching "Slot_10" and requires
        // the element to carry attributes. The end tag is searched from that start onward.
        const qsizetype start = text.indexOf("<" + name + " ");
        const QByteArray end = "</" + name + ">";
        const qsizetype stop = text.indexOf(end, start);
        EXPECT_TRUE(start >= 0 && stop > start) << name.toStdString();
        // The length covers the whole element with its end tag. For example, a start at 10, an end
        // tag found at 50 and "</Slot_0>" of 9 bytes give 49 bytes.
        if (removed)
            *removed = text.mid(start, stop + end.size() - start);
        return text.remove(start, stop + end.size() - start);
    }

    // Slot 0's element moved behind slot 1's.
    QByteArray CpuAfterFirstModule() const
    {
        QByteArray cpu;
        // Slot 0 is cut out and inserted right after slot 1's end tag. sizeof counts the
        // terminating zero, hence the minus one.
        QByteArray text = Without(saved_, "Slot_0", &cpu);
        const qsizetype afterFirst = text.indexOf("</Slot_1>") + qsizetype(sizeof("</Slot_1>")) - 1;
        return text.insert(afterFirst, cpu);
    }

    QByteArray EmptyDeviceConfiguration() const
    {
        QByteArray text = saved_;
        // Keeps DeviceConfiguration's own start and end tags and drops everything between them.
        const qsizetype start = text.indexOf("<DeviceConfiguration>") + qsizetype(sizeof("<DeviceConfiguration>")) - 1;
        return text.remove(start, text.indexOf("</DeviceConfiguration>") - start);
    }

    QByteArray Renamed(const QByteArray& from, const QByteArray& to) const
    {
        QByteArray text = saved_;
        // Only bare tags without attributes are renamed. Both start and end tags change, so the
        // XML stays well formed and only the element's name is wrong.
        return text.replace("<" + from + ">", "<" + to + ">").replace("</" + from + ">", "</" + to + ">");
    }

    QByteArray firstModule_;
    QString secondModule_;
    QByteArray saved_;
};

TEST_F(ProjectHostileFile, UnsafeOrMisplacedSlotsAreRefusedAndNothingStays)
{
    const QByteArray wrongModule = "../Slot/" + firstModule_;
    const QString first = QString::fromUtf8(firstModule_);
    const QString second = secondModule_;
    const QString notFirst =
        QStringLiteral("Its slot 1 (%1) cannot be placed here: the file must start with the controller in slot 0.");
    const QString noSuchSlot =
        QStringLiteral("Its slot %1 (%2) cannot be placed here: the controller has no such slot.");
    const QString twice = QStringLiteral("Its slot %1 (%2) cannot be placed here: the file names that slot twice.");
    const QString noTemplate = QStringLiteral("Its slot %1 names \"%2\", whose template cannot be loaded.");
    const QString unnamed =
        QStringLiteral("Its element Project/Product/DeviceConfiguration/%1 names no slot or no module.");
    const QString noDevices = QStringLiteral("It holds no element Project/Product/DeviceConfiguration.");
    // Every case must fail with kE_FAIL and leave an empty model. templateMessage marks the cases
    // where a template is looked up and not found; these also raise exactly one message box naming
    // the RES folder, and all other cases raise none.
    const struct {
        const char* label;
        QByteArray text;
        bool templateMessage; // string 489 with the template's path
        QString reason;       // what follows "cannot be loaded"
    } cases[] = {
        {"module name with a folder", WithAttribute(saved_, "Slot_1", "Name", wrongModule.constData()), true,
         noTemplate.arg(QStringLiteral("1"), QString::fromUtf8(wrongModule))},
        {"module name with back slashes", WithAttribute(saved_, "Slot_1", "Name", "..\\Slot\\x"), true,
         noTemplate.arg(QStringLiteral("1"), QStringLiteral("..\\Slot\\x"))},
        {"module name with a drive", WithAttribute(saved_, "Slot_1", "Name", "C:42M-2116"), true,
         noTemplate.arg(QStringLiteral("1"), QStringLiteral("C:42M-2116"))},
        {"module name with two points", WithAttribute(saved_, "Slot_1", "Name", "42M..2116"), true,
         noTemplate.arg(QStringLiteral("1"), QStringLiteral("42M..2116"))},
        {"absolute module name", WithAttribute(saved_, "Slot_1", "Name", "/etc/passwd"), true,
         noTemplate.arg(QStringLiteral("1"), QStringLiteral("/etc/passwd"))},
        {"empty module name", WithAttribute(saved_, "Slot_1", "Name", ""), true,
         noTemplate.arg(QStringLiteral("1"), QString())},
        {"product name with a folder", WithAttribute(saved_, "Slot_0", "Name", "../RES/ulTEK 4200-5-C-T"), true,
         noTemplate.arg(QStringLiteral("0"), QStringLiteral("../RES/ulTEK 4200-5-C-T"))},
        {"unknown module", WithAttribute(saved_, "Slot_1", "Name", "42M-9999"), true,
         noTemplate.arg(QStringLiteral("1"), QStringLiteral("42M-9999"))},
        {"module as product", WithAttribute(saved_, "Slot_0", "Name", firstModule_.constData()), true,
         noTemplate.arg(QStringLiteral("0"), first)},
        {"slot past the controller", WithAttribute(saved_, "Slot_1", "Result", "6"), false,
         noSuchSlot.arg(QStringLiteral("6"), first)},
        {"power slot of another series", WithAttribute(saved_, "Slot_1", "Result", "15"), false,
         noSuchSlot.arg(QStringLiteral("15"), first)},
        {"negative slot", WithAttribute(saved_, "Slot_1", "Result", "-1"), false,
         noSuchSlot.arg(QStringLiteral("-1"), first)},
        {"huge slot", WithAttribute(saved_, "Slot_1", "Result", "99999999999"), false,
         noSuchSlot.arg(QStringLiteral("99999999999"), first)},
        {"second CPU slot", WithAttribute(saved_, "Slot_1", "Result", "0"), false,
         twice.arg(QStringLiteral("0"), first)},
        {"slot given twice", WithAttribute(saved_, "Slot_2", "Result", "1"), false,
         twice.arg(QStringLiteral("1"), second)},
        {"CPU slot not first", CpuAfterFirstModule(), false, notFirst.arg(first)},
        {"no CPU slot", Without(saved_, "Slot_0"), false, notFirst.arg(first)},
        {"no slots", EmptyDeviceConfiguration(), false,
         QStringLiteral("Its element Project/Product/DeviceConfiguration names no slot.")},
        {"slot without module name", WithAttribute(saved_, "Slot_1", "Name", nullptr), false,
         unnamed.arg(QStringLiteral("Slot_1"))},
        {"slot without number", WithAttribute(saved_, "Slot_3", "Result", nullptr), false,
         unnamed.arg(QStringLiteral("Slot_3"))},
        {"no device configuration", Renamed("DeviceConfiguration", "Devices"), false, noDevices},
        {"no product", Renamed("Product", "Produce"), false, noDevices},
        {"no system information", Renamed("SystemInformation", "System"), false,
         QStringLiteral("Its element Project/Product/SystemInformation is missing or could not be read.")},
        {"no tag configuration", Renamed("TagConfiguration", "Tags"), false,
         QStringLiteral("Its element Project/Product/TagConfiguration is missing or could not be read.")},
        {"cut short", saved_.left(saved_.size() / 2), false, QString()},
        {"empty file", QByteArray(), false,
         QStringLiteral(
             "Its XML breaks off or is not well formed: No document element found at offset 0 of the file.")},
    };
    // The text of kStringFileNotLoaded is cut at its first "%s" and only what follows is kept. A
    // box must end with that tail, whatever path was put in front of it.
    const QString notLoaded = LoadLangString(kStringFileNotLoaded).section(QStringLiteral("%s"), 1);
    ASSERT_FALSE(notLoaded.isEmpty());
    for (const auto& c : cases) {
        boxes_.Clear();
        CDataCenter model;
        RecordingTreeObserver tree;
        const QString path = Path(QStringLiteral("hostile.pelx"));
        WriteBytes(path, c.text);
        CProjectLoader loader(model, &tree);
        // Each case writes over the same file name, so no text from an earlier case can reach a
        // later one.
        EXPECT_EQ(loader.LoadProject(path, 1), kE_FAIL) << c.label;
        ExpectEmptyModel(model, c.label);
        EXPECT_TRUE(tree.placed.empty()) << c.label << ": the tree was told to show a failed open";
        // For the cut-short file the parser's detail depends on where the cut falls, so only the
        // "Its XML breaks off" prefix is checked. Note that 99999999999 exceeds a 32-bit int, yet
        // its reason still quotes the digits as written.
        if (c.reason.isEmpty())
            EXPECT_TRUE(loader.Refusal().startsWith(QStringLiteral("Its XML breaks off"))) << c.label;
        else
            EXPECT_EQ(loader.Refusal(), c.reason) << c.label;
        if (c.templateMessage) {
            ASSERT_EQ(boxes_.texts().size(), 1) << c.label;
            EXPECT_TRUE(boxes_.texts()[0].endsWith(notLoaded)) << c.label;
            EXPECT_TRUE(boxes_.texts()[0].contains(QStringLiteral("RES"))) << c.label;
        } else {
            EXPECT_TRUE(boxes_.texts().isEmpty()) << c.label;
        }
    }
}

TEST_F(ProjectHostileFile, AFailedOpenClearsAModelThatHeldAProject)
{
    CDataCenter model;
    ASSERT_EQ(OpenText(model, saved_, 1), kS_OK);
    ASSERT_FALSE(model.Tags.empty());
    // Renumbering slot 2 to 1 names slot 1 twice. The failed open must clear the model that
    // already held a project, not leave it as it was.
    EXPECT_EQ(OpenText(model, WithAttribute(saved_, "Slot_2", "Result", "1"), 1), kE_FAIL);
    ExpectEmptyModel(model, "after a project");
    // And the next good file opens as into a fresh model.
    ASSERT_EQ(OpenText(model, saved_, 1), kS_OK);
    // Reopening the good file and saving it must reproduce the original bytes, so nothing from the
    // failed open remains.
    EXPECT_TRUE(SavedText(model, QStringLiteral("again.pelx")) == saved_);
}

TEST_F(ProjectHostileFile, TheSlotCountOfA4100ProjectIsTheFilesOwn)
{
    CDataCenter model4100;
    BuildProject(model4100, QStringLiteral("ulTEK 4100-CPU15-C-T"), 5);
    const QByteArray saved4100 = SavedText(model4100, QStringLiteral("4100.pelx"));
    // For this 4100 product the file's MaxSlotCount is taken: 8 is accepted, a missing count gives
    // 12, and 3 fails because the five-slot project fills slots past it. The 4200 product ignores
    // the file's 8 and keeps 5.
    const struct {
        const char* label;
        QByteArray text;
        int result;
        int maxSlotCount;
    } cases[] = {
        {"4100 with more slots", WithAttribute(saved4100, "Project", "MaxSlotCount", "8"), kS_OK, 8},
        {"4100 without the count", WithAttribute(saved4100, "Project", "MaxSlotCount", nullptr), kS_OK, 12},
        {"4100 with fewer slots than it holds", WithAttribute(saved4100, "Project", "MaxSlotCount", "3"), kE_FAIL, 0},
        {"4200 keeps its template's count", WithAttribute(saved_, "Project", "MaxSlotCount", "8"), kS_OK, 5},
    };
    for (const auto& c : cases) {
        CDataCenter model;
        EXPECT_EQ(OpenText(model, c.text, 0), c.result) << c.label;
        // A failed open leaves MaxSlotCount at 0, as ExpectEmptyModel also requires.
        EXPECT_EQ(model.MaxSlotCount, c.maxSlotCount) << c.label;
    }

    // A count the product does not hold is refused with its reason.
    const struct {
        const char* count;
        const char* reason;
    } counts[] = {
        {"13", "Its slot count 13 lies outside 0 to 12, the slots of ulTEK 4100-CPU15-C-T."},
        {"-1", "Its slot count -1 lies outside 0 to 12, the slots of ulTEK 4100-CPU15-C-T."},
    };
    // 13 and -1 both fall outside 0 to 12. Each is refused with a reason that quotes the count as
    // written and names the product.
    for (const auto& c : counts) {
        CDataCenter model;
        const QString path = Path(QStringLiteral("counted.pelx"));
        WriteBytes(path, WithAttribute(saved4100, "Project", "MaxSlotCount", c.count));
        CProjectLoader loader(model);
        EXPECT_EQ(loader.LoadProject(path, 0), kE_FAIL) << c.count;
        EXPECT_EQ(loader.Refusal(), QString::fromLatin1(c.reason));
    }
}

} // namespace
