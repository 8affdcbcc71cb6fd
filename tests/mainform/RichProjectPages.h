#pragma once
// The main window with the rich project opened from the command line, its message boxes and file
// choosers recorded and every dialog a page opens cancelled, and the walk over every page it
// shows: each node of the device tree selected in turn (one page per form), then each page of the
// page table no node showed, shown on its own.

#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "ModalDialogCanceller.h"
#include "PropertyPageTable.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "RichProject.h"
#include "ScopedMessageBoxService.h"
#include "TreeNodeInfo.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

class RichProjectPagesTest : public testing::Test {
protected:
    static constexpr QSize kScreen{1366, 768};

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QString path = QDir(folder.path()).filePath(QStringLiteral("rich.pelx"));
        ASSERT_TRUE(WriteRichProject(path));
        frame.resize(kScreen);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        frame.OnOpenCommandLineProject(path);
        QApplication::processEvents();
        ASSERT_FALSE(frame.IsProjectEmpty());
    }

    // Every page once, by form id: first as a node of the tree shows it, then the forms no node
    // showed, each on its own. The pane's pages are hidden at the end.
    void forEachPage(const std::function<void(int formId, CPropertyUIDialog& page)>& visit)
    {
        QSet<int> visited;
        QTreeWidget* tree = frame.GetDeviceForm()->tree();
        std::vector<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            items.push_back(*it);
        for (QTreeWidgetItem* item : items) {
            const std::optional<TreeNodeInfo> node = CDeviceForm::NodeInfo(item);
            if (!node || visited.contains(node->formId))
                continue;
            tree->setCurrentItem(item);
            QApplication::processEvents();
            CPropertyUIDialog* page = frame.GetPropertyForm()->VisiblePage();
            if (!page)
                continue;
            visited.insert(node->formId);
            visit(node->formId, *page);
        }
        for (const PropertyPageKind& kind : kPropertyPageTable) {
            if (visited.contains(kind.formId))
                continue;
            visited.insert(kind.formId);
            TreeNodeInfo node;
            node.formId = kind.formId;
            node.shownText = QString::fromLatin1(kind.pageClass);
            frame.GetPropertyForm()->SelectNodePage(node);
            QApplication::processEvents();
            if (CPropertyUIDialog* page = frame.GetPropertyForm()->VisiblePage())
                visit(kind.formId, *page);
        }
        frame.GetPropertyForm()->HideAllPages();
    }

    // The page as it is shown, then each tab of each of its tab widgets made current in turn.
    static void forEachTab(CPropertyUIDialog& page, const std::function<void()>& visit)
    {
        visit();
        for (QTabWidget* tabs : page.findChildren<QTabWidget*>()) {
            for (int index = 0; tabs->isVisible() && index < tabs->count(); ++index) {
                tabs->setCurrentIndex(index);
                QApplication::processEvents();
                visit();
            }
        }
    }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    ModalDialogCanceller canceller;
    CMainFrame frame;
};
