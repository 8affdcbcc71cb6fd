// The choosers' own rules: the filter's extension completes a save name, a file of the completed
// name is replaced only when the user says so, and a chooser starts in the project's folder.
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

// Only the filter's own extension, in any case, counts as one: a dot elsewhere in the name is part
// of the name ("Reservoir v2.1 final" was written without ".pelx" and Open did not list it).
TEST(FileDialogServiceTest, TheFiltersFirstExtensionCompletesANameNotEndingInIt)
{
    const struct {
        const char* path;
        const char* filter;
        const char* expected;
    } table[] = {
        {"/p/Plant4100", "Pelandrix projects (*.pelx);;All files (*)", "/p/Plant4100.pelx"},
        {"/p/Plant4100.pelx", "Pelandrix projects (*.pelx);;All files (*)", "/p/Plant4100.pelx"},
        {"/p/Plant4100.PeLX", "Pelandrix projects (*.pelx);;All files (*)", "/p/Plant4100.PeLX"},
        {"/p/Reservoir v2.1 final", "Pelandrix projects (*.pelx);;All files (*)", "/p/Reservoir v2.1 final.pelx"},
        {"/p/Plant.v2", "Pelandrix projects (*.pelx)", "/p/Plant.v2.pelx"},
        {"/p/Plant.pelx.bak", "Pelandrix projects (*.pelx)", "/p/Plant.pelx.bak.pelx"},
        {"/p/.pelx", "Pelandrix projects (*.pelx)", "/p/.pelx.pelx"}, // no name before the extension
        {"/p/Pump log v1.2", "Log files (*.txt);;All files (*)", "/p/Pump log v1.2.txt"},
        {"/p/Pump log.TXT", "Log files (*.txt);;All files (*)", "/p/Pump log.TXT"},
        {"/p/tags.v2", "C header files (*.h);;All files (*)", "/p/tags.v2.h"},
        {"/p/tags.H", "C header files (*.h);;All files (*)", "/p/tags.H"},
        {"/p/Info 3.1", "Device Info Files (*.xml)", "/p/Info 3.1.xml"},
        {"/p.d/log", "Log files (*.txt *.log)", "/p.d/log.txt"}, // a dot in a folder is no extension
        {"/p/log", "All files (*)", "/p/log"},
        {"/p/log", "", "/p/log"},
        {"", "Log files (*.txt)", ""}, // cancelled stays cancelled
    };
    for (const auto& c : table)
        EXPECT_EQ(WithFilterExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.expected))
            << c.path << " | " << c.filter;
}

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
