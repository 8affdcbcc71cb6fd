// The TAVO tag page driven as a user would: tags added and removed, the form over the selected
// tags and its rules (one update kind always, the interval's range, system and read-only tags),
// and Apply with the tag uses it leaves, through a save and reopen.
#include "CTAVOTagSelectionDlg.h"

#include "CTagSelectDlg.h"
#include "CTagSelectDlgIds.h"

#include "../alarm/AlarmPageFixture.h"
#include "ProjectReopen.h"
#include "ShownCellText.h"
#include "TypeIds.h"
#include "Validation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace TavoTagIds;

namespace {

const QString kTrigger = QStringLiteral("0.0.116.3"); // the service's control tag in the shipped settings
const QString kOutput = QStringLiteral("3.1.0");      // a digital output: its direction can be chosen
const QString kOutput2 = QStringLiteral("3.4.0");
const QString kInput = QStringLiteral("1.2.0");         // a digital input: read only
const QString kSystem = QStringLiteral("0.1013.0.4.0"); // not watchable for changes

// Every test starts from SetUp: a system tag is appended at kSystem and only then is the page
// shown. So the model already holds that tag when a test begins, and the page's list starts empty.
class TavoTagSelectionPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tag is built and appended before the first Show. Tests that later read or push
        // kSystem find it in the model without needing to show the page again.
        TagRecord system;
        system.Construct(QStringLiteral("S0_SYS_Watchdog"), {}, QStringLiteral("SYS"), 1013, kSystem, 1, 1, 1);
        harness.model().AppendTag(system);
        harness.Show(node);
    }

    CTAVOTagSelectionDlg& page() { return harness.page(); }
    CListCtrlEx& list() { return *page().item<CListCtrlEx>(kListTags); }
    // Looks the tag up by its address through FindTagByName and returns the record by value. A
    // missing address fails the test without stopping it, and the default-constructed record is
    // returned.
    TagRecord Tag(const QString& address)
    {
        TagRecord tag;
        EXPECT_TRUE(harness.model().FindTagByName(address, tag)) << address.toStdString();
        return tag;
    }
    // The first position of the address in the model's tag store. The control-tag uses on the
    // trigger are compared against these positions.
    int PositionOf(const QString& address) { return harness.model().Tags.FirstPositionAt(address); }
    // The control tag's uses by the tags that follow it.
    std::vector<TagServiceLink> ControlUses()
    {
        std::vector<TagServiceLink> uses;
        // Keeps only the trigger's TavoControlTagLink entries, in the order they are stored. The
        // expectations compare whole vectors, so that order is part of what is checked.
        for (const TagServiceLink& use : Tag(kTrigger).RelatedServices) {
            if (use.ServiceId == ServiceId::TavoControlTagLink)
                uses.push_back(use);
        }
        return uses;
    }
    void Choose(std::initializer_list<QString> addresses)
    {
        std::vector<TagRecord> chosen;
        for (const QString& address : addresses)
            chosen.push_back(Tag(address));
        // Hands the records to the page as the chooser would deliver them, without opening the
        // chooser dialog.
        page().OnTagsChosen(chosen);
    }
    void Select(std::initializer_list<int> rows) { SelectListRows(list(), rows); }
    QStringList Rows()
    {
        QStringList names;
        for (int row = 0; row < list().GetItemCount(); ++row)
            names << list().GetItemText(row, 0);
        return names;
    }
    // Reads the page's own pushed-tag list rather than the model, so it shows what the form has
    // written before Apply. A row past the end throws from at().
    const TagRecordExtra& Listed(int row) { return page().PushedTags().at(size_t(row)).Tavo; }
    bool Checked(int id) { return page().isItemChecked(id); }
    bool Enabled(int id) { return page().control(id)->isEnabled(); }
    int ComboIndex(int id) { return page().item<QComboBox>(id)->currentIndex(); }
    // Pushes the tags by applying them from the page, each with the form's settings as set.
    void PushAndApply(std::initializer_list<QString> addresses)
    {
        // Choosing alone leaves the model untouched. The press of Apply is what stores the rows
        // with the form's current settings.
        Choose(addresses);
        harness.Press(kButtonApply);
    }

    PageHarness<CTAVOTagSelectionDlg> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::TavoTagLink, QStringLiteral("TAVO Tags"));
};

