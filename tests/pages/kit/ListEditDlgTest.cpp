// A dialog that edits a list, left with an entry typed into its fields and not added or modified:
// OK asks whether to add or modify it (Yes does, a refused one keeping the dialog open with the
// refusal's box; No drops only what was typed; Cancel stays). Escape and the window's close drop
// the run after asking, or, in a dialog that stores each change at once, are its OK. Nothing
// typed, nothing asked. The fields' value sees every change of the rows an entry shows, its last
// column included.
#include "CListCtrlEx.h"
#include "CListEditDlg.h"
#include "KitTemplates.h"
#include "ListDialogLeaving.h"
#include "ListRows.h"
#include "PageDriving.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Pump {
    QString name;
    QString rate;
    QList<QStringList> parts; // part and count
    friend bool operator==(const Pump&, const Pump&) = default;
};

constexpr ControlId kListPumps{61, ControlType::List};
constexpr ControlId kEditName{62, ControlType::Edit};
constexpr ControlId kEditRate{63, ControlType::Edit};
constexpr ControlId kListParts{64, ControlType::List};
constexpr ControlId kButtonAdd{65, ControlType::Button};
constexpr ControlId kButtonModify{66, ControlType::Button};
constexpr ControlId kButtonDelete{67, ControlType::Button};
constexpr ControlId kButtonOk{IDOK, ControlType::Button};
constexpr ControlId kButtonCancel{IDCANCEL, ControlType::Button};
const QString kTitle = QStringLiteral("Pumps");
const QString kNoName = QStringLiteral("A pump needs a name.");

DialogTemplate pumpTemplate()
{
    DialogTemplate dialog = KitTemplate(9420, {{kListPumps, 0, 0},
                                               {kEditName, 1, 0},
                                               {kEditRate, 1, 1},
                                               {kListParts, 2, 0},
                                               {kButtonAdd, 3, 0, "Add"},
                                               {kButtonModify, 3, 1, "Modify"},
                                               {kButtonDelete, 3, 2, "Delete"},
                                               {kButtonOk, 4, 0, "OK"},
                                               {kButtonCancel, 4, 1, "Cancel"}});
    dialog.caption.literal = kTitle;
    return dialog;
}

// The list of pumps, each with its name, rate and the rows of its parts, which the dialog's own
// buttons would put there (the test's steps stand for them).
class PumpListDlg : public CListEditDlg {
public:
    // keptUntilOk: OK hands the list back; otherwise each change counts as stored at once.
    explicit PumpListDlg(std::vector<Pump> pumps, bool keptUntilOk = true)
        : CListEditDlg(pumpTemplate(), nullptr), pumps_(std::move(pumps)), opened_(pumps_)
    {
        SetEntryFields(
            {kEditName, kEditRate}, [this] { return add(); }, [this] { return modify(); });
        SetShownByUser({kListParts});
        if (keptUntilOk)
            KeepListUntilOk([this] { return pumps_ != opened_; });
    }
    std::vector<Pump> kept; // what OK handed back
    CListCtrlEx& pumpRows() const { return *item<CListCtrlEx>(kListPumps); }
    CListCtrlEx& partRows() const { return *item<CListCtrlEx>(kListParts); }

protected:
    bool OnInitDialog() override
    {
        pumpRows().InsertColumn(0, QStringLiteral("No."), 40);
        pumpRows().InsertColumn(1, QStringLiteral("Pump"), 100);
        for (const char* title : {"No.", "Part", "Count"})
            partRows().InsertColumn(partRows().GetColumnCount(), QString::fromLatin1(title), 60);
        QObject::connect(&pumpRows(), &CListCtrlEx::itemSelectionChanged, this, [this] { showSelected(); });
        onClicked(kButtonAdd, [this] { add(); });
        onClicked(kButtonModify, [this] { modify(); });
        refill(0);
        return true;
    }
    void OnLeave(int result) override
    {
        if (result == IDOK)
            kept = pumps_;
        EndDialog(result);
    }

private:
    int selected() const { return pumpRows().GetFirstSelectedRow(); }
    void refill(int row)
    {
        {
            BusyGuard busy(Busy());
            FillNumberedRows(pumpRows(), int(pumps_.size()), [this](int r) { return QStringList{pumps_[r].name}; });
        }
        SelectListRows(pumpRows(), row < 0 ? QList<int>{} : QList<int>{row});
        showSelected();
    }
    void showSelected()
    {
        const int row = selected();
        const Pump shown = row >= 0 ? pumps_[size_t(row)] : Pump{};
        {
            BusyGuard busy(Busy());
            setItemText(kEditName, shown.name);
            setItemText(kEditRate, shown.rate);
            FillNumberedRows(partRows(), int(shown.parts.size()), [&shown](int r) { return shown.parts[r]; });
        }
        EntryShown(row >= 0);
    }
    Pump typed() const
    {
        Pump pump{itemText(kEditName), itemText(kEditRate), {}};
        for (int row = 0; row < partRows().GetItemCount(); ++row)
            pump.parts << QStringList{partRows().GetItemText(row, 1), partRows().GetItemText(row, 2)};
        return pump;
    }
    bool add()
    {
        if (itemText(kEditName).isEmpty()) {
            ShowMessageBox(kNoName, MB_OK | MB_ICONWARNING);
            return false;
        }
        pumps_.push_back(typed());
        refill(int(pumps_.size()) - 1);
        return true;
    }
    bool modify()
    {
        if (selected() < 0 || itemText(kEditName).isEmpty()) {
            ShowMessageBox(kNoName, MB_OK | MB_ICONWARNING);
            return false;
        }
        pumps_[size_t(selected())] = typed();
        refill(selected());
        return true;
    }

