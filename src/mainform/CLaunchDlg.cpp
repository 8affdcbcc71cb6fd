#include "CLaunchDlg.h"

#include "CFormBase.h"
#include "CGdipButton.h"
#include "ConfigFiles.h"
#include "DialogTemplate.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "LaunchAction.h"
#include "MainFormIds.h"
#include "PackImage.h"
#include "ProfileKeys.h"
#include "TraceLog.h"
#include "WindowActivation.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

struct LaunchButtonRow {
    int controlId;
    int choice; // kLaunchChoiceEnd: the close button
    unsigned imageId;
    int left;
    int top;
};

constexpr LaunchButtonRow kLaunchButtonTable[] = {
    {kButtonLaunchNew, kLaunchChoiceNewProject, kImageLaunchNew, 45, 358},
    {kButtonLaunchOpen, kLaunchChoiceOpenProject, kImageLaunchOpen, 156, 358},
    {kButtonLaunchHelp, kLaunchChoiceHelp, kImageLaunchHelp, 272, 358},
    {kButtonLaunchClose, kLaunchChoiceEnd, kImageLaunchClose, 387, 358},
};

constexpr QRect kSplashToggleRect(45, 550, 24, 24);
// The label's picture sits a little right of the toggle's left edge and above its top.
constexpr QPoint kSplashLabelPosition(kSplashToggleRect.left() + 16, kSplashToggleRect.top() - 7);

constexpr int kDialogEndedByChoice = 1;
constexpr int kNoControl = 0;
constexpr int kDialogClosed = 0;

constexpr unsigned kLaunchImageIds[] = {
    kImageLaunchBackground, kImageSplashLabel, kImageLaunchNew,      kImageLaunchOpen,
    kImageLaunchHelp,       kImageLaunchClose, kImageSplashToggleOn, kImageSplashToggleOff,
};

// The size an image shows at: its pixels over its device pixel ratio (a @2x picture shows at half).
QSize logicalSize(const QImage& image)
{
    return image.deviceIndependentSize().toSize();
}

// A picture button is named as the plain window's button of the same id, for screen readers.
QString launchButtonName(const std::optional<DialogTemplate>& plainWindow, int controlId)
{
    const ControlTemplate* control = plainWindow ? plainWindow->control(controlId) : nullptr;
    return control ? control->text.Resolve().remove(u'&') : QString();
}

int readShowSplash(const QString& profilePath)
{
    return GetPrivateProfileInt(QLatin1String(kProfilePreferenceSection), QLatin1String(kProfileShowSplashKey),
                                kProfileShowSplashDefault, profilePath);
}

} // namespace

LaunchImages LoadLaunchImages(qreal devicePixelRatio)
{
    LaunchImages images;
    for (unsigned id : kLaunchImageIds)
        images.insert(id, LoadPackImage(id, devicePixelRatio));
    return images;
}

bool HasAllLaunchImages(const LaunchImages& images)
{
    return std::all_of(std::begin(kLaunchImageIds), std::end(kLaunchImageIds),
                       [&images](unsigned id) { return !images.value(id).isNull(); });
}

CLaunchDlg::CLaunchDlg(bool hasArguments, QWidget* parent)
    : QDialog(parent), hasArguments_(hasArguments), profilePath_(GetProfilePath())
{
    showSplash_ = readShowSplash(profilePath_) != 0;
}

CLaunchDlg::CLaunchDlg(bool hasArguments, LaunchImages images, QWidget* parent) : CLaunchDlg(hasArguments, parent)
{
    images_ = std::move(images);
}

int CLaunchDlg::DoModal()
{
    if (!OnInitDialog())
        return kDialogEndedByChoice;
    return exec() == QDialog::Accepted ? kDialogEndedByChoice : kDialogClosed;
}

// Arguments come first, then the switch; only then is anything loaded.
bool CLaunchDlg::OnInitDialog()
{
    if (hasArguments_) {
        choice_ = kLaunchChoiceCommandLine;
        return false;
    }
    if (!showSplash_) {
        choice_ = kLaunchChoiceLatestProject;
        return false;
    }
    if (!images_)
        images_ = LoadLaunchImages(devicePixelRatioF());
    setWindowTitle(LanguagePack::String(kStringProgramName));
    if (HasAllLaunchImages(*images_))
        createPictureWindow();
    else
        createPlainWindow();
    return true;
}

