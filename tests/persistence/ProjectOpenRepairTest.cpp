// Numbers and files a project open must not trust: a slot count the product cannot hold, service
// uses that name no entry, a negative zero, special files and a file too big for memory. What the
// open repairs it repairs at once, so the first save already holds the repaired form.
#include "ProjectFrameFixture.h"

#include "ProjectTextEdits.h"
#include "ResultCodes.h"
#include "SerialPortOffer.h"
#include "TypeIds.h"
#include "ThreadCpuTimer.h"

#include <QDir>

#include <limits>
#include <new>

#include <sys/stat.h>

namespace {

// Limit in milliseconds, read from ThreadCpuTimer, within which each refused open must finish. An
// open that walks a huge slot count or keeps reading an endless file breaks this expectation and
// does not simply pass late.
constexpr qint64 kPromptOpenMs = 10000;

// Adds two helpers to ProjectFrameTest: one runs a save-open-save round trip, and one edits a
// saved text before it is opened again.
class ProjectOpenRepair : public ProjectFrameTest {
protected:
    // Opens the text, saves it, opens that save and saves again; both saves' texts.
    std::pair<QByteArray, QByteArray> TwoSaves(const QByteArray& text)
    {
        // The second open reads the first save's output, not the original text. If the two saves
        // match, every repair was already written by the first save; a repair made only at a later
        // save would make them differ. Both opens pass prompt 0, so no question box interrupts
        // them.
        CDataCenter first;
        EXPECT_EQ(OpenText(first, text, 0), kS_OK);
        // Both saves use the same file name, so the name cannot cause a difference between the two
        // texts.
        const QByteArray once = SavedText(first, QStringLiteral("once.pelx"));
        CDataCenter second;
        EXPECT_EQ(OpenText(second, once, 0), kS_OK);
        return {once, SavedText(second, QStringLiteral("once.pelx"))};
    }