    std::vector<Pump> pumps_;
    const std::vector<Pump> opened_;
};

const std::vector<Pump> kPumps = {{QStringLiteral("North"), QStringLiteral("40"), {{"Seal", "2"}, {"Valve", "1"}}},
                                  {QStringLiteral("South"), QStringLiteral("55"), {}}};

void typeInto(QWidget* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    TypeText(*field, text);
}

// A new pump typed over a blank entry (none selected), or the selected one's rate changed.
enum class Typed { NewEntry, ListedEntry };

class ListEditDlgTest : public testing::Test {
protected:
    void type(PumpListDlg& dialog, Typed typed) const
    {
        if (typed == Typed::NewEntry) {
            QTest::mouseClick(dialog.pumpRows().viewport(), Qt::LeftButton, Qt::ControlModifier,
                              dialog.pumpRows().visualRect(dialog.pumpRows().model()->index(0, 1)).center());
            ASSERT_EQ(dialog.pumpRows().GetFirstSelectedRow(), -1) << "Ctrl+click took the selection away";
            typeInto(dialog.control(kEditName), QStringLiteral("West"));
            typeInto(dialog.control(kEditRate), QStringLiteral("70"));
        } else {
            typeInto(dialog.control(kEditRate), QStringLiteral("45"));
        }
        ASSERT_TRUE(dialog.HasUnaddedEntry());
    }
    // OK's question about what was typed, and the question before Escape drops it.
    static QString question(Typed typed) { return FormatLangString(typed == Typed::NewEntry ? 9760 : 9761, kTitle); }
    static QString dropQuestion() { return FormatLangString(9763, kTitle); }
    static std::vector<Pump> withTyped(Typed typed)
    {
        std::vector<Pump> pumps = kPumps;
        if (typed == Typed::NewEntry)
            pumps.push_back({QStringLiteral("West"), QStringLiteral("70"), {}});
        else
            pumps.front().rate = QStringLiteral("45");
        return pumps;
    }

    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
};

TEST_F(ListEditDlgTest, AnEntryTypedAndNotAddedIsAskedForOnceByEveryWayOut)
{
    for (const Typed typed : {Typed::NewEntry, Typed::ListedEntry}) {
        for (const DialogLeave how : kDialogLeaves) {
            for (const int answer : {IDYES, IDNO, IDCANCEL}) {
                SCOPED_TRACE(testing::Message() << (typed == Typed::NewEntry ? "new entry" : "listed entry") << ", "
                                                << DialogLeaveName(how) << ", " << DialogAnswerName(answer));
                boxes.Clear();
                PumpListDlg dialog(kPumps);
                const bool viaOk = how == DialogLeave::Button;
                bool stayed = false;
                const int result = RunModal(dialog, [&] {
                    ASSERT_NO_FATAL_FAILURE(type(dialog, typed));
                    boxes.QueueAnswer(answer);
                    LeaveDialog(dialog, how, dialog.control(kButtonOk));
                    EXPECT_EQ(boxes.texts(), QStringList{viaOk ? question(typed) : dropQuestion()});
                    EXPECT_EQ(boxes.boxes().value(0).flags & kMessageBoxButtonsMask, viaOk ? MB_YESNOCANCEL : MB_YESNO);
                    stayed = dialog.isVisible();
                    if (stayed) {
                        EXPECT_TRUE(dialog.HasUnaddedEntry()) << "what was typed stays";
                        QTest::mouseClick(dialog.control(kButtonCancel), Qt::LeftButton); // drops the run unasked
                        EXPECT_EQ(boxes.texts().size(), 1);
                    }
                });
                // OK: Yes keeps the list with the entry, No without it, Cancel stays. Escape and
                // the window's close: Yes drops the run, No and Cancel stay.
                EXPECT_EQ(stayed, viaOk ? answer == IDCANCEL : answer != IDYES);
                const bool keeps = viaOk && answer != IDCANCEL;
                EXPECT_EQ(result, keeps ? IDOK : IDCANCEL);
                EXPECT_EQ(dialog.kept, !keeps ? std::vector<Pump>{} : answer == IDYES ? withTyped(typed) : kPumps);
            }
        }
    }
}