TEST_F(TavoTagSelectionPageTest, TheTemplateHoldsThePagesControls)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(TavoTagSelectionPageTest, ANewProjectListsNothingAndTheFormIsResetAndDisabled)
{
    EXPECT_EQ(list().GetColumnCount(), 1);
    EXPECT_EQ(list().GetColumnTitle(0), QStringLiteral("Tags Name"));
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_EQ(page().itemText(kStaticControlTag), QStringLiteral("TAVOUpdateTrigger"));
    EXPECT_EQ(page().itemText(kEditInterval), QStringLiteral("60"));
    // With nothing selected, every form control and Remove stay disabled. Apply stays enabled.
    for (int id : {kCheckInterval.id, kEditInterval.id, kComboUnit.id, kCheckOnChange.id, kCheckControlTag.id,
                   kComboDirection.id, kButtonRemove.id})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kButtonApply));
    EXPECT_FALSE(Checked(kCheckInterval) || Checked(kCheckOnChange) || Checked(kCheckControlTag));
}

TEST_F(TavoTagSelectionPageTest, ChosenTagsAreAddedOnceWithTheDefaultUpdateKind)
{
    // kInput is chosen in both calls but must be listed once, at the place where it was first
    // added.
    Choose({kOutput, kInput});
    Choose({kInput, kOutput2});
    EXPECT_EQ(Rows(), (QStringList{Tag(kOutput).TagName, Tag(kInput).TagName, Tag(kOutput2).TagName}));
    EXPECT_EQ(Listed(0), (TagRecordExtra{1, 60, 0, 0, 0, 1, {}, {}})) << "interval, as DefaultSettings.ini says";
    EXPECT_EQ(Listed(1).Access, 0) << "a read-only tag is pushed one way";
    // PublishToTavo is still 0 on the model's record, even though the row is already listed.
    EXPECT_EQ(Tag(kOutput).PublishToTavo, 0) << "nothing reaches the model before Apply";
    Select({0});
    harness.Screenshot(QStringLiteral("tavo-tags-page"));
    // Showing the node again rebuilds the list from the model. The three unapplied rows therefore
    // disappear.
    harness.Show(node);
    EXPECT_EQ(list().GetItemCount(), 0) << "shown again: what was not applied is dropped";
}

TEST_F(TavoTagSelectionPageTest, TheChooserDeliversWhileOpenAndTheFirstNewRowIsSelected)
{
    Choose({kOutput});
    QStringList offered;
    // Press(kButtonSelect) blocks inside the chooser's modal loop, so the chooser is driven by a
    // timer queued beforehand. The timer fires once that loop is running.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<CTagSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        auto* tags = chooser->item<CListCtrlEx>(kListTagSelect);
        // The two OK presses overlap on row 1. offered therefore holds four names, and
        // removeDuplicates leaves three new tags after the existing kOutput row.
        for (const QList<int>& rows : {QList<int>{0, 1}, QList<int>{1, 2}}) { // OK twice: it stays open
            SelectListRows(*tags, rows);
            for (int row : rows)
                offered << tags->GetItemText(row, 1);
            // Focus is moved to OK before the click, as a user's click would move it.
            chooser->control(IDOK)->setFocus();
            qobject_cast<QAbstractButton*>(chooser->control(IDOK))->click();
        }
        // Rejecting ends the modal loop, so the Press call above returns and the checks below run.
        static_cast<QDialog*>(chooser)->reject(); // Cancel
    });
    harness.Press(kButtonSelect);
    offered.removeDuplicates();
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(Rows(), QStringList{Tag(kOutput).TagName} + offered);
    // Row 1 is the first row the chooser added, since row 0 was already listed before.
    EXPECT_EQ(list().GetSelectedRows(), QList<int>{1});
    EXPECT_TRUE(Enabled(kButtonRemove));
    EXPECT_TRUE(Checked(kCheckInterval)) << "the form shows the selected new row";
}

