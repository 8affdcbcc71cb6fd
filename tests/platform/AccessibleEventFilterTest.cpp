// What of a window's accessibility events reaches a screen reader: a control not shown tells
// nothing until it shows, and then only what changed of what a screen reader keeps; a name set to
// the words it has is not sent; a field tells its caret only after its focus; a list reached by
// Tab tells its current row as the focus. Recorded where the platform's bridge would get them.
#include "AccessibleEventFilter.h"
#include "AccessibleEventLog.h"
#include "CListCtrlEx.h"
#include "FieldEntry.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using FieldEntry::ShowActive;

// A window with a field and a check box on it, and a page with the same two that is not shown.
class AccessibleEventFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        AccessibleEventFilter::Install(); // above the log, as above the bridge
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control :
             {static_cast<QWidget*>(shownField), static_cast<QWidget*>(shownCheck), static_cast<QWidget*>(page)})
            layout->addWidget(control);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(hiddenField);
        pageLayout->addWidget(hiddenCheck);
        shownField->setAccessibleName(QStringLiteral("Server"));
        hiddenField->setAccessibleName(QStringLiteral("Password"));
        page->hide();
        ShowActive(window);
        ASSERT_TRUE(window.isActiveWindow());
        AccessibleEventLog::Clear();
    }

    // The events of the object (its items' too), in the order sent.
    static QList<AccessibleEventLog::Entry> eventsOf(const QObject* object)
    {
        QList<AccessibleEventLog::Entry> found;
        for (const AccessibleEventLog::Entry& entry : AccessibleEventLog::All()) {
            if (entry.object == object)
                found.append(entry);
        }
        return found;
    }

    static qsizetype countOf(const QObject* object, QAccessible::Event type)
    {
        const QList<AccessibleEventLog::Entry> events = eventsOf(object);
        return std::count_if(events.begin(), events.end(),
                             [type](const AccessibleEventLog::Entry& e) { return e.type == type; });
    }

    static std::string describe(const QList<AccessibleEventLog::Entry>& events)
    {
        std::string lines;
        for (const AccessibleEventLog::Entry& e : events)
            lines += QStringLiteral("0x%1 \"%2\"\n").arg(int(e.type), 0, 16).arg(e.name).toStdString();
        return lines;
    }

    AccessibleEventLog log;
    QWidget window;
    QLineEdit* shownField = new QLineEdit(QStringLiteral("10.0.0.1"));
    QCheckBox* shownCheck = new QCheckBox(QStringLiteral("Enabled"));
    QWidget* page = new QWidget;
    QLineEdit* hiddenField = new QLineEdit(QStringLiteral("secret"));
    QCheckBox* hiddenCheck = new QCheckBox(QStringLiteral("Enabled"));
};

