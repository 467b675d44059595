#pragma once

#include "lorawan/BufferMap.h"
#include "lorawan/BufferMapDrawing.h"

#include <QFont>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace lf {

class StringTable;

// The buffer map under the rule grids: one bar per enabled rule (uplink
// above, downlink below), overlaps and bytes past the buffer's end in the
// warning colour, the byte under the mouse and its rules in the tooltip. A
// click on a bar asks for that rule's row.
//
// The map is rebuilt from its source only when it is needed after a change
// (painting, a tooltip, a click), so that filling a whole grid costs one
// rebuild, not one per cell.
class BufferMapStrip : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<BufferMap()>;

    BufferMapStrip(const StringTable &strings, QWidget *parent = nullptr);

    void setSource(Source source);
    // The tables changed: the map is rebuilt before the next use and the
    // strip repainted.
    void invalidate();
    // The rule whose row is current, outlined; nullopt for none.
    void setCurrentRule(std::optional<std::pair<RuleList, int>> rule);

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

private:
    void ensureBuilt() const;
    QPoint tipPosition(const QPoint &point) const;

    const StringTable &m_strings;
    Source m_source;
    std::optional<std::pair<RuleList, int>> m_current;
    mutable bool m_stale = true;
    mutable BufferMap m_map;
    mutable std::optional<BufferMapDrawing> m_drawing;
    QFont m_numberFont;
    QList<int> m_numberWidths; // of 0 to 255 in m_numberFont
};

} // namespace lf