TEST_F(TavoTagSelectionPageTest, UncheckingTheOnlyUpdateKindChecksItAgain)
{
    Choose({kOutput});
    Select({0});
    const struct {
        const char* name;
        int only; // the one kind checked before the click
    } cases[] = {{"interval", kCheckInterval}, {"on change", kCheckOnChange}, {"control tag", kCheckControlTag}};
    // For each case, all three boxes are first checked and then every box except c.only is
    // unchecked. The click then tries to uncheck the last one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int box : {kCheckInterval.id, kCheckOnChange.id, kCheckControlTag.id})
            harness.Set({{box, true}});
        for (int box : {kCheckInterval.id, kCheckOnChange.id, kCheckControlTag.id}) {
            if (box != c.only)
                harness.Set({{box, false}});
        }
        // The snapshot is taken after the setup writes, so only the click's effect is compared.
        const TagRecordExtra before = Listed(0);
        page().item<QCheckBox>(c.only)->click();
        EXPECT_TRUE(Checked(c.only));
        EXPECT_EQ(Listed(0), before) << "nothing written";
    }
}

TEST_F(TavoTagSelectionPageTest, TheUpdateKindsAndDirectionAreWrittenIntoTheSelectedTags)
{
    Choose({kOutput, kOutput2});
    Select({0});
    // The control tag is checked before interval is unchecked. The other order would make interval
    // the only kind checked, and unchecking it would be refused.
    harness.Set({{kCheckControlTag, true}, {kCheckInterval, false}, {kComboDirection, 0}});
    // Turning control-tag update on stores the control tag's name and the trigger's address into
    // the row as well.
    EXPECT_EQ(Listed(0), (TagRecordExtra{0, 0, 0, 0, 1, 0, QStringLiteral("TAVOUpdateTrigger"), kTrigger}));
    EXPECT_FALSE(Enabled(kEditInterval)) << "the interval fields follow their box";

    // Two selected: the form shows the upper one, a change goes into both.
    Select({1, 0});
    EXPECT_TRUE(Checked(kCheckControlTag));
    EXPECT_FALSE(Checked(kCheckInterval));
    // With both rows selected, this one change is written into both rows. That is why the two rows
    // end up equal and both keep ControlTagUpdate.
    harness.Set({{kCheckOnChange, true}});
    EXPECT_EQ(Listed(1), Listed(0));
    EXPECT_EQ(Listed(1).OnChangeUpdate, 1);
    EXPECT_EQ(Listed(1).ControlTagUpdate, 1);
}

