#include "QtFileDialogService.h"

#include "ScreenFit.h"
#include "WindowActivation.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace {

// The detail view's columns after the name (size, type, date modified) as wide as their texts,
// the name taking the rest: Qt's fixed widths cut the dates and types.
void FitDetailColumns(QFileDialog& dialog)
{
    for (QTreeView* details : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// Qt sizes its chooser for a large screen: on a small or scaled one it shrinks to fit, frame and
// buttons included.
class FittedFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        FitWindowToScreen(*this);
    }
};

} // namespace

FileDialogAnswer QtFileDialogService::Choose(const FileDialogRequest& request)
{
    const QString start = DialogStartPath(request.initialPath, FileDialogProjectFolder(), lastFolder_);
    QWidget* owner = UserWindow();
    FittedFileDialog dialog(owner, request.caption, start, request.filter);
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    FitDetailColumns(dialog);
    const int result = dialog.exec();
    GiveActivationBack(owner);
    if (result != QDialog::Accepted)
        return {};
    const QString chosen = dialog.selectedFiles().value(0);
    if (!chosen.isEmpty())
        lastFolder_ = request.kind == FileDialogKind::Folder ? chosen : QFileInfo(chosen).absolutePath();
    // The save chooser's extension follows the filter the user left chosen.
    return {chosen, dialog.selectedNameFilter()};
}

void InstallQtFileDialogService()
{
    static QtFileDialogService service;
    SetFileDialogService(&service);
}