// A dialog that stores each change at once has no run to drop: Escape and the window's close are
// its OK, asking about what was typed as OK does.
TEST_F(ListEditDlgTest, InADialogThatStoresAtOnceEveryWayOutIsOk)
{
    for (const DialogLeave how : kDialogLeaves) {
        for (const int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(testing::Message() << DialogLeaveName(how) << ", " << DialogAnswerName(answer));
            boxes.Clear();
            PumpListDlg dialog(kPumps, false);
            const int result = RunModal(dialog, [&] {
                ASSERT_NO_FATAL_FAILURE(type(dialog, Typed::NewEntry));
                boxes.QueueAnswer(answer);
                LeaveDialog(dialog, how, dialog.control(kButtonOk));
            });
            EXPECT_EQ(boxes.texts(), QStringList{question(Typed::NewEntry)});
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.kept, answer == IDYES ? withTyped(Typed::NewEntry) : kPumps);
        }
    }
}

TEST_F(ListEditDlgTest, YesToAnEntryTheListRefusesShowsTheRefusalAndStays)
{
    boxes.Clear();
    PumpListDlg dialog(kPumps);
    const int result = RunModal(dialog, [&] {
        typeInto(dialog.control(kEditName), QString()); // the listed pump's name wiped
        QTest::keyClick(dialog.control(kEditName), Qt::Key_Backspace);
        ASSERT_TRUE(dialog.HasUnaddedEntry());
        boxes.QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Button, dialog.control(kButtonOk));
        EXPECT_EQ(boxes.texts(), (QStringList{question(Typed::ListedEntry), kNoName}));
        EXPECT_TRUE(dialog.isVisible());
        // Typed right, the next way out takes it.
        TypeText(*dialog.control(kEditName), QStringLiteral("Northeast"));
        boxes.Clear();
        boxes.QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Button, dialog.control(kButtonOk));
        EXPECT_EQ(boxes.texts(), QStringList{question(Typed::ListedEntry)});
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(dialog.kept.size(), kPumps.size());
    EXPECT_EQ(dialog.kept.front().name, QStringLiteral("Northeast"));
}

// Nothing typed, or what was typed brought back or added, or another entry shown: nothing to ask
// about what was typed. A modified list is asked about only before Escape or the window's close
// drops it.
TEST_F(ListEditDlgTest, NothingTypedIsNothingAsked)
{
    const struct {
        const char* label;
        std::function<void(PumpListDlg&)> steps;
        bool listChanged;
    } cases[] = {
        {"untouched", [](PumpListDlg&) {}, false},
        {"a rate typed and brought back",
         [](PumpListDlg& d) {
             typeInto(d.control(kEditRate), QStringLiteral("45"));
             typeInto(d.control(kEditRate), QStringLiteral("40"));
         },
         false},
        {"a rate typed and modified",
         [](PumpListDlg& d) {
             typeInto(d.control(kEditRate), QStringLiteral("45"));
             QTest::mouseClick(d.control(kButtonModify), Qt::LeftButton);
         },
         true},
        {"a rate typed, modified, then modified back",
         [](PumpListDlg& d) {
             typeInto(d.control(kEditRate), QStringLiteral("45"));
             QTest::mouseClick(d.control(kButtonModify), Qt::LeftButton);
             typeInto(d.control(kEditRate), QStringLiteral("40"));
             QTest::mouseClick(d.control(kButtonModify), Qt::LeftButton);
         },
         false},
        {"a rate typed, then another pump shown",
         [](PumpListDlg& d) {
             typeInto(d.control(kEditRate), QStringLiteral("45"));
             QTest::mouseClick(d.pumpRows().viewport(), Qt::LeftButton, {},
                               d.pumpRows().visualRect(d.pumpRows().model()->index(1, 1)).center());
             ASSERT_EQ(d.itemText(kEditName), QStringLiteral("South"));
         },
         false},
    };
    for (const auto& c : cases) {
        for (const DialogLeave how : kDialogLeaves) {
            SCOPED_TRACE(testing::Message() << c.label << ", " << DialogLeaveName(how));
            boxes.Clear();
            PumpListDlg dialog(kPumps);
            const bool dropped = how != DialogLeave::Button;
            RunModal(dialog, [&] {
                c.steps(dialog);
                EXPECT_FALSE(dialog.HasUnaddedEntry());
                boxes.QueueAnswer(IDYES);
                LeaveDialog(dialog, how, dialog.control(kButtonOk));
            });
            EXPECT_EQ(boxes.texts(),
                      c.listChanged && dropped ? QStringList{FormatLangString(9762, kTitle)} : QStringList{});
        }
    }
}

