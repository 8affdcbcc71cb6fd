#pragma once
// The main window's client area: the device tree on the left, and on the right a nested splitter
// with the property pane over the log pane. The sizes follow the frame's client area until the user
// moves a divider: the tree a quarter of its width, the property pane 73 % of its height, yet never
// so high that the log pane gets less than its own preferred height (its first rows).

#include <QSize>
#include <QSplitter>

class CCboSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    static constexpr int kMinimumTreeWidth = 100;
    static constexpr int kMinimumPropertyHeight = 50;

    enum PaneIndex { kTreePane = 0, kPropertyPane = 1, kLogPane = 2 };

    struct PaneSizes {
        int treeWidth = 0;
        int propertyHeight = 0;
        friend bool operator==(const PaneSizes&, const PaneSizes&) = default;
    };
    // The ideal sizes for a client area of that size, with a log pane that wants logHeight.
    static PaneSizes InitialPaneSizes(QSize clientArea, int logHeight = 0);

    explicit CCboSplitterWnd(QWidget* parent = nullptr);

    // Places the three panes (the splitter takes them over); kE_FAIL when the panes exist already.
    int CreatePanes(QWidget* tree, QWidget* property, QWidget* log);
    // Lays the panes out at their ideal sizes for the splitter's own area, now and at every resize
    // until the user moves a divider.
    void SetInitialPaneSizes();
    // The tree, the property pane, the log pane; null for any other index or before CreatePanes.
    QWidget* GetPaneView(int index) const;
    QSplitter* nestedSplitter() const { return nested_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyIdealSizes();

    QSplitter* nested_ = nullptr;
    bool followsFrame_ = false;
};