struct ChangeCase {
    const char* name;
    QAccessible::Event sent; // what the change tells when the control shows
    std::function<void(QLineEdit&, QCheckBox&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

const ChangeCase kChanges[] = {
    {"TextSet", QAccessible::TextUpdated, [](QLineEdit& field, QCheckBox&) { field.setText(QStringLiteral("new")); }},
    {"CaretMoved", QAccessible::TextCaretMoved, [](QLineEdit& field, QCheckBox&) { field.setCursorPosition(1); }},
    {"TextSelected", QAccessible::TextSelectionChanged, [](QLineEdit& field, QCheckBox&) { field.setSelection(0, 2); }},
    {"Disabled", QAccessible::StateChanged, [](QLineEdit& field, QCheckBox&) { field.setEnabled(false); }},
    {"Checked", QAccessible::StateChanged, [](QLineEdit&, QCheckBox& check) { check.setChecked(true); }},
    {"Renamed", QAccessible::NameChanged,
     [](QLineEdit& field, QCheckBox&) { field.setAccessibleName(QStringLiteral("Host")); }},
    {"Described", QAccessible::DescriptionChanged,
     [](QLineEdit& field, QCheckBox&) { field.setAccessibleDescription(QStringLiteral("IPv4")); }},
};

class HiddenControlTest : public AccessibleEventFilterTest, public testing::WithParamInterface<ChangeCase> {};

// The change on the page not shown sends nothing; the same change on the window's own controls is
// sent, the filter lets it through.
TEST_P(HiddenControlTest, AControlNotShownSendsNothing)
{
    GetParam().change(*hiddenField, *hiddenCheck);
    EXPECT_EQ(eventsOf(hiddenField).size() + eventsOf(hiddenCheck).size(), 0)
        << describe(eventsOf(hiddenField)) << describe(eventsOf(hiddenCheck));
    shownField->setFocus(Qt::MouseFocusReason); // a caret is told while its field holds the keys
    AccessibleEventLog::Clear();
    GetParam().change(*shownField, *shownCheck);
    EXPECT_GE(countOf(shownField, GetParam().sent) + countOf(shownCheck, GetParam().sent), 1)
        << describe(AccessibleEventLog::All());
}

INSTANTIATE_TEST_SUITE_P(Changes, HiddenControlTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A page met before, changed while hidden: when it shows again, what a screen reader keeps is
// told once if it differs from what the page had (the name, a state), and not if it came back.
TEST_F(AccessibleEventFilterTest, APageShownAgainTellsWhatChangedMeanwhileOnce)
{
    page->show();
    page->hide();
    hiddenField->setAccessibleName(QStringLiteral("PIN"));
    hiddenField->setAccessibleName(QStringLiteral("Code"));
    hiddenField->setEnabled(false);
    hiddenCheck->setEnabled(false);
    hiddenCheck->setEnabled(true);
    hiddenField->setText(QStringLiteral("1234"));
    AccessibleEventLog::Clear();
    page->show();
    const QList<AccessibleEventLog::Entry> field = eventsOf(hiddenField);
    EXPECT_EQ(countOf(hiddenField, QAccessible::NameChanged), 1) << describe(field);
    EXPECT_EQ(countOf(hiddenField, QAccessible::StateChanged), 1) << describe(field);
    EXPECT_EQ(countOf(hiddenField, QAccessible::TextUpdated), 0) << describe(field);
    EXPECT_EQ(countOf(hiddenCheck, QAccessible::StateChanged), 0) << describe(eventsOf(hiddenCheck));
    for (const AccessibleEventLog::Entry& e : field) {
        if (e.type == QAccessible::NameChanged) {
            EXPECT_EQ(e.name, QStringLiteral("Code"));
        }
    }
}

// Controls never shown (a page built and filled before it shows) tell nothing when they first
// show: a screen reader has nothing of them to correct.
TEST_F(AccessibleEventFilterTest, APageShownTheFirstTimeTellsNoChanges)
{
    hiddenField->setAccessibleName(QStringLiteral("PIN"));
    hiddenField->setEnabled(false);
    page->show();
    EXPECT_EQ(countOf(hiddenField, QAccessible::NameChanged), 0);
    EXPECT_EQ(countOf(hiddenField, QAccessible::StateChanged), 0);
    EXPECT_EQ(countOf(hiddenField, QAccessible::ObjectShow), 1);
}

// A name, description or text told again with the same words is not sent; new words are.
TEST_F(AccessibleEventFilterTest, ANameSetToItsOwnWordsIsNotSent)
{
    for (const QAccessible::Event type : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
        SCOPED_TRACE(int(type));
        AccessibleEventLog::Clear();
        QAccessibleEvent same(shownField, type);
        QAccessible::updateAccessibility(&same);
        QAccessible::updateAccessibility(&same);
        EXPECT_EQ(countOf(shownField, type), 0);
    }
    shownField->setAccessibleName(QStringLiteral("Host"));
    shownField->setAccessibleName(QStringLiteral("Host"));
    QAccessibleEvent again(shownField, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&again);
    EXPECT_EQ(countOf(shownField, QAccessible::NameChanged), 1);
    shownField->setAccessibleName(QStringLiteral("Server"));
    EXPECT_EQ(countOf(shownField, QAccessible::NameChanged), 2);
    // A text set to what the field holds, as a page filling its fields again on show.
    shownField->setText(shownField->text());
    QAccessibleTextUpdateEvent sameText(shownField, 0, shownField->text(), shownField->text());
    QAccessible::updateAccessibility(&sameText);
    EXPECT_EQ(countOf(shownField, QAccessible::TextUpdated), 0);
    shownField->setText(QStringLiteral("10.0.0.2"));
    EXPECT_EQ(countOf(shownField, QAccessible::TextUpdated), 1);
}

// A combo box filled again as a page fills it (emptied, its entries, its choice): its value is told
// once, when the program is idle, if the choice changed, and not at all if it is hidden by then.
TEST_F(AccessibleEventFilterTest, AValueIsToldOnceItSettles)
{
    auto* combo = new QComboBox;
    window.layout()->addWidget(combo);
    const QStringList levels = {QStringLiteral("Debug"), QStringLiteral("Info"), QStringLiteral("Error")};
    combo->addItems(levels);
    combo->setCurrentIndex(1);
    combo->show();
    const auto refill = [&](int choice) {
        combo->clear();
        combo->addItems(levels);
        combo->setCurrentIndex(choice);
    };
    const struct {
        const char* label;
        int choice;
        bool hiddenAfter;
        qsizetype told;
    } cases[] = {{"the same choice", 1, false, 0}, {"another choice", 2, false, 1}, {"hidden after", 0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QCoreApplication::processEvents();
        AccessibleEventLog::Clear();
        refill(c.choice);
        if (c.hiddenAfter)
            combo->hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(countOf(combo, QAccessible::ValueChanged), c.told) << describe(eventsOf(combo));
    }
}

// Tab into a field: its focus is the first event it sends, before the selection Qt makes of its
// text and the caret an empty field never typed into moves on its first focus. Keys then move its
// caret, told as they come.
TEST_F(AccessibleEventFilterTest, AFieldsFirstEventOnTabIsItsFocus)
{
    auto* emptyField = new QLineEdit;
    page->layout()->addWidget(emptyField);
    page->show();
    const struct {
        const char* label;
        QLineEdit* field;
        Qt::KeyboardModifiers modifiers; // from the check box between them
    } cases[] = {{"a field with text, Shift+Tab", hiddenField, Qt::ShiftModifier},
                 {"an empty field never typed into, Tab", emptyField, Qt::NoModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        hiddenCheck->setFocus(Qt::MouseFocusReason);
        AccessibleEventLog::Clear();
        QTest::keyClick(hiddenCheck, Qt::Key_Tab, c.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), c.field);
        const QList<AccessibleEventLog::Entry> events = eventsOf(c.field);
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.first().type, QAccessible::Focus) << describe(events);
        const qsizetype caretMoves = countOf(c.field, QAccessible::TextCaretMoved);
        QTest::keyClicks(c.field, QStringLiteral("ab"));
        EXPECT_EQ(countOf(c.field, QAccessible::TextCaretMoved), caretMoves + 2) << describe(eventsOf(c.field));
    }
}

// A field filled while the keys are elsewhere (a search fills the device field while its button
// holds them) tells its new text, and no caret that would move a screen reader there.
TEST_F(AccessibleEventFilterTest, AFieldWithoutTheKeysTellsNoCaret)
{
    shownCheck->setFocus(Qt::TabFocusReason);
    AccessibleEventLog::Clear();
    shownField->setText(QStringLiteral("192.168.0.10"));
    shownField->selectAll();
    EXPECT_EQ(countOf(shownField, QAccessible::TextCaretMoved), 0) << describe(eventsOf(shownField));
    EXPECT_EQ(countOf(shownField, QAccessible::TextSelectionChanged), 0) << describe(eventsOf(shownField));
    EXPECT_EQ(countOf(shownField, QAccessible::TextUpdated), 1) << describe(eventsOf(shownField));
}

// Tab into a list with a current row: the focus is told on that row, as a change of row is.
TEST_F(AccessibleEventFilterTest, AListReachedByTabTellsItsCurrentRow)
{
    auto* list = new CListCtrlEx(&window);
    window.layout()->addWidget(list);
    list->InsertColumn(0, QStringLiteral("Channel"), 80);
    list->InsertColumn(1, QStringLiteral("Mode"), 80);
    for (const char* channel : {"DI 0", "DI 1", "DI 2"})
        list->SetItemText(list->InsertItem(list->GetItemCount(), QString::fromLatin1(channel)), 1,
                          QStringLiteral("Counter"));
    list->show();
    list->SelectRow(2);
    shownCheck->setFocus(Qt::MouseFocusReason);
    AccessibleEventLog::Clear();
    QTest::keyClick(shownCheck, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    const QList<AccessibleEventLog::Entry> focus = AccessibleEventLog::Of(QAccessible::Focus);
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(focus.last().object, list);
    EXPECT_EQ(focus.last().role, QAccessible::Cell);
    EXPECT_EQ(focus.last().name.toStdString(), "DI 2");
}

} // namespace
