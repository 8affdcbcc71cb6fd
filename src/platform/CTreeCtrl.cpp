#include "CTreeCtrl.h"

#include <QPersistentModelIndex>

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    connect(this, &QTreeView::expanded, this, &CTreeCtrl::collapseWhenLeaf);
    // A node whose last child goes stays expanded in Qt's eyes.
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent) { collapseWhenLeaf(parent); });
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

void CTreeCtrl::collapseWhenLeaf(const QModelIndex& index)
{
    if (!index.isValid() || model()->hasChildren(index))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, leaf = QPersistentModelIndex(index)] {
            if (leaf.isValid() && !model()->hasChildren(leaf) && isExpanded(leaf))
                collapse(leaf);
        },
        Qt::QueuedConnection);
}
