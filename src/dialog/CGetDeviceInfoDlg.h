#pragma once
// The list panel of the tool dialog: device information lines, IEC resource states, or the
// controller's log settings with an in-place Enable/Disable choice (at most six service logs
// enabled); a save button copies the information file elsewhere. The choice opens on a click on a
// state cell, or on F2, Space or Enter in the list for the current row; the arrows choose, and
// Enter or Esc closes it.

#include "COperationPanel.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class CListCtrlEx;
class QKeyEvent;

inline constexpr std::uint32_t kLogStateEnabled = 2;
inline constexpr std::uint32_t kLogStateDisabled = 0;
inline constexpr std::uint16_t kSystemLogType = 65535;
inline constexpr int kMaxEnabledServiceLogs = 6;

struct LogSettingEntry {
    std::uint16_t type = 0;
    std::uint32_t state = kLogStateDisabled;
};

class CGetDeviceInfoDlg : public COperationPanel {
    Q_OBJECT
public:
    CGetDeviceInfoDlg(int commandId, int width, int height, QWidget* toolDialog);

    // The information file the save button copies; the button is offered only while there is one.
    void SetInfoFilePath(const QString& path);
    const QString& infoFilePath() const { return infoFilePath_; }
    // The columns for the command, once.
    void SetupColumns();
    void SetLines(const QStringList& lines);
    void FillLogSettings(const std::vector<LogSettingEntry>& entries);
    const std::vector<LogSettingEntry>& logSettings() const { return logSettings_; }

    // A click on a cell: for the log settings' state column the choice is placed over the cell.
    void OnListClick(int row, int column);
    // A pick, or the choice lost its focus: it hides and the chosen state is taken for the row it
    // was opened on, unless that would enable a seventh log.
    void OnLogChoiceDone();
    // The choice's list closed: the choice hides.
    void OnLogChoiceClosed();
    void OnSaveInfoFile();

    CListCtrlEx* list() const;

protected:
    bool OnInitDialog() override;
    // The choice's loss of the focus and its list's closing; the keys that open and close it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpLogChoice();
    // F2, Space or Enter in the list: the current row's choice opens. False for other keys.
    bool OpenChoiceByKey(const QKeyEvent& event);
    int EnabledServiceLogs() const;

    QString infoFilePath_;
    std::vector<LogSettingEntry> logSettings_;
    int editRow_ = -1;
    int editColumn_ = -1;
    bool choiceOpen_ = false; // the choice stands over a cell
};
