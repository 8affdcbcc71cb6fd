#pragma once
// The controller's configuration errors after a send: every entry with its slot and error code in
// a list that scrolls, so that a full rack's list fits the screen. The texts are shown as plain
// text, whatever the controller put in them.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class CListCtrlEx;

class CConfigErrorsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kStringErrorCodeColumn = 9927;

    CConfigErrorsDlg(const QString& heading, const std::vector<std::pair<QString, std::uint32_t>>& errors,
                     QWidget* parent = nullptr);

    CListCtrlEx* list() const { return list_; }

private:
    CListCtrlEx* list_ = nullptr;
};
