#include "CTreeCtrl.h"

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
}

void CTreeCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (hasFocus()) {
        QTreeWidget::currentChanged(current, previous);
        return;
    }
    // QTreeView's own part only scrolls the focus frame into view and tells assistive technology.
    QAbstractItemView::currentChanged(current, previous);
}