TEST_F(TavoTagSelectionPageTest, TheIntervalIsCheckedWhenTheEditIsLeft)
{
    Choose({kOutput});
    Select({0});
    const QString rangeMessage = FormatLangString(kStringValueRangeError, 1, 65535);
    const struct {
        const char* typed;
        const char* shown;
        quint32 stored;
        bool refused;
    } cases[] = {
        {"0", "1", 1, true},          {"65536", "1", 1, true},          {"", "1", 1, true},
        {"4294967297", "1", 1, true}, // would wrap round to 1 in 32 bits
        {"1", "1", 1, false},         {"65535", "65535", 65535, false}, {"30", "30", 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the messages of the previous case, so each case is judged on its own box.
        harness.Forget();
        harness.Set({{kEditInterval, QString::fromUtf8(c.typed)}});
        EXPECT_TRUE(harness.messages().isEmpty()) << "typing alone says nothing";
        LeaveControl(page(), kEditInterval);
        EXPECT_EQ(harness.messages(), c.refused ? QStringList{rangeMessage} : QStringList{});
        if (c.refused) {
            // The first recorded box must carry the stop icon flag.
            EXPECT_EQ(harness.boxes().boxes().at(0).flags & MB_ICONSTOP, unsigned(MB_ICONSTOP));
        }
        EXPECT_EQ(page().itemText(kEditInterval), QString::fromUtf8(c.shown));
        EXPECT_EQ(Listed(0).Interval, c.stored);
    }
}

// Apply clicked while the edit holds a bad interval: one box, the interval stays as typed with the
// keys in it, and nothing is stored. Both ends are taken; a refusal after each shows that the
// stored value is the one before, never the range's first.
TEST_F(TavoTagSelectionPageTest, ApplyRefusesABadIntervalAsTypedAndStoresNothing)
{
    // The tag is pushed and applied first, so the model already holds it with the default interval
    // before any typing.
    PushAndApply({kOutput});
    Select({0});
    ASSERT_TRUE(Checked(kCheckInterval));
    // The page window must be active for the clicks to move keyboard focus. Otherwise the focus
    // check after a refusal would mean nothing.
    harness.page().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.page().window()));
    auto* edit = page().item<QLineEdit>(kEditInterval);
    const struct {
        const char* typed;
        bool refused;
        quint32 stored;
    } cases[] = {{"1", false, 1}, {"0", true, 1}, {"65535", false, 65535}, {"65536", true, 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Forget();
        QTest::mouseClick(edit, Qt::LeftButton);
        // Ctrl+A selects the edit's current text, so the typed keys replace it instead of being
        // appended.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        QTest::mouseClick(page().control(kButtonApply), Qt::LeftButton);
        // Lets the queued box and focus changes settle before the messages, text and focus are
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(harness.messages(),
                  c.refused ? QStringList{FormatLangString(kStringValueRangeError, 1, 65535)} : QStringList{});
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
        // PublishToTavo stays 1 after a refused Apply, so the tag is not unpushed by the refusal.
        EXPECT_EQ(Tag(kOutput).Tavo.Interval, c.stored);
        EXPECT_EQ(Tag(kOutput).PublishToTavo, 1);
        if (c.refused) {
            EXPECT_EQ(QApplication::focusWidget(), edit) << "the keys are in the interval";
        }
    }
}

TEST_F(TavoTagSelectionPageTest, SystemAndReadOnlyTagsLimitTheForm)
{
    // As a file can hold it: a system tag pushed on change only.
    harness.model().AddTavoTagUses(kSystem, TagRecordExtra{0, 0, 0, 1, 0, 0, {}, {}});
    harness.model().AddTavoTagUses(kOutput, TagRecordExtra{0, 0, 1, 1, 0, 1, {}, {}});
    // Shown again so the page loads the two uses added to the model after SetUp's Show.
    harness.Show(node);
    ASSERT_EQ(Rows().size(), 2);
    // The page's row order is not assumed; each row is found by its tag name.
    const int outputRow = Rows().indexOf(Tag(kOutput).TagName);
    const int systemRow = Rows().indexOf(Tag(kSystem).TagName);

    Select({outputRow});
    EXPECT_TRUE(Enabled(kCheckOnChange));
    EXPECT_TRUE(Checked(kCheckOnChange));
    EXPECT_TRUE(Enabled(kComboDirection));
    EXPECT_EQ(ComboIndex(kComboDirection), 1);

    Select({systemRow});
    EXPECT_FALSE(Enabled(kCheckOnChange));
    EXPECT_FALSE(Checked(kCheckOnChange));
    // The system tag was stored as on change only. Since on change is not allowed for it, the form
    // shows interval with the default 60.
    EXPECT_TRUE(Checked(kCheckInterval)) << "on change only falls back to interval";
    EXPECT_EQ(page().itemText(kEditInterval), QStringLiteral("60"));
    EXPECT_FALSE(Enabled(kComboDirection)) << "read only";
    EXPECT_EQ(ComboIndex(kComboDirection), 0);

    // One system tag among the selection is enough; the write drops on change from both.
    Select({outputRow, systemRow});
    EXPECT_FALSE(Enabled(kCheckOnChange));
    harness.Set({{kEditInterval, QStringLiteral("15")}});
    // Leaving the edit validates 15 and writes it into both selected rows before Apply stores
    // them.
    LeaveControl(page(), kEditInterval);
    harness.Press(kButtonApply);
    for (const QString& address : {kOutput, kSystem}) {
        EXPECT_EQ(Tag(address).Tavo.OnChangeUpdate, 0) << address.toStdString();
        EXPECT_EQ(Tag(address).Tavo.IntervalUpdate, 1) << address.toStdString();
        EXPECT_EQ(Tag(address).Tavo.Interval, 15u) << address.toStdString();
    }
}

