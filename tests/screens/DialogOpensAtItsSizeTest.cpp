// A dialog opens at the size its controls ask: no empty band below its last control (Network
// Interface opened 343 x 100 with its buttons ending at y=59), on the small screen at large fonts
// and on the 1280 x 720 one.
#include "CAboutDlg.h"
#include "CNetworkInterfaceDlg.h"
#include "CToolProgressBarDlg.h"
#include "CVerifyPasswordDlg.h"
#include "DialogTemplate.h"
#include "ProjectDialogIds.h"
#include "ScreenUnderTest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Below the last control a window keeps its layout's margin; this is what lies there beyond it.
int emptyBandBelow(const QWidget& window)
{
    int lowest = 0;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow())
            lowest = std::max(lowest, child->geometry().bottom() + 1);
    }
    const int margin = window.layout() ? window.layout()->contentsMargins().bottom() : 0;
    return window.height() - lowest - margin;
}

std::string describe(const QWidget& window)
{
    return QStringLiteral("%1 x %2, empty band %3")
        .arg(window.width())
        .arg(window.height())
        .arg(emptyBandBelow(window))
        .toStdString();
}

HostInterfaceLister interfaces(QList<QByteArray> descriptions)
{
    return [descriptions](QList<std::shared_ptr<HostInterfaceEntry>>& list) {
        for (const QByteArray& description : descriptions)
            list.append(std::make_shared<HostInterfaceEntry>(HostInterfaceEntry{"192.168.1.2", description}));
    };
}

TEST(DialogOpensAtItsSizeTest, TheSmallDialogsHaveNoEmptyBand)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<CDialogBase>()> make;
    } dialogs[] = {
        {"Network Interface", [] { return std::make_unique<CNetworkInterfaceDlg>(QString(), nullptr, interfaces({"eth0"})); }},
        {"Network Interface with loopback only",
         [] { return std::make_unique<CNetworkInterfaceDlg>(QString(), nullptr, interfaces({})); }},
        {"Login", [] { return std::make_unique<CVerifyPasswordDlg>(); }},
        {"progress window", [] { return std::make_unique<CToolProgressBarDlg>(ProgressMode::Initialization); }},
        {"About", [] { return std::make_unique<CAboutDlg>(); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<CDialogBase> dialog = d.make();
        ASSERT_TRUE(dialog->Create());
        dialog->show();
        QApplication::processEvents();
        // One pixel of rounding at a scale of 1.5.
        EXPECT_LE(emptyBandBelow(*dialog), 1) << describe(*dialog);
        EXPECT_GE(emptyBandBelow(*dialog), -1) << describe(*dialog);
        dialog->hide();
    }
}

// The words why Network Interface has nothing to choose show whole, between the list and the
// buttons.
TEST(DialogOpensAtItsSizeTest, NetworkInterfaceShowsWhyItHasNothingToChoose)
{
    CNetworkInterfaceDlg dialog(QString(), nullptr, interfaces({}));
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    QApplication::processEvents();
    const QWidget* why = dialog.control(kStaticNoNetworkInterface);
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    EXPECT_TRUE(dialog.rect().contains(why->geometry())) << describe(dialog);
    EXPECT_GE(why->height(), why->heightForWidth(why->width())) << "the sentence is cut";
    EXPECT_GT(why->geometry().top(), dialog.control(kComboNetworkInterface)->geometry().bottom());
    EXPECT_LT(why->geometry().bottom(), dialog.control(IDOK)->geometry().top());
}

} // namespace
