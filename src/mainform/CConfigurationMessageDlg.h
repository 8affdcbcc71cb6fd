#pragma once
// The warning that a controller's modules differ from the project's, shown before the
// configuration is sent: one row per slot of either side, every one of them in a list that
// scrolls, the differing ones in red and saying how they differ. IDOK goes on with sending; any
// other result stops it.

#include "CDialogBase.h"
#include "SlotConfigEntry.h"

#include <QColor>
#include <QString>

#include <vector>

class CConfigurationMessageDlg : public CDialogBase {
    Q_OBJECT
public:
    static inline const QColor kDifferingColor{255, 0, 0};

    // The compared slots (ComparedSlotLayouts): the controller's, then those only the project has.
    explicit CConfigurationMessageDlg(std::vector<SlotConfigEntry> entries, QWidget* parent = nullptr);

    // "Slot%d(CPU): %s", "Slot%d(PWR): %s" or "Slot%d: %s" by the module's name.
    static QString FormatSlotLine(const SlotConfigEntry& entry);
    // The slot line, and for a differing slot what the other side holds there.
    static QString FormatComparedLine(const SlotConfigEntry& entry);

protected:
    bool OnInitDialog() override;

private:
    std::vector<SlotConfigEntry> entries_;
};
