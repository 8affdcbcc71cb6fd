#include "ColumnWidthFit.h"

#include "CListCtrlEx.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

namespace {

constexpr const char* kFitterName = "columnWidthFit";

class ColumnFitter : public QObject {
public:
    ColumnFitter(CListCtrlEx& list, std::vector<ColumnWidth> widths)
        : QObject(&list), list_(list), listObject_(&list), viewport_(list.viewport())
    {
        setObjectName(QLatin1String(kFitterName));
        list.installEventFilter(this);
        list.viewport()->installEventFilter(this);
        SetWidths(std::move(widths));
    }

    void SetWidths(std::vector<ColumnWidth> widths)
    {
        widths_ = std::move(widths);
        if (list_.ColumnWidthsAreUsers())
            return;
        list_.horizontalHeader()->setStretchLastSection(true);
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared with the pointers kept at the start: while the list is destroyed it still sends
        // events, and is no longer a list to ask for its viewport.
        const bool resized = watched == viewport_ && event->type() == QEvent::Resize;
        const bool shown = watched == listObject_ && event->type() == QEvent::Show;
        if (resized || shown)
            Apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        // Widths the user has set stay; the list scrolls sideways for them.
        if (list_.ColumnWidthsAreUsers())
            return;
        const std::vector<int> fitted = ShareOut(list_.viewport()->width());
        for (size_t column = 0; column < fitted.size(); ++column)
            if (IsShown(column))
                list_.SetColumnWidth(static_cast<int>(column), fitted[column]);
    }

    // The widths by pixels and shares, each raised to its floor (its title's width or its minimum);
    // what that adds is taken back from the columns wider than their floors, in proportion to what
    // each has above it. Hidden columns take no room.
    std::vector<int> ShareOut(int available) const
    {
        const size_t count = static_cast<size_t>(std::min(static_cast<int>(widths_.size()), list_.GetColumnCount()));
        std::vector<int> floors(count, 0);
        int floorsTotal = 0;
        for (size_t column = 0; column < count; ++column) {
            if (IsShown(column))
                floors[column] = std::max(widths_[column].minimum,
                                          list_.horizontalHeader()->sectionSizeHint(static_cast<int>(column)));
            floorsTotal += floors[column];
        }
        // Too narrow for every title: plain shares, so that the list still needs no scroll bar.
        if (floorsTotal > available)
            return PlainShares(available, std::vector<int>(count, 0));
        std::vector<int> fitted = PlainShares(available, floors);
        int total = 0;
        int surplus = 0;
        for (size_t column = 0; column < count; ++column) {
            fitted[column] = std::max(floors[column], fitted[column]);
            total += fitted[column];
            surplus += fitted[column] - floors[column];
        }
        const int excess = std::min(total - available, surplus);
        int taken = 0;
        for (size_t column = 0; column < count && taken < excess; ++column) {
            const int above = fitted[column] - floors[column];
            // Rounded up, so that the columns give back all of the excess between them.
            const int give = std::min({above, excess - taken, (above * excess + surplus - 1) / surplus});
            fitted[column] -= give;
            taken += give;
        }
        return fitted;
    }

    // Fixed pixels, and shares of what they leave. A column of neither is as wide as its floor, or
    // with no floor takes one share.
    std::vector<int> PlainShares(int available, const std::vector<int>& floors) const
    {
        const auto shareOf = [&](size_t column) {
            const ColumnWidth& width = widths_[column];
            return width.share > 0 || width.pixels > 0 || floors[column] > 0 ? std::max(0, width.share) : 1;
        };
        int fixed = 0;
        int shares = 0;
        for (size_t column = 0; column < floors.size(); ++column) {
            if (!IsShown(column))
                continue;
            const ColumnWidth& width = widths_[column];
            fixed += width.share > 0 ? width.pixels : std::max(width.pixels, floors[column]);
            shares += shareOf(column);
        }
        const int left = std::max(0, available - fixed);
        std::vector<int> widths(floors.size(), 0);
        for (size_t column = 0; column < floors.size(); ++column)
            if (IsShown(column))
                widths[column] = widths_[column].pixels + left * shareOf(column) / std::max(1, shares);
        return widths;
    }

    bool IsShown(size_t column) const { return !list_.horizontalHeader()->isSectionHidden(static_cast<int>(column)); }

    CListCtrlEx& list_;
    const QObject* listObject_;
    const QObject* viewport_;
    std::vector<ColumnWidth> widths_;
};

} // namespace

void FitColumnsToWidth(CListCtrlEx& list, std::vector<ColumnWidth> widths)
{
    QObject* existing = list.findChild<QObject*>(QLatin1String(kFitterName), Qt::FindDirectChildrenOnly);
    if (auto* fitter = dynamic_cast<ColumnFitter*>(existing))
        fitter->SetWidths(std::move(widths));
    else
        new ColumnFitter(list, std::move(widths));
}