    static QByteArray WithResultAfter(const QByteArray& text, const QByteArray& anchor, const QByteArray& name,
                                      const QByteArray& value)
    {
        // This is EXPECT, not ASSERT, so a missing anchor or name is reported and the test still
        // returns the unedited text. Otherwise that case would quietly test the original file.
        EXPECT_TRUE(ProjectTextEdits::HasResultAfter(text, anchor, name)) << name.toStdString();
        return ProjectTextEdits::WithResultAfter(text, anchor, name, value);
    }
};

// The project is built with 5 slots, and only MaxSlotCount is rewritten. The values are 13, one
// past the accepted 12; large counts up to INT_MAX; 99999999999, which does not fit in 32 bits;
// and negatives down to INT_MIN. Each must fail fast and leave the model empty.
TEST_F(ProjectOpenRepair, ASlotCountPastWhatTheProductHoldsIsRefused)
{
    CDataCenter model4100;
    BuildProject(model4100, QStringLiteral("ulTEK 4100-CPU15-C-T"), 5);
    const QByteArray saved = SavedText(model4100, QStringLiteral("4100.pelx"));
    for (const char* count : {"13", "2000000000", "2147483647", "99999999999", "-1", "-2147483648"}) {
        CDataCenter model;
        // A fresh timer for each count, so each open is timed on its own.
        const ThreadCpuTimer clock;
        EXPECT_EQ(OpenText(model, WithAttribute(saved, "Project", "MaxSlotCount", count), 0), kE_FAIL) << count;
        EXPECT_LT(clock.ElapsedMs(), kPromptOpenMs) << count;
        ExpectEmptyModel(model, count);
    }
    CDataCenter model;
    // 12 is the largest count that still opens, which marks the boundary the refused values sit
    // past.
    EXPECT_EQ(OpenText(model, WithAttribute(saved, "Project", "MaxSlotCount", "12"), 0), kS_OK);
}

// The loops over the slots stop at the slot mask whatever count the model was given.
TEST_F(ProjectOpenRepair, SlotLoopsEndAtTheSlotMask)
{
    CDataCenter model;
    BuildProject(model, QStringLiteral("ulTEK 4100-CPU15-C-T"), 12);
    // This list is taken while the count is still 12 and serves as the reference.
    const std::vector<SerialPortChoice> offered = OfferedSerialPorts(model, 0);
    // Sets the count directly, past the open's check. The slot loops must still end at slot 15,
    // and marking S1_P0 must leave the offered list the same size.
    model.MaxSlotCount = std::numeric_limits<int>::max();
    EXPECT_EQ(model.LastSlotInMask(), 15);
    model.MarkSerialPortUsed(QStringLiteral("S1_P0"), 1);
    EXPECT_EQ(OfferedSerialPorts(model, 0).size(), offered.size());
}

TEST_F(ProjectOpenRepair, UsesNamingNoEntryOfTheirServiceAreDroppedOnOpen)
{
    CDataCenter model;
    BuildProject(model, QStringLiteral("ulTEK 4200-5-C-T"));
    // An empty mail list guarantees that the AlarmMail use with item 5 names no entry. The
    // Dnp3Point use is the control that must survive.
    ASSERT_TRUE(model.AlarmMail.Entries.isEmpty());
    const TagServiceLink kept = MakeIntPair(ServiceId::Dnp3Point, 2);
    const QString name = model.Tags.All().front().TagName;
    model.Tags.EditFirstAt(model.Tags.All().front().ResID)->RelatedServices = {MakeIntPair(ServiceId::AlarmMail, 5),
                                                                               kept};
    const QByteArray saved = SavedText(model, QStringLiteral("uses.pelx"));
    // Anchoring on this tag's name element means the edited value is the first Index after this
    // tag, not one from another tag.
    const QByteArray anchor = "<TagName Result=\"" + name.toUtf8() + "\"";
    const struct {
        const char* label;
        QByteArray text;
    } cases[] = {
        {"past the list", saved},
        {"negative", WithResultAfter(saved, anchor, "Index", "-1")},
        {"written unsigned", WithResultAfter(saved, anchor, "Index", "4294967295")},
        {"largest", WithResultAfter(saved, anchor, "Index", "2147483647")},
    };
    for (const auto& c : cases) {
        CDataCenter opened;
        ASSERT_EQ(OpenText(opened, c.text, 0), kS_OK) << c.label;
        const TagRecord* tag = opened.Tags.FirstNamed(name);
        ASSERT_NE(tag, nullptr) << c.label;
        EXPECT_EQ(tag->RelatedServices, std::vector<TagServiceLink>{kept}) << c.label;
        // The repair must already be in the first save, so saving it again changes nothing.
        const auto [once, twice] = TwoSaves(c.text);
        EXPECT_EQ(once, twice) << c.label;
    }
}

TEST_F(ProjectOpenRepair, ANegativeZeroIsReadAsZeroSoTheSecondSaveMatchesTheFirst)
{
    CDataCenter model;
    ASSERT_TRUE(FilledProject::BuildLargestProject(model));
    const QByteArray saved = SavedText(model, QStringLiteral("largest.pelx"));
    // The message names what the build must contain. Without a FirstOnTime value there would be
    // nothing to edit.
    ASSERT_TRUE(saved.contains("<FirstOnTime Result=")) << "a high-voltage input module is placed";
    const QByteArray edited = WithResultAfter(saved, "<FirstOnTime", "FirstOnTime", "-0");
    const auto [once, twice] = TwoSaves(edited);
    EXPECT_EQ(once, twice);
    // This looks for any attribute value starting with -0, so the project itself must have none.
    EXPECT_FALSE(once.contains("\"-0")) << "no negative zero is written";
}

TEST_F(ProjectOpenRepair, SpecialFilesFailTheOpenAtOnce)
{
    // A FIFO and a directory are created under the test's names. /dev/zero and /dev/urandom never
    // reach end of file, so an open that reads until the end would not finish.
    const QString pipe = Path(QStringLiteral("pipe.pelx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = Path(QStringLiteral("folder.pelx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {pipe, folder, QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom")}) {
        CDataCenter model;
        CProjectLoader loader(model);
        const ThreadCpuTimer clock;
        // Prompt 1 opens as a user would, and special files must still fail without any question.
        EXPECT_EQ(loader.LoadProject(path, 1), kE_FAIL) << path.toStdString();
        EXPECT_LT(clock.ElapsedMs(), kPromptOpenMs) << path.toStdString();
        ExpectEmptyModel(model, qPrintable(path));
    }
}

// A tree that runs out of memory while the product is placed.
class ExhaustedTree : public RecordingTreeObserver {
public:
    // Every node insert throws std::bad_alloc, as a failed allocation would, so the open fails
    // while the product is being placed.
    NodeHandle InsertTreeNode(NodeHandle, const TemplateNodeInfo&) override { throw std::bad_alloc(); }
};

TEST_F(ProjectOpenRepair, RunningOutOfMemoryFailsTheOpenAndLeavesNothing)
{
    CDataCenter built;
    BuildProject(built, QStringLiteral("ulTEK 4200-5-C-T"));
    const QByteArray saved = SavedText(built, QStringLiteral("saved.pelx"));
    CDataCenter model;
    ExhaustedTree tree;
    EXPECT_EQ(OpenText(model, saved, 1, &tree), kE_FAIL);
    ExpectEmptyModel(model, "out of memory");
    // The same model opens again without the failing tree. This shows the failed open left nothing
    // in it that blocks a later open.
    EXPECT_EQ(OpenText(model, saved, 1), kS_OK) << "the next open works";
}

} // namespace
