/*
 * Drives a main frame through the sweep. SweepPages installs a first-button message-box answerer
 * and a dialog canceller for its whole run. It opens the file in one Sweep, shows every page and
 * saves into "first". Only if that save wrote does a fresh Sweep open the saved file and save it
 * into "second". The bytes and box texts go into the report, which FirstDifference and
 * PageSweepOutcome turn into messages.
 */
#include "PageSweep.h"
#include "ModalDialogCanceller.h"

#include "CDeviceForm.h"
#include "CListCtrlEx.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "PropertyPageTable.h"
#include "RecordingFileDialogService.h"
#include "TreeNodeInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// Win32-style MB_ flags keep the button set in the low four bits; the rest hold icon and
// default-button bits.
constexpr unsigned kButtonsMask = 0x0000000F;
const QString kApplyText = QStringLiteral("Apply");
const QString kModifyText = QStringLiteral("Modify");

// Records every box and answers with its first button: OK, or Yes.
class FirstButtonMessageBoxes : public IMessageBoxService {
public:
    // Installs itself on construction and puts the previous service back on destruction; a copy
    // would restore it twice.
    FirstButtonMessageBoxes() : previous_(SetMessageBoxService(this)) {}
    ~FirstButtonMessageBoxes() override { SetMessageBoxService(previous_); }
    FirstButtonMessageBoxes(const FirstButtonMessageBoxes&) = delete;
    FirstButtonMessageBoxes& operator=(const FirstButtonMessageBoxes&) = delete;

    int Show(const QString& text, const QString&, unsigned flags) override
    {
        texts << text;
        const unsigned buttons = flags & kButtonsMask;
        // MB_YESNOCANCEL masks to itself and gets IDYES; MB_OKCANCEL gets IDOK.
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    }

    QStringList texts;

private:
    IMessageBoxService* previous_;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Walks the tree in pre-order from the top on each call and returns null past the last item.
// Rebuilding the iterator each time also reaches items the tree gained since the previous call.
QTreeWidgetItem* nthItem(QTreeWidget* tree, int n)
{
    QTreeWidgetItemIterator it(tree);
    for (int i = 0; *it && i < n; ++i)
        ++it;
    return *it;
}

bool isUsableButton(const QAbstractButton* button, const QString& text)
{
    // Ampersands are stripped so an accelerator label such as "&Apply" still matches.
    return QString(button->text()).remove(QLatin1Char('&')) == text && button->isVisible() && button->isEnabled();
}

// Presses every enabled Apply button of the page; the count pressed.
int pressApply(CPropertyUIDialog* page)
{
    int pressed = 0;
    // The child list is taken once, before any click.
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (!isUsableButton(button, kApplyText))
            continue;
        button->click();
        // Lets the click's handlers and the canceller's timer run before the next button.
        QApplication::processEvents();
        ++pressed;
    }
    return pressed;
}

QAbstractButton* findButton(CPropertyUIDialog* page, const QString& text)
{
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (isUsableButton(button, text))
            return button;
    }
    return nullptr;
}

// On a list page, selects each row of the main list in turn and presses Modify without an edit;
// the count pressed.
int pressModifyOnEveryRow(CPropertyUIDialog* page)
{
    CListCtrlEx* list = page->MainList();
    // A page without a main list, or without a usable Modify button before any row is selected,
    // counts nothing.
    if (!list || !findButton(page, kModifyText))
        return 0;
    int pressed = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        list->SelectRow(row);
        QApplication::processEvents();
        // Selecting a row can enable or disable Modify, so it is looked up again per row. A row
        // where it is unusable is skipped and not counted.
        QAbstractButton* modify = findButton(page, kModifyText);
        if (!modify)
            continue;
        modify->click();
        QApplication::processEvents();
        ++pressed;
    }
    return pressed;
}

class Sweep {
public:
    // Declared after files_, the frame is built after it and destroyed before it.
    Sweep(PageSweepReport& report) : report_(report) { frame_.show(); }

    bool Open(const QString& path)
    {
        frame_.OnOpenCommandLineProject(path);
        QApplication::processEvents();
        // An open succeeds only if the frame then holds a non-empty project.
        return !frame_.IsProjectEmpty();
    }

