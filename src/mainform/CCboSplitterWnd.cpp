#include "CCboSplitterWnd.h"

#include "ResultCodes.h"

#include <algorithm>

namespace {

constexpr double kPropertyHeightShare = 0.73;
constexpr int kTreeWidthDivisor = 4;
constexpr int kFixedPane = 0;   // keeps its size when the frame grows
constexpr int kGrowingPane = 1; // takes what is left

} // namespace

CCboSplitterWnd::PaneSizes CCboSplitterWnd::InitialPaneSizes(QSize clientArea, int logHeight)
{
    const int share = static_cast<int>(clientArea.height() * kPropertyHeightShare);
    // The log pane keeps its preferred height as long as the property pane keeps its minimum.
    const int leftForProperty = std::max(clientArea.height() - logHeight, std::min(kMinimumPropertyHeight, share));
    return {clientArea.width() / kTreeWidthDivisor, std::min(share, leftForProperty)};
}

CCboSplitterWnd::CCboSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
}

int CCboSplitterWnd::CreatePanes(QWidget* tree, QWidget* property, QWidget* log)
{
    if (nested_)
        return kE_FAIL;
    tree->setMinimumWidth(kMinimumTreeWidth);
    addWidget(tree);
    nested_ = new QSplitter(Qt::Vertical, this);
    nested_->setChildrenCollapsible(false);
    property->setMinimumHeight(kMinimumPropertyHeight);
    nested_->addWidget(property);
    nested_->addWidget(log);
    addWidget(nested_);
    setStretchFactor(0, kFixedPane);
    setStretchFactor(1, kGrowingPane);
    nested_->setStretchFactor(0, kFixedPane);
    nested_->setStretchFactor(1, kGrowingPane);
    // Once the user moves a divider, the frame keeps the user's sizes.
    connect(this, &QSplitter::splitterMoved, this, [this] { followsFrame_ = false; });
    connect(nested_, &QSplitter::splitterMoved, this, [this] { followsFrame_ = false; });
    return 0;
}

void CCboSplitterWnd::SetInitialPaneSizes()
{
    followsFrame_ = true;
    applyIdealSizes();
}

QWidget* CCboSplitterWnd::GetPaneView(int index) const
{
    if (!nested_)
        return nullptr;
    switch (index) {
    case kTreePane:
        return widget(0);
    case kPropertyPane:
        return nested_->widget(0);
    case kLogPane:
        return nested_->widget(1);
    default:
        return nullptr;
    }
}

void CCboSplitterWnd::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    if (followsFrame_)
        applyIdealSizes();
}

// The right column and the log pane take whatever the tree and the property pane leave.
void CCboSplitterWnd::applyIdealSizes()
{
    QWidget* log = GetPaneView(kLogPane);
    if (!log || width() <= 0 || height() <= 0)
        return;
    const int columnHeight = height() - nested_->handleWidth();
    const PaneSizes ideal = InitialPaneSizes(QSize(width(), columnHeight), log->sizeHint().height());
    const int treeWidth = std::max(ideal.treeWidth, kMinimumTreeWidth);
    setSizes({treeWidth, std::max(1, width() - handleWidth() - treeWidth)});
    nested_->setSizes({ideal.propertyHeight, std::max(1, columnHeight - ideal.propertyHeight)});
}
