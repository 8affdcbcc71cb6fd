#pragma once
// The tree control of the dialog templates: a QTreeWidget that tells assistive technology of a
// new current node only while it has the focus. Qt's tree says so whenever its current node
// changes, so a page filling its tree beside the device tree had a screen reader read the page's
// node while the keys stayed in the device tree.
//
// A node without children is never expanded: Qt keeps a leaf expanded when it was expanded (by
// expandAll, or before it lost its children) and tells screen readers so, which read every leaf
// as "expanded" though it cannot be.

#include <QTreeWidget>

class CTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTreeCtrl(QWidget* parent = nullptr);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Expanding is a layout pass of Qt's, during which the leaf cannot be collapsed yet.
    void collapseWhenLeaf(const QModelIndex& index);
};