// A read-only tag anywhere in the selection locks the direction, whichever row comes last.
TEST_F(TavoTagSelectionPageTest, AReadOnlyTagAnywhereInTheSelectionLocksTheDirection)
{
    const struct {
        const char* name;
        std::initializer_list<QString> chosen;
    } cases[] = {
        {"read-only tag first", {kInput, kOutput}},
        {"read-only tag last", {kOutput, kInput}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case, so rows chosen in the previous case do not carry over. The
        // fixture's harness is left unused here.
        PageHarness<CTAVOTagSelectionDlg> fresh;
        fresh.Show(node);
        std::vector<TagRecord> chosen;
        for (const QString& address : c.chosen) {
            TagRecord tag;
            ASSERT_TRUE(fresh.model().FindTagByName(address, tag));
            chosen.push_back(tag);
        }
        fresh.page().OnTagsChosen(chosen);
        SelectListRows(*fresh.page().item<CListCtrlEx>(kListTags), {0, 1});
        auto* direction = fresh.page().item<QComboBox>(kComboDirection);
        EXPECT_FALSE(direction->isEnabled());
        direction->setFocus();
        // A key press on the disabled combo must not change the stored direction of the read-only
        // tag.
        QTest::keyClick(direction, Qt::Key_Down); // what a user tries on the combo
        fresh.Press(kButtonApply);
        TagRecord input;
        ASSERT_TRUE(fresh.model().FindTagByName(kInput, input));
        EXPECT_EQ(input.Tavo.Access, 0) << "a read-only tag is still pushed one way";
    }
}

TEST_F(TavoTagSelectionPageTest, ApplyLeavesExactlyThePushAndControlUses)
{
    // Row 0 gets control-tag update on top of its default interval. Row 2 gets control tag only.
    // Row 1, kInput, keeps the defaults and so gets no control use.
    Choose({kOutput, kInput, kOutput2});
    Select({0});
    harness.Set({{kCheckControlTag, true}});
    Select({2});
    harness.Set({{kCheckControlTag, true}, {kCheckInterval, false}});
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_TRUE(harness.logLines().isEmpty());
    for (const QString& address : {kOutput, kInput, kOutput2}) {
        // Each pushed tag carries exactly one link, TavoTagLink with 0. Its control-tag uses sit
        // on the trigger instead.
        EXPECT_EQ(Tag(address).PublishToTavo, 1);
        EXPECT_EQ(Tag(address).RelatedServices, std::vector<TagServiceLink>{MakeIntPair(ServiceId::TavoTagLink, 0)});
    }
    // The trigger holds one control use per control-updated tag, valued by that tag's position in
    // the store. That means kOutput and kOutput2, in that order.
    EXPECT_EQ(ControlUses(),
              (std::vector<TagServiceLink>{MakeIntPair(ServiceId::TavoControlTagLink, PositionOf(kOutput)),
                                           MakeIntPair(ServiceId::TavoControlTagLink, PositionOf(kOutput2))}));

    // Removing a tag touches the model only at Apply.
    Select({0});
    harness.Press(kButtonRemove);
    // The row leaves the list at once, while the model still shows kOutput pushed until Apply.
    EXPECT_EQ(Rows(), (QStringList{Tag(kInput).TagName, Tag(kOutput2).TagName}));
    EXPECT_EQ(Tag(kOutput).PublishToTavo, 1);
    harness.Press(kButtonApply);
    EXPECT_EQ(Tag(kOutput).PublishToTavo, 0);
    EXPECT_TRUE(Tag(kOutput).RelatedServices.empty());
    EXPECT_EQ(ControlUses(),
              std::vector<TagServiceLink>{MakeIntPair(ServiceId::TavoControlTagLink, PositionOf(kOutput2))});

    // Everything removed: no push flag, no settings, no TAVO use is left anywhere.
    Select({0, 1});
    harness.Press(kButtonRemove);
    harness.Press(kButtonApply);
    // Every tag in the store is checked, including the trigger and the system tag, so no stale use
    // or setting survives anywhere.
    for (const TagRecord& tag : harness.model().Tags.All()) {
        EXPECT_EQ(tag.PublishToTavo, 0) << tag.TagName.toStdString();
        EXPECT_EQ(tag.Tavo, TagRecordExtra{}) << tag.TagName.toStdString();
        EXPECT_FALSE(CarriesUse(harness.model(), tag.ResID, ServiceId::TavoTagLink, 0));
        for (const TagServiceLink& use : tag.RelatedServices)
            EXPECT_NE(use.ServiceId, ServiceId::TavoControlTagLink) << tag.TagName.toStdString();
    }
}

TEST_F(TavoTagSelectionPageTest, SaveAndReopenKeepsWhatThePageWrote)
{
    Choose({kOutput, kInput, kOutput2});
    Select({0});
    harness.Set({{kEditInterval, QStringLiteral("45")}, {kComboUnit, 2}});
    LeaveControl(page(), kEditInterval);
    Select({1});
    harness.Set({{kCheckOnChange, true}, {kCheckInterval, false}});
    Select({2});
    harness.Set({{kCheckControlTag, true}, {kComboDirection, 0}});
    harness.Press(kButtonApply);

    // The reopened model is separate from the harness's model. Each listed tag, the trigger
    // included, must read back exactly as it was saved.
    const std::unique_ptr<CDataCenter> reopened = SaveAndReopen(harness.model());
    for (const QString& address : {kOutput, kInput, kOutput2, kTrigger}) {
        SCOPED_TRACE(address.toStdString());
        TagRecord saved, read;
        ASSERT_TRUE(harness.model().FindTagByName(address, saved));
        ASSERT_TRUE(reopened->FindTagByName(address, read));
        EXPECT_EQ(read.PublishToTavo, saved.PublishToTavo);
        EXPECT_EQ(read.Tavo, saved.Tavo);
        EXPECT_EQ(read.RelatedServices, saved.RelatedServices);
    }
    EXPECT_EQ(Tag(kOutput).Tavo, (TagRecordExtra{1, 45, 2, 0, 0, 1, {}, {}}));
}

// The control tag named by a megabyte read from a file: the label shows its start only (a label
// lays out its whole text to find its size, which stalled the page), and the tag keeps its name.
TEST_F(TavoTagSelectionPageTest, AHugeControlTagNameIsShownCut)
{
    // A name of 1024 × 1024 'T' characters is written into the trigger's record.
    const QString huge(1024 * 1024, QLatin1Char('T'));
    TagRecord trigger = Tag(kTrigger);
    trigger.TagName = huge;
    harness.model().UpdateTagRecord(kTrigger, trigger);
    harness.Show(node);
    // Only the first kMaxShownCellLength characters reach the label, while the model keeps the
    // full name.
    EXPECT_EQ(page().itemText(kStaticControlTag), huge.left(kMaxShownCellLength));
    EXPECT_EQ(Tag(kTrigger).TagName, huge);
}

} // namespace
