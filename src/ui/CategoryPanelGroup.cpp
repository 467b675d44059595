/*
 * Stacks collapsible panels from top to bottom inside a scroll area. Each CategoryPanel is a child
 * of the group's inner stack widget and holds a Header strip and a body. Every change to a panel's
 * height or collapsed state calls relayout, which places each visible panel below the one before
 * and sizes the stack to their total height; that height sets the scroll range. The header paints
 * itself from its panel's caption and collapsed flag, and a left click toggles the flag.
 */
#include "ui/CategoryPanelGroup.h"

#include "ui/Look.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lf {

namespace {
const QColor kHeaderColour(232, 230, 214);
const QColor kHeaderLine(200, 198, 184);
// Pixels per scroll-bar line step; scrollByWheel moves the bar in multiples of it.
constexpr int kLineStep = 16;
} // namespace

// The header strip: caption at the left in 15-pixel bold grey, the chevron at
// the right pointing up while expanded; a click toggles the panel.
class CategoryPanel::Header : public QWidget {
public:
    explicit Header(CategoryPanel &panel) : QWidget(&panel), m_panel(panel) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), kHeaderColour);
        painter.setPen(kHeaderLine);
        painter.drawLine(0, height() - 1, width(), height() - 1);
        painter.setPen(kTitleGrey);
        painter.setFont(formFont(15, true));
        painter.drawText(rect().adjusted(8, 0, -28, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_panel.caption());
        // Chevron: pointing up while expanded (a click folds the panel), down
        // while collapsed.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kTitleGrey, 2));
        const int cx = width() - 16;
        const int cy = height() / 2;
        // Expanded, tip is -3: with a 24-pixel header cy is 12, so the points are (cx-5, 15), (cx,
        // 9) and (cx+5, 15), a chevron with its point at the top.
        const int tip = m_panel.isCollapsed() ? 3 : -3;
        const QPointF points[] = {
            {cx - 5.0, cy - tip + 0.0}, {cx + 0.0, cy + tip + 0.0}, {cx + 5.0, cy - tip + 0.0}};
        painter.drawPolyline(points, 3);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Only a release inside the strip toggles, so pressing and then dragging off the header
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_panel.setCollapsed(!m_panel.isCollapsed());
    }

private:
    CategoryPanel &m_panel;
};

CategoryPanel::CategoryPanel(CategoryPanelGroup &group, const QString &objectName)
    : QWidget(group.widget()), m_group(group) {
    setObjectName(objectName);
    m_header = new Header(*this);
    m_header->setObjectName(objectName + QStringLiteral("_Header"));
    m_body = new QWidget(this);
    m_body->setObjectName(objectName + QStringLiteral("_Body"));
    // Starts as a bare header until setPanelHeight gives the expanded height.
    m_panelHeight = CategoryPanelGroup::kHeaderHeight;
}

QWidget *CategoryPanel::header() const {
    return m_header;
}

void CategoryPanel::setCaption(const QString &caption) {
    m_caption = caption;
    m_header->setToolTip(caption);
    m_header->update();
}

void CategoryPanel::setPanelHeight(int height) {
    // Never lower than the header: a height of 10 becomes 24, so the body height that relayout
    // computes is never negative.
    m_panelHeight = std::max(height, CategoryPanelGroup::kHeaderHeight);
    m_group.relayout();
}

void CategoryPanel::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    m_header->update();
    m_group.relayout();
}

CategoryPanelGroup::CategoryPanelGroup(QWidget *parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The stack keeps the size that relayout gives it rather than the viewport's, so its height
    // sets the scroll range.
    setWidgetResizable(false);
    // The page moves while the thumb is dragged.
    verticalScrollBar()->setTracking(true);
    verticalScrollBar()->setSingleStep(kLineStep);
    m_stack = new QWidget;
    m_stack->setObjectName(QStringLiteral("CPG_Stack"));
    m_stack->setAutoFillBackground(false);
    setWidget(m_stack);
    viewport()->setAutoFillBackground(false);
}

CategoryPanel *CategoryPanelGroup::addPanel(const QString &objectName) {
    auto *panel = new CategoryPanel(*this, objectName);
    m_panels.push_back(panel);
    relayout();
    return panel;
}

void CategoryPanelGroup::relayout() {
    // The vertical bar is always on, so the viewport width already excludes it and the panels
    // never run under it.
    const int width = viewport()->width();
    int top = 0;
    for (CategoryPanel *panel : m_panels) {
        // Hidden panels get no geometry and add nothing to top, so the next visible panel closes
        // the gap.
        if (panel->isHidden())
            continue;
        const int height = panel->isCollapsed() ? kHeaderHeight : panel->panelHeight();
        panel->setGeometry(0, top, width, height);
        panel->m_header->setGeometry(0, 0, width, kHeaderHeight);
        panel->m_body->setGeometry(0, kHeaderHeight, width, height - kHeaderHeight);
        panel->m_body->setVisible(!panel->isCollapsed());
        top += height;
    }
    // Example: one panel expanded at 100 and one collapsed give a stack 124 pixels high.
    m_stack->resize(width, top);
}

void CategoryPanelGroup::scrollByWheel(int delta) {
    const int lines = QApplication::wheelScrollLines();
    QScrollBar *bar = verticalScrollBar();
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(delta < 1 ? QAbstractSlider::SliderSingleStepAdd
                                     : QAbstractSlider::SliderSingleStepSub);
}

void CategoryPanelGroup::resizeEvent(QResizeEvent *event) {
    // The base class resizes the viewport first, so relayout reads the new width.
    QScrollArea::resizeEvent(event);
    relayout();
}

} // namespace lf
