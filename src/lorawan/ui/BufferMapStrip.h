#pragma once

#include "lorawan/BufferMap.h"
#include "lorawan/BufferMapDrawing.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace lf {

class StringTable;

// The buffer map under the rule grids: one bar per enabled rule (uplink
// above, downlink below), overlaps and bytes past the buffer's end in the
// warning colour, the byte under the mouse and its rules in the tooltip. A
// click on a bar asks for that rule's row.
//
// The map is rebuilt from its source only when it is needed after a change
// (painting, a tooltip, a click), so that filling a whole grid costs one
// rebuild, not one per cell. What the map draws (lanes, bars, marks, rule
// numbers) is kept as an image and drawn again only when the map draws
// differently, the strip's size, font, palette or texts change; a paint in
// between (the current rule moved, a tooltip, an opening with the same rules)
// copies the image and draws only the outline and the axis over it.
class BufferMapStrip : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<BufferMap()>;

    BufferMapStrip(const StringTable &strings, QWidget *parent = nullptr);

    void setSource(Source source);
    // The tables changed: the map is rebuilt before the next use and the
    // strip repainted.
    void invalidate();
    // The map of the tables as they stand, built by the caller (an opening
    // builds it from the tables it read): no rebuild from the source until
    // the next invalidate().
    void setMap(BufferMap map);
    // The lane names changed language: drawn again at the next paint.
    void redrawTexts();
    // The rule whose row is current, outlined; nullopt for none.
    void setCurrentRule(std::optional<std::pair<RuleList, int>> rule);
    std::optional<std::pair<RuleList, int>> currentRule() const { return m_current; }

    const BufferMap &map() const;
    const BufferMapDrawing &drawing() const;
    // The tooltip for a point of the strip; empty outside the lanes' bytes.
    QString toolTipAt(const QPoint &point) const;
    // The rule a click at point selects, nullptr for none: of the bars
    // there, the one painted last (the one that starts last lies on top).
    const MappedRule *ruleAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void ruleClicked(lf::RuleList list, int n);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ensureBuilt() const;
    // Replaces the map; the image stays when the new one draws the same.
    void replaceMap(BufferMap map) const;
    // Draws what the image keeps: everything under the current rule's outline.
    void paintMap(QPainter &p, const BufferMapDrawing &d);
    QPoint tipPosition(const QPoint &point) const;

    const StringTable &m_strings;
    Source m_source;
    std::optional<std::pair<RuleList, int>> m_current;
    mutable bool m_stale = true;
    mutable BufferMap m_map;
    mutable std::optional<BufferMapDrawing> m_drawing;
    mutable bool m_imageValid = false;
    QPixmap m_image;
    QFont m_numberFont;
    QList<int> m_numberWidths; // of 0 to 255 in m_numberFont
};

} // namespace lf