// The rows of the parts the shown pump holds, changed by the dialog's buttons: each change of
// what a row shows, in any column, is a change of the entry; brought back, it is none. Yes takes
// the rows as they stand.
TEST_F(ListEditDlgTest, EveryChangeOfTheRowsAnEntryShowsIsAnEdit)
{
    using Rows = QList<QStringList>;
    const struct {
        const char* label;
        std::function<void(CListCtrlEx&)> change;
        std::function<void(CListCtrlEx&)> back;
        Rows kept;
    } cases[] = {
        {"a row added",
         [](CListCtrlEx& l) {
             const int row = l.InsertItem(l.GetItemCount(), QStringLiteral("3"));
             l.SetItemText(row, 1, QStringLiteral("Pipe"));
             l.SetItemText(row, 2, QStringLiteral("4"));
         },
         [](CListCtrlEx& l) { l.DeleteItem(l.GetItemCount() - 1); },
         Rows{{"Seal", "2"}, {"Valve", "1"}, {"Pipe", "4"}}},
        {"a row removed", [](CListCtrlEx& l) { l.DeleteItem(1); },
         [](CListCtrlEx& l) {
             l.InsertItem(1, QStringLiteral("2"));
             l.SetItemText(1, 1, QStringLiteral("Valve"));
             l.SetItemText(1, 2, QStringLiteral("1"));
         },
         Rows{{"Seal", "2"}}},
        {"a row replaced in place",
         [](CListCtrlEx& l) {
             l.DeleteItem(0);
             l.InsertItem(0, QStringLiteral("1"));
             l.SetItemText(0, 1, QStringLiteral("Gasket"));
             l.SetItemText(0, 2, QStringLiteral("2"));
         },
         [](CListCtrlEx& l) { l.SetItemText(0, 1, QStringLiteral("Seal")); }, Rows{{"Gasket", "2"}, {"Valve", "1"}}},
        {"the last column of a row", [](CListCtrlEx& l) { l.SetItemText(1, 2, QStringLiteral("7")); },
         [](CListCtrlEx& l) { l.SetItemText(1, 2, QStringLiteral("1")); }, Rows{{"Seal", "2"}, {"Valve", "7"}}},
        {"a middle column of a row", [](CListCtrlEx& l) { l.SetItemText(0, 1, QStringLiteral("Seals")); },
         [](CListCtrlEx& l) { l.SetItemText(0, 1, QStringLiteral("Seal")); }, Rows{{"Seals", "2"}, {"Valve", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.Clear();
        PumpListDlg dialog(kPumps);
        RunModal(dialog, [&] {
            ASSERT_EQ(dialog.partRows().GetItemCount(), 2);
            c.change(dialog.partRows());
            EXPECT_TRUE(dialog.HasUnaddedEntry()) << "changed";
            c.back(dialog.partRows());
            EXPECT_FALSE(dialog.HasUnaddedEntry()) << "brought back";
            c.change(dialog.partRows());
            boxes.QueueAnswer(IDYES);
            LeaveDialog(dialog, DialogLeave::Button, dialog.control(kButtonOk));
            EXPECT_EQ(boxes.texts(), QStringList{question(Typed::ListedEntry)});
        });
        ASSERT_EQ(dialog.kept.size(), kPumps.size());
        EXPECT_EQ(dialog.kept.front().parts, c.kept);
    }
}

} // namespace