// The picture shrinks as a whole, buttons and all, to a screen too small for it; it never grows.
void CLaunchDlg::fitPictureToScreen(const QRect& area)
{
    const QSize picture = logicalSize((*images_)[kImageLaunchBackground]);
    if (!area.isValid() || picture.isEmpty())
        return;
    pictureScale_ = std::min({1.0, static_cast<double>(area.width()) / picture.width(),
                              static_cast<double>(area.height()) / picture.height()});
    if (pictureScale_ >= 1.0)
        return;
    for (QImage& image : *images_) {
        const qreal ratio = image.devicePixelRatio();
        image = image.scaled(scaledSize(logicalSize(image)) * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
    }
}

QSize CLaunchDlg::scaledSize(QSize size) const
{
    return {qRound(size.width() * pictureScale_), qRound(size.height() * pictureScale_)};
}

QPoint CLaunchDlg::scaledPoint(QPoint point) const
{
    return {qRound(point.x() * pictureScale_), qRound(point.y() * pictureScale_)};
}

void CLaunchDlg::createPictureWindow()
{
    pictureWindow_ = true;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shownOn ? shownOn->availableGeometry() : QRect();
    fitPictureToScreen(area);
    setFixedSize(logicalSize((*images_)[kImageLaunchBackground]));
    if (area.isValid())
        move(area.center() - rect().center());
    const std::optional<DialogTemplate> plainWindow = LoadDialogTemplate(kTemplateLaunch);
    for (const LaunchButtonRow& row : kLaunchButtonTable) {
        auto* button = new CGdipButton(this);
        button->setAccessibleName(launchButtonName(plainWindow, row.controlId));
        const QImage& image = (*images_)[row.imageId];
        button->SetNormalImage(image);
        button->setGeometry(QRect(scaledPoint(QPoint(row.left, row.top)), logicalSize(image)));
        connectButton(row.controlId, button);
    }
    auto* toggle = new CGdipButton(this);
    toggle->setText(LanguagePack::String(kStringSplashToggle));
    toggle->setAccessibleName(toggle->text());
    toggle->SetNormalImage((*images_)[kImageSplashToggleOn]);
    toggle->SetToggledImage((*images_)[kImageSplashToggleOff]);
    toggle->SetToggleMode(true);
    // A check box to screen readers: checked while the window shows at start-up.
    toggle->setCheckable(true);
    toggle->setChecked(showSplash_);
    toggle->setGeometry(QRect(scaledPoint(kSplashToggleRect.topLeft()), scaledSize(kSplashToggleRect.size())));
    connectButton(kButtonLaunchSplashToggle, toggle);
}

void CLaunchDlg::createPlainWindow()
{
    TraceLog("%s:%d an image of the launch window is missing: showing it without pictures", __FILE__, __LINE__);
    auto* form = new CFormBase(kTemplateLaunch, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form);
    if (!form->Create())
        return;
    for (const int id :
         {kButtonLaunchNew, kButtonLaunchOpen, kButtonLaunchHelp, kButtonLaunchClose, kButtonLaunchSplashToggle}) {
        auto* button = form->item<QAbstractButton>(id);
        if (!button)
            continue;
        // No default button: Enter reaches the window, which presses the button with the focus.
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
        connectButton(id, button);
    }
    if (QAbstractButton* toggle = buttons_.value(kButtonLaunchSplashToggle)) {
        toggle->setCheckable(true);
        toggle->setChecked(showSplash_);
    }
}

void CLaunchDlg::connectButton(int controlId, QAbstractButton* button)
{
    button->setObjectName(QString::number(controlId));
    buttons_.insert(controlId, button);
    if (controlId == kButtonLaunchSplashToggle) {
        connect(button, &QAbstractButton::clicked, this, &CLaunchDlg::ToggleShowSplash);
        return;
    }
    for (const LaunchButtonRow& row : kLaunchButtonTable) {
        if (row.controlId == controlId)
            connect(button, &QAbstractButton::clicked, this, [this, choice = row.choice] { choose(choice); });
    }
}

void CLaunchDlg::choose(int choice)
{
    if (choice == kLaunchChoiceEnd) {
        reject();
        return;
    }
    choice_ = choice;
    accept();
}

// Written at once: it takes effect at the next start.
void CLaunchDlg::ToggleShowSplash()
{
    showSplash_ = !showSplash_;
    const QString value = showSplash_ ? QStringLiteral("1") : QStringLiteral("0");
    if (!WritePrivateProfileString(QLatin1String(kProfilePreferenceSection), QLatin1String(kProfileShowSplashKey),
                                   value, profilePath_))
        TraceLog("%s:%d could not write ShowSplash to %s", __FILE__, __LINE__, qUtf8Printable(profilePath_));
}

void CLaunchDlg::paintEvent(QPaintEvent* event)
{
    if (!pictureWindow_) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, (*images_)[kImageLaunchBackground]);
    painter.drawImage(scaledPoint(kSplashLabelPosition), (*images_)[kImageSplashLabel]);
}

// The program's first window: a window manager still starting (a session's programs start with it)
// may show it without the keys.
void CLaunchDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    GiveActivationBack(this);
}

// Enter presses the button with the focus, as Space does: only Close, Esc or the window's close
// end the window without a choice (and so the program).
void CLaunchDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        if (focused && buttons_.key(focused, kNoControl) != kNoControl && focused->isEnabled())
            focused->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The borderless picture is moved by its top band.
void CLaunchDlg::mousePressEvent(QMouseEvent* event)
{
    if (pictureWindow_ && event->button() == Qt::LeftButton && event->position().y() < kDragBandHeight &&
        windowHandle())
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(event);
}