    // Every node of the tree, then every page of the table not shown through a node.
    void ShowEveryPage()
    {
        QSet<int> shownForms;
        QTreeWidget* tree = frame_.GetDeviceForm()->tree();
        // The loop ends when nthItem returns null.
        for (int n = 0; QTreeWidgetItem* item = nthItem(tree, n); ++n) {
            tree->setCurrentItem(item);
            QApplication::processEvents();
            // A node without info adds no form id, but its page is still visited.
            if (const std::optional<TreeNodeInfo> node = CDeviceForm::NodeInfo(item))
                shownForms.insert(node->formId);
            visit(frame_.GetPropertyForm()->VisiblePage());
        }
        // Forms a node already showed are skipped. Every other form gets a node made from its id,
        // with the page class as its text.
        for (const PropertyPageKind& kind : kPropertyPageTable) {
            if (shownForms.contains(kind.formId))
                continue;
            TreeNodeInfo node;
            node.formId = kind.formId;
            node.shownText = QString::fromLatin1(kind.pageClass);
            frame_.GetPropertyForm()->SelectNodePage(node);
            QApplication::processEvents();
            visit(frame_.GetPropertyForm()->VisiblePage());
        }
        frame_.GetPropertyForm()->HideAllPages();
    }

    bool SaveAs(const QString& path)
    {
        // The queued path answers the Save As file dialog. Success is judged only by the file
        // existing, which is why SweepPages removes old files first.
        files_.QueueAnswer(path);
        frame_.OnCommand(kCommandSaveProjectAs);
        return QFile::exists(path);
    }

private:
    void visit(CPropertyUIDialog* page)
    {
        if (!page)
            return;
        // Counted even when the page has no button to press.
        ++report_.pagesShown;
        report_.applyPresses += pressApply(page);
        report_.modifyPresses += pressModifyOnEveryRow(page);
    }

    PageSweepReport& report_;
    RecordingFileDialogService files_;
    CMainFrame frame_;
};

} // namespace

PageSweepReport SweepPages(const QString& projectPath, const QString& workFolder)
{
    PageSweepReport report;
    FirstButtonMessageBoxes boxes;
    ModalDialogCanceller canceller;
    const QDir work(workFolder);
    work.mkpath(QStringLiteral("first"));
    work.mkpath(QStringLiteral("second"));
    const QString savedName = QFileInfo(projectPath).fileName();
    const QString first = work.filePath(QStringLiteral("first/") + savedName);
    const QString second = work.filePath(QStringLiteral("second/") + savedName);
    report.original = readAll(projectPath);
    // Removed so that a save that did not write reads back as empty, not as a stale file.
    QFile::remove(first);
    QFile::remove(second);
    {
        Sweep sweep(report);
        report.opened = sweep.Open(projectPath);
        if (report.opened) {
            sweep.ShowEveryPage();
            report.saved = sweep.SaveAs(first);
        }
    }
    if (report.saved) {
        Sweep again(report);
        report.reopened = again.Open(first);
        // The second save is tried only after a successful reopen.
        report.savedAgain = report.reopened && again.SaveAs(second);
    }
    report.firstSave = readAll(first);
    report.secondSave = readAll(second);
    report.boxes = boxes.texts;
    return report;
}

QString FirstDifference(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> expectedLines = expected.split('\n');
    const QList<QByteArray> actualLines = actual.split('\n');
    for (qsizetype line = 0; line < std::max(expectedLines.size(), actualLines.size()); ++line) {
        const QByteArray want = expectedLines.value(line);
        const QByteArray got = actualLines.value(line);
        if (want != got)
            return QStringLiteral("line %1: expected \"%2\", written \"%3\"")
                .arg(line + 1)
                .arg(QString::fromUtf8(want.trimmed()), QString::fromUtf8(got.trimmed()));
    }
    return {};
}

// Checks run in order and the first failure wins. The last check compares the two saves only,
// never the original.
QString PageSweepOutcome(const PageSweepReport& report)
{
    if (!report.opened)
        return QStringLiteral("refused");
    if (!report.saved)
        return QStringLiteral("save-failed");
    if (!report.reopened)
        return QStringLiteral("reopen-failed");
    if (!report.SavesMatch())
        return QStringLiteral("non-idempotent");
    return QStringLiteral("fine");
}
