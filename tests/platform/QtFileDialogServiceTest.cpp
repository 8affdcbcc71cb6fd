// The program's own file chooser as the user meets it: the details of a file (size, type, date
// modified) are shown whole, not cut to Qt's fixed column widths, and a name typed with a dot in
// it is saved with the filter's extension.
#include "QtFileDialogService.h"

#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

constexpr QSize kScreen(1366, 768);

TEST(QtFileDialogServiceTest, TheDetailsOfAFileAreShownWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile project(folder.filePath(QStringLiteral("pump-station.pelx")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(QByteArray(33 * 1024, 'x'));
    project.close();

    QWidget mainWindow;
    mainWindow.resize(kScreen);
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    QtFileDialogService service;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        const QModelIndex root = details->rootIndex();
        QTRY_VERIFY(details->isVisible() && details->model()->rowCount(root) == 1 &&
                    !details->model()->index(0, 3, root).data().toString().isEmpty());
        QApplication::processEvents();
        const QHeaderView* header = details->header();
        for (int column = 0; column < header->count(); ++column) {
            const QString text = details->model()->index(0, column, root).data().toString();
            EXPECT_GE(header->sectionSize(column), details->fontMetrics().horizontalAdvance(text))
                << "column " << column << ": " << text.toStdString() << " is cut";
        }
        EXPECT_LE(header->length(), details->viewport()->width()) << "the details run out of view";
        looked = true;
        dialog->reject();
    });
    EXPECT_TRUE(service.Choose({FileDialogKind::Open, QStringLiteral("Open"), folder.path(),
                                QStringLiteral("Projects (*.pelx)")})
                    .isEmpty());
    EXPECT_TRUE(looked);
}

// Qt's chooser takes "v2.1 final" for an extension and gives the name back as typed: the project
// was written without ".pelx" and Open did not list it.
TEST(QtFileDialogServiceTest, ANameTypedWithADotIsSavedWithTheFiltersExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    QWidget mainWindow;
    mainWindow.resize(kScreen);
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    QtFileDialogService service;
    IFileDialogService* previous = SetFileDialogService(&service);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTRY_VERIFY(name->hasFocus());
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Reservoir v2.1 final"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = ChooseSaveFile(QStringLiteral("Save As"), folder.path(),
                                          QStringLiteral("Pelandrix projects (*.pelx);;All files (*)"));
    SetFileDialogService(previous);
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("Reservoir v2.1 final.pelx")));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

} // namespace
