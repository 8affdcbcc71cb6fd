#pragma once
// The file panel of the operations that send (or read into) a file as it is: a path and a browse
// button; reading the configuration asks for a file to save, the others for one to open.

#include "COperationPanel.h"

class CUpdateDlg : public COperationPanel {
    Q_OBJECT
public:
    // Caption and chooser title of the panel when the controller's configuration is read into the file.
    static constexpr unsigned kStringCaptionReadConfiguration = 9930;
    static constexpr unsigned kStringBrowseReadConfiguration = 9931;
    // Chooser title when the configuration file is sent.
    static constexpr unsigned kStringBrowseSendConfiguration = 9932;

    CUpdateDlg(int commandId, int width, int height, QWidget* toolDialog);

    QString ChosenPath() const;
    // The host's path, which the panel holds; approved as the chooser's is.
    void SetPath(const QString& path);
    // The field holds the path last set, not one typed since.
    bool IsPathApproved() const { return ChosenPath() == approvedPath_; }

    // The chooser of a file for the command: its title string and whether it saves.
    static QString BrowseForFile(int commandId, const QString& current);

protected:
    bool OnInitDialog() override;

private:
    // A path the program puts in the field (the chooser's, which asked before it named an existing
    // file, or the host's); the path approved so until another is typed.
    void ShowPath(const QString& path);

    QString approvedPath_;
};
