// The program's own file chooser as the user meets it: the details of a file (size, type, date
// modified) are shown whole, not cut to Qt's fixed column widths, a name typed with a dot in it is
// saved with the filter's extension, and the filter the user picks is the one followed.
#include "QtFileDialogService.h"

#include "QtTextPrinters.h"
#include "RecordingMessageBoxService.h"
#include "ScopedFileDialogService.h"
#include "ScopedMessageBoxService.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

constexpr QSize kScreen(1366, 768);

// A main window of the screen's size, active, for the chooser to come up over.
class ActiveMainWindow : public QWidget {
public:
    ActiveMainWindow()
    {
        resize(kScreen);
        show();
        QApplication::setActiveWindow(this);
    }
};

TEST(QtFileDialogServiceTest, TheDetailsOfAFileAreShownWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile project(folder.filePath(QStringLiteral("pump-station.pelx")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(QByteArray(33 * 1024, 'x'));
    project.close();

    ActiveMainWindow mainWindow;
    QtFileDialogService service;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        const QModelIndex root = details->rootIndex();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return details->isVisible() && details->model()->rowCount(root) == 1 &&
                   !details->model()->index(0, 3, root).data().toString().isEmpty();
        }));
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
    EXPECT_TRUE(
        service
            .Choose({FileDialogKind::Open, QStringLiteral("Open"), folder.path(), QStringLiteral("Projects (*.pelx)")})
            .path.isEmpty());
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
    ActiveMainWindow mainWindow;
    QtFileDialogService service;
    ScopedFileDialogService installed(service);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Reservoir v2.1 final"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = ChooseSaveFile(QStringLiteral("Save As"), folder.path(),
                                          QStringLiteral("Pelandrix projects (*.pelx);;All files (*)"));
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("Reservoir v2.1 final.pelx")));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// The program's chooser, keeping what it answered.
class ReportingChooser : public QtFileDialogService {
public:
    FileDialogAnswer Choose(const FileDialogRequest& request) override
    {
        answer = QtFileDialogService::Choose(request);
        return answer;
    }
    FileDialogAnswer answer;
};

// The extension was taken from the first filter whatever the user picked: "defs.hpp" typed under
// "All files (*)" was written as "defs.hpp.h".
TEST(QtFileDialogServiceTest, TheFilterPickedWithTheKeysIsReportedAndFollowed)
{
    const struct {
        int downPresses; // in the file type list, from the first filter
        const char* typed;
        const char* filter;
        const char* saved;
    } cases[] = {
        {1, "defs.hpp", "All files (*)", "defs.hpp"},
        {0, "defs", "C header files (*.h)", "defs.h"},
        {0, "defs.hpp", "C header files (*.h)", "defs.hpp.h"},
    };
    ActiveMainWindow mainWindow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scopedBoxes(boxes);
        ReportingChooser chooser;
        ScopedFileDialogService installed(chooser);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(types, nullptr);
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
            types->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(QTest::qWaitFor([&] { return types->hasFocus(); }));
            for (int press = 0; press < c.downPresses; ++press)
                QTest::keyClick(types, Qt::Key_Down);
            name->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
            name->clear();
            QTest::keyClicks(name, QString::fromUtf8(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString chosen = ChooseSaveFile(QStringLiteral("Export Tag Defines"), folder.path(),
                                              QStringLiteral("C header files (*.h);;All files (*)"));
        EXPECT_EQ(chooser.answer.filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(chooser.answer.path, folder.filePath(QString::fromUtf8(c.typed)));
        EXPECT_EQ(chosen, folder.filePath(QString::fromUtf8(c.saved)));
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

// A name ending in a blank, typed into the real chooser, reaches the rule as typed: it is refused
// with the reason, the chooser comes back holding it, and Escape there saves nothing.
TEST(QtFileDialogServiceTest, ANameEndingInABlankIsRefusedAndTheChooserComesBackWithIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    ActiveMainWindow mainWindow;
    QtFileDialogService service;
    ScopedFileDialogService installed(service);
    QStringList shownNames;
    QTimer watcher; // acts once on each chooser that comes up
    QPointer<QFileDialog> handled;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == handled)
            return;
        handled = dialog;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
        shownNames.append(name->text());
        if (shownNames.size() > 1) {
            QTest::keyClick(name, Qt::Key_Escape);
            return;
        }
        name->clear();
        QTest::keyClicks(name, QStringLiteral("trail "));
        QTest::keyClick(name, Qt::Key_Return);
    });
    watcher.start(10);
    const QString chosen = ChooseSaveFile(QStringLiteral("Save As"), folder.path(),
                                          QStringLiteral("Pelandrix projects (*.pelx);;All files (*)"));
    EXPECT_TRUE(chosen.isEmpty()) << chosen.toStdString();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("The file name \"trail \" ends in a blank. Take the blank away.")});
    ASSERT_EQ(shownNames.size(), 2);
    EXPECT_EQ(shownNames[1], QStringLiteral("trail "));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
