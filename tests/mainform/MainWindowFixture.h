#pragma once
// The main window as a user meets it: shown at 1366 x 768 and active, with a new project saved as
// pump.pelx in a private folder, the message boxes and file choosers recorded. A test walks the
// tree and presses keys into whatever has the focus.

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "PropertyPageTable.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "RichProject.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"
#include "TreeNodeLookup.h"

#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>

class MainWindowFixture : public testing::Test {
public:
    static constexpr QSize kScreen{1366, 768};
    inline static const QDateTime kUnwrittenTime{QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC};

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile::remove(GetProfilePath());
        frame.resize(kScreen);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(ProjectChoice()));
        files.QueueAnswer(projectFile());
        frame.OnCommand(kCommandSaveProjectAs);
        ASSERT_EQ(frame.GetProjectPath(), projectFile());
    }

    // The project the window starts with.
    virtual NewProjectChoice ProjectChoice() const = 0;

    QString projectFile() const { return QDir(folder.path()).filePath(QStringLiteral("pump.pelx")); }
    CDataCenter& model() const { return *frame.GetDataCenter(); }
    // The project file given a time long past: a save shows as a newer time, while the window,
    // finding the bytes it left, has nothing to ask about.
    void markFileUnwritten() const
    {
        QFile file(projectFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(kUnwrittenTime, QFileDevice::FileModificationTime));
    }
    bool fileWritten() const { return QFileInfo(projectFile()).lastModified().toUTC() != kUnwrittenTime; }
    // The model saved through the window's own command, so that the window counts the file as its own.
    void saveThroughWindow()
    {
        frame.OnCommand(kCommandSaveProject);
        QApplication::processEvents();
    }
    QTreeWidget* tree() const { return frame.GetDeviceForm()->tree(); }
    CPropertyUIDialog* shownPage() const { return frame.GetPropertyForm()->VisiblePage(); }
    int shownFormId() const { return shownPage() ? shownPage()->GetNodeInfo().formId : -1; }

    // A key as the user presses it: to the widget with the focus, then whatever it set off.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }

    // Walks the tree with Down from the root until the page of the form id shows.
    void walkTo(int formId)
    {
        tree()->setFocus();
        tree()->setCurrentItem(tree()->topLevelItem(0));
        QApplication::processEvents();
        for (int step = 0; step < kMostTreeSteps && shownFormId() != formId; ++step)
            press(Qt::Key_Down);
        ASSERT_EQ(shownFormId(), formId);
    }

    // The question the window asks before it leaves the shown page with edits not applied.
    QString question() const
    {
        return FormatLangString(CPropertyForm::kStringUnappliedEdits, shownPage()->GetNodeInfo().shownText);
    }

    // Down in the tree with an edit pending on the page: the question comes once, with Yes, No and
    // Cancel, and is answered with answer. True when the tree went on to the next node.
    bool leaveByDownAnswering(int answer)
    {
        QTreeWidgetItem* node = tree()->currentItem();
        const QString asked = question();
        boxes.QueueAnswer(answer);
        tree()->setFocus();
        press(Qt::Key_Down);
        EXPECT_EQ(boxes.texts(), QStringList{asked});
        EXPECT_EQ(boxes.boxes().value(0).flags & kMessageBoxButtonsMask, MB_YESNOCANCEL);
        return tree()->currentItem() != node;
    }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;

private:
    static constexpr int kMostTreeSteps = 80;
};

// The window with a new project "Pump" for a cellular controller (SMS alarms too).
class CellularPumpWindowFixture : public MainWindowFixture {
public:
    NewProjectChoice ProjectChoice() const override
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = QStringLiteral("ulTEK 2301-HSPA-C-T");
        return choice;
    }
};

// That window with the rich project (every service filled) opened from the window's project file;
// the tree's nodes clicked as the user clicks them.
class RichProjectWindowFixture : public CellularPumpWindowFixture {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CellularPumpWindowFixture::SetUp());
        ASSERT_TRUE(WriteRichProject(projectFile()));
        frame.OnOpenCommandLineProject(projectFile());
        QApplication::processEvents();
        ASSERT_EQ(frame.GetProjectPath(), projectFile());
        boxes.Clear();
    }

    // The first node of the tree that shows the form, null when none does.
    QTreeWidgetItem* nodeOf(int formId) const { return FirstNodeOfForm(tree(), formId); }

    void clickNode(QTreeWidgetItem* node)
    {
        tree()->scrollToItem(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
        QApplication::processEvents();
    }

    // The shown page's tab brought to the front by a click; -1 (the page outside its tabs) does nothing.
    void bringTabToFront(int tab)
    {
        auto* tabs = shownPage()->findChild<QTabWidget*>();
        if (tab < 0 || !tabs)
            return;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
        ASSERT_EQ(tabs->currentIndex(), tab);
    }

    using PageButtonVisit = std::function<void(const PropertyPageKind&, CPropertyUIDialog&, QPushButton&)>;

    // Each page of the page table the tree shows, clicked, unless `take` refuses it; then, tab by
    // tab, every visible and enabled button of the page's window given once to `visit`, its tab in
    // front, but for the buttons named in `skipped` outside the tabs (the page's own list buttons).
    void forEachPageButton(const QStringList& skipped, const std::function<bool(CPropertyUIDialog&)>& take,
                           const PageButtonVisit& visit)
    {
        const auto picked = [&skipped](const QPushButton& button, bool inTabs) {
            return inTabs || !skipped.contains(QString(button.text()).remove(u'&'));
        };
        forEachPageControl<QPushButton>(picked, take, [&](const PropertyPageKind& kind, CPropertyUIDialog& page,
                                                          QPushButton& button) {
            SCOPED_TRACE(pageButtonLabel(kind, button).toStdString());
            visit(kind, page, button);
        });
    }

    // The same walk over the page's controls of a kind that `picked` takes (inTabs: the control is
    // inside the page's tabs).
    template <class Control>
    void forEachPageControl(const std::function<bool(const Control&, bool inTabs)>& picked,
                            const std::function<bool(CPropertyUIDialog&)>& take,
                            const std::function<void(const PropertyPageKind&, CPropertyUIDialog&, Control&)>& visit)
    {
        for (const PropertyPageKind& kind : kPropertyPageTable) {
            QTreeWidgetItem* node = nodeOf(kind.formId);
            if (!node)
                continue;
            clickNode(node);
            CPropertyUIDialog* page = shownPage();
            if (!page || !take(*page))
                continue;
            auto* tabs = page->findChild<QTabWidget*>();
            QSet<const Control*> tried;
            for (int tab = -1; tab < (tabs ? tabs->count() : 0); ++tab) {
                for (Control* control : page->findChildren<Control*>()) {
                    ASSERT_NO_FATAL_FAILURE(bringTabToFront(tab));
                    if (tried.contains(control) || !control->isVisible() || !control->isEnabled() ||
                        control->window() != page->window() || !picked(*control, tabs && tabs->isAncestorOf(control)))
                        continue;
                    tried.insert(control);
                    visit(kind, *page, *control);
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }

    // The label a page button is known by in a test's report.
    static QString pageButtonLabel(const PropertyPageKind& kind, const QPushButton& button)
    {
        return QStringLiteral("%1 %2: %3").arg(kind.pageClass).arg(kind.formId).arg(QString(button.text()).remove(u'&'));
    }
};
