#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace lf {

class CategoryPanelGroup;

// One collapsible panel of a CategoryPanelGroup: a header strip with the
// caption and an expand/collapse chevron, and a body whose controls are placed
// by pixel position (the body's top is 0).
class CategoryPanel : public QWidget {
    Q_OBJECT
public:
    CategoryPanel(CategoryPanelGroup &group, const QString &objectName);

    QWidget *body() const { return m_body; }
    QWidget *header() const;

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    // The height when expanded, header included.
    void setPanelHeight(int height);
    int panelHeight() const { return m_panelHeight; }

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

private:
    friend class CategoryPanelGroup;
    class Header;

    CategoryPanelGroup &m_group;
    Header *m_header = nullptr;
    QWidget *m_body = nullptr;
    QString m_caption;
    int m_panelHeight = 0;
    bool m_collapsed = false;
};

// A vertical stack of collapsible panels in a scroll area with a vertical
// scroll bar. Panels keep the order in which they were added; hidden panels
// take no room.
class CategoryPanelGroup : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 24;

    explicit CategoryPanelGroup(QWidget *parent = nullptr);

    CategoryPanel *addPanel(const QString &objectName);
    const std::vector<CategoryPanel *> &panels() const { return m_panels; }
    int headerHeight() const { return kHeaderHeight; }

    // Stacks the visible panels again (after a height, collapse or
    // visibility change).
    void relayout();

    // Scrolls by whole lines, as many as the system's wheel setting asks for:
    // towards the end when delta is below 1, towards the start otherwise.
    void scrollByWheel(int delta);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_stack = nullptr;
    std::vector<CategoryPanel *> m_panels;
};

} // namespace lf
