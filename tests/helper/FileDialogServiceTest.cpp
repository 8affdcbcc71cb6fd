// The choosers' own rules: a file of the completed save name is replaced only when the user says
// so, a refused name brings the chooser back, and a chooser starts in the project's folder.
#include "FileDialogService.h"

#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProjectFilter = QStringLiteral("Pelandrix projects (*.pelx);;All files (*)");

TEST(FileDialogServiceTest, ACompletedNameThatExistsIsReplacedOnlyWhenTheUserSaysSo)
{
    QTemporaryDir folder;
    const QString typed = folder.filePath(QStringLiteral("Plant4100"));
    RecordingFileDialogService chooser;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);

    chooser.QueueAnswer(typed);
    EXPECT_EQ(ChooseSaveFile(QString(), QStringLiteral("Plant4100"), kProjectFilter), typed + ".pelx");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "nothing to replace, nothing to ask";

    QFile existing(typed + ".pelx");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // No, the default, leads back to the chooser with the completed name; another name is taken.
    const QString other = folder.filePath(QStringLiteral("Plant4100b"));
    chooser.QueueAnswer(typed);
    chooser.QueueAnswer(other);
    boxes.QueueAnswer(IDNO);
    EXPECT_EQ(ChooseSaveFile(QString(), QStringLiteral("Plant4100"), kProjectFilter), other + ".pelx");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains(typed + ".pelx")) << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.boxes()[0].flags, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    ASSERT_EQ(chooser.requests().size(), 3);
    EXPECT_EQ(chooser.requests()[2].initialPath, typed + ".pelx");

    // No, then the chooser cancelled: nothing is chosen.
    chooser.QueueAnswer(typed);
    boxes.QueueAnswer(IDNO);
    EXPECT_TRUE(ChooseSaveFile(QString(), QString(), kProjectFilter).isEmpty());
    EXPECT_EQ(boxes.boxes().size(), 2);

    chooser.QueueAnswer(typed);
    boxes.QueueAnswer(IDYES);
    EXPECT_EQ(ChooseSaveFile(QString(), QString(), kProjectFilter), typed + ".pelx");

    // A name typed with its extension was confirmed by the chooser itself.
    chooser.QueueAnswer(typed + ".pelx");
    EXPECT_EQ(ChooseSaveFile(QString(), QString(), kProjectFilter), typed + ".pelx");
    EXPECT_EQ(boxes.boxes().size(), 3);
}

// A refused name is not taken: the box says why, the chooser comes back with the name typed, and
// the next name is taken under the filter chosen with it.
TEST(FileDialogServiceTest, ARefusedNameBringsTheChooserBackWithTheTypedName)
{
    QTemporaryDir folder;
    RecordingFileDialogService chooser;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);

    const QString dotted = folder.filePath(QStringLiteral("Plant."));
    chooser.QueueAnswer(dotted);
    chooser.QueueAnswer(folder.filePath(QStringLiteral("Plant.bak")), QStringLiteral("All files (*)"));
    EXPECT_EQ(ChooseSaveFile(QString(), QStringLiteral("Plant"), kProjectFilter),
              folder.filePath(QStringLiteral("Plant.bak")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(
        boxes.boxes()[0].text,
        QStringLiteral("The file name \"Plant.\" ends in a dot. Take the dot away or type an extension after it."));
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONWARNING);
    ASSERT_EQ(chooser.requests().size(), 2);
    EXPECT_EQ(chooser.requests()[1].initialPath, dotted);
    EXPECT_EQ(chooser.requests()[1].filter, kProjectFilter);
}

TEST(FileDialogServiceTest, AChooserStartsInTheProjectFolderElseTheLastFolder)
{
    const struct {
        const char* label;
        const char* initial;
        const char* project;
        const char* last;
        const char* expected;
    } table[] = {
        {"name in the project folder", "Plant7", "/work/plants", "/tmp/last", "/work/plants/Plant7"},
        {"name in the last folder", "Plant7", "", "/tmp/last", "/tmp/last/Plant7"},
        {"nothing: the project folder", "", "/work/plants", "/tmp/last", "/work/plants"},
        {"nothing: the last folder", "", "", "/tmp/last", "/tmp/last"},
        {"an absolute path stays", "/etc/x.pelx", "/work/plants", "/tmp/last", "/etc/x.pelx"},
        {"no folder known", "Plant7", "", "", "Plant7"},
    };
    for (const auto& c : table)
        EXPECT_EQ(
            DialogStartPath(QString::fromUtf8(c.initial), QString::fromUtf8(c.project), QString::fromUtf8(c.last)),
            QString::fromUtf8(c.expected))
            << c.label;
}

} // namespace
