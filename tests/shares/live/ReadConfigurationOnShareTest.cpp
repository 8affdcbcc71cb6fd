// Read Configuration into a file on a live share, against the simulated controller over loopback:
// a new file and an existing one (replaced after the question) hold the controller's bytes, with
// nothing left beside them, and the box says where it was read into.
#include "LiveShare.h"
#include "OperationRun.h"

#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "FileBytes.h"
#include "NoticeableDelays.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using Kind = LiveShare::Kind;

constexpr std::uint8_t kReadConfigurationType = 1;

class ReadConfigurationOnShareTest : public OperationRunFixture, public testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        share_ = std::make_unique<LiveShare>(GetParam());
        if (!share_->Start())
            GTEST_SKIP() << share_->Missing().toStdString();
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(kOnController.begin(), kOnController.end()));
    }
    void TearDown() override
    {
        dialog_.reset();
        share_.reset();
    }

    // Types the path into the running dialog's file field and presses OK, answering the boxes that
    // follow; the boxes' texts.
    QStringList TypeAndRead(const QString& typed, const QList<int>& answers)
    {
        CToolBaseDlg& dialog = Make(kCmdReadConfiguration);
        QStringList boxes;
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::setActiveWindow(&dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* field = dialog.filePage()->item<QLineEdit>(kEditFilePath);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            boxes_.Clear();
            for (const int answer : answers)
                boxes_.QueueAnswer(answer);
            dialog.item<QPushButton>(IDOK)->click(); // returns once the read has ended
            boxes = boxes_.texts();
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        return boxes;
    }

    const QByteArray kOnController = sampleProject();
    std::unique_ptr<LiveShare> share_;
};

TEST_P(ReadConfigurationOnShareTest, TheControllersBytesLandInTheFileOnTheShare)
{
    const QString target = QDir(share_->Folder()).filePath(QStringLiteral("read.pelx"));
    const QString onServer = QDir(share_->ServerFolder()).filePath(QStringLiteral("read.pelx"));
    const QString readInto = QStringLiteral("The controller's configuration was read into %1.").arg(target);
    const QString question = target + QStringLiteral(" already exists.\nDo you want to replace it?");
    const struct {
        const char* label;
        QList<int> answers;
        QStringList boxes;
    } reads[] = {
        {"into a new file", {}, {readInto}},
        {"over the file read before, Yes", {IDYES}, {question, readInto}},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.label);
        EXPECT_EQ(TypeAndRead(target, read.answers), read.boxes);
        EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return ReadFileBytes(onServer) == kOnController; }));
    }
    QDirIterator parts(share_->ServerFolder(), {QStringLiteral("*.part"), QStringLiteral(".*")},
                       QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_FALSE(parts.hasNext()) << parts.next().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shares, ReadConfigurationOnShareTest,
                         testing::Values(Kind::Smb, Kind::Sftp, Kind::RcloneWebDav, Kind::RcloneFullCache),
                         LiveShare::TestName);

} // namespace
