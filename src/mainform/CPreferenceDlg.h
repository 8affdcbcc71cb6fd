#pragma once
// The preferences kept in Profile.ini: how the device tree shows the project, and two resets:
// the delete confirmations' "don't ask again" and the launch window's switch-off. Everything is
// written on OK; Cancel writes nothing. A choice Profile.ini cannot take is told to the caller.
// Escape and the window's close ask first when a choice differs from what the dialog showed.

#include "CDialogBase.h"
#include "TypedValuesGuard.h"

class CPreferenceDlg : public CDialogBase {
    Q_OBJECT
public:
    // The display type is read from Profile.ini now.
    explicit CPreferenceDlg(QWidget* parent = nullptr);

    int GetDisplayType() const { return displayType_; }
    // After OK: empty when every choice was written, else what to tell the user (naming the file).
    const QString& NotRemembered() const { return notRemembered_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    static constexpr unsigned kStringNotRemembered = 9868; // the file
    int displayType_ = 0;
    QString notRemembered_;
    TypedValuesGuard typed_{*this}; // takes Escape and the window's close
};
