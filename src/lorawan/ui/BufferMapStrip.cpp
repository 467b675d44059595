/*
 * Draws a strip showing which bytes of the buffer each uplink and downlink rule covers, and turns
 * hovers and clicks on it into tooltips and ruleClicked signals. The map either comes lazily from
 * the source callback after invalidate() or is handed in by setMap(). ensureBuilt() rebuilds a
 * stale map and makes a BufferMapDrawing for the current width; ruleAt, toolTipAt and paintEvent
 * all read that drawing through drawing(). paintEvent keeps the static layer (lanes, bars, warning
 * marks, rule numbers) in a pixmap drawn by paintMap, redrawing it only when m_imageValid is
 * false. The current rule's outline, the byte axis and the warning count are painted over that
 * pixmap on every paint.
 */
#include "lorawan/ui/BufferMapStrip.h"

#include "common/ToolMessages.h"
#include "lang/StringTable.h"
#include "lorawan/RuleCheck.h"
#include "ui/Look.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace lf {

namespace {

// QColor::fromRgb(QRgb) ignores the alpha byte, so every colour from the palette constants is
// opaque.
QColor colourOf(unsigned rgb) {
    return QColor::fromRgb(QRgb(rgb));
}

QRectF rectOf(const MapRect &r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

} // namespace

// Mouse tracking makes mouseMoveEvent run without a pressed button, which both the cursor change
// and the tooltip that follows the mouse need.
BufferMapStrip::BufferMapStrip(const StringTable &strings, QWidget *parent)
    : QWidget(parent), m_strings(strings) {
    setMouseTracking(true);
    setFont(formFont(10));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(BufferMapDrawing::kHeight);
    // The strip paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The source is not called here; it is called only on the next use of the map.
void BufferMapStrip::setSource(Source source) {
    m_source = std::move(source);
    invalidate();
}

// Only marks the map stale: many calls before the next paint, tooltip or click cost one rebuild in
// ensureBuilt().
void BufferMapStrip::invalidate() {
    m_stale = true;
    update();
}

// replaceMap drops the image only if the new map draws differently, so a repaint is requested only
// then; otherwise the cached image already shows it.
void BufferMapStrip::setMap(BufferMap map) {
    replaceMap(std::move(map));
    m_stale = false;
    if (!m_imageValid)
        update();
}

// Only the image is dropped; the map and drawing stay, since only texts change.
void BufferMapStrip::redrawTexts() {
    m_imageValid = false;
    update();
}

// An equal rule causes no repaint; a different one repaints with the image kept, so only the
// outline moves.
void BufferMapStrip::setCurrentRule(std::optional<std::pair<RuleList, int>> rule) {
    if (rule == m_current)
        return;
    m_current = rule;
    update();
}

// Const so that ensureBuilt() can call it from the const accessors; it changes only mutable
// members.
void BufferMapStrip::replaceMap(BufferMap map) const {
    if (!drawsAlike(map, m_map))
        m_imageValid = false;
    m_drawing.reset(); // it points into the map
    m_map = std::move(map);
}

// With no source set, a stale map becomes an empty BufferMap. The drawing is remade when missing
// or built for another width, e.g. one made at 600 pixels is rebuilt once the widget is 800 wide.
void BufferMapStrip::ensureBuilt() const {
    if (m_stale) {
        replaceMap(m_source ? m_source() : BufferMap());
        m_stale = false;
    }
    if (!m_drawing || m_drawing->width() != width())
        m_drawing.emplace(m_map, width());
}

const BufferMap &BufferMapStrip::map() const {
    ensureBuilt();
    return m_map;
}

const BufferMapDrawing &BufferMapStrip::drawing() const {
    ensureBuilt();
    return *m_drawing;
}

// The drawing's bars depend on the width and the image on the size, so both are dropped.
void BufferMapStrip::resizeEvent(QResizeEvent *event) {
    m_drawing.reset();
    m_imageValid = false;
    QWidget::resizeEvent(event);
}

// Each of these changes what paintMap draws (label font, window fill, style), so the cached image
// must be redrawn.
void BufferMapStrip::changeEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        m_imageValid = false;
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

const MappedRule *BufferMapStrip::ruleAt(const QPoint &point) const {
    const BufferMapDrawing &d = drawing();
    // Adding 0.5 tests the pixel's centre rather than its top-left corner; the same holds for x
    // below.
    const std::optional<RuleList> lane = d.laneAt(point.y() + 0.5);
    if (!lane)
        return nullptr;
    // Bars are at least one pixel wide; a byte narrower than that is found
    // through the bar drawn there.
    for (auto it = d.bars().crbegin(); it != d.bars().crend(); ++it) {
        const MapRect &r = it->rect;
        // Half-open test on centres: a bar at x 10 with width 3 matches the pixel columns 10, 11
        // and 12 but not 13.
        if (it->rule->list == *lane && point.x() + 0.5 >= r.x && point.x() + 0.5 < r.x + r.width)
            return it->rule;
    }
    return nullptr;
}

QString BufferMapStrip::toolTipAt(const QPoint &point) const {
    const BufferMapDrawing &d = drawing();
    // A point with no byte, or above kTop, or below the downlink lane is outside the bytes; there
    // only the label column gives a tip, the full warning list, and only when the map has
    // warnings.
    const std::optional<int> byte = d.byteAt(point.x() + 0.5);
    if (!byte || point.y() < BufferMapDrawing::kTop ||
        point.y() >= d.laneTop(RuleList::Downlink) + BufferMapDrawing::kLaneHeight) {
        if (point.x() < BufferMapDrawing::kLabelWidth && m_map.hasWarnings())
            return toolMessage(ToolMessage::MapWarnings,
                               {bufferMapWarnings(m_map, m_strings).join(u'\n')});
        return QString();
    }
    // The tip is one line for the byte, then per rule list either a "no rule" line or one line per
    // rule covering the byte, then this byte's warnings.
    QStringList lines{toolMessage(ToolMessage::MapByte, {argument(*byte)})};
    for (const RuleList list : kRuleLists) {
        const QString name = ruleListName(list, m_strings);
        const QList<const MappedRule *> rules = m_map.rulesAt(list, *byte);
        if (rules.isEmpty())
            lines << toolMessage(ToolMessage::MapNoRuleAt, {name});
        for (const MappedRule *rule : rules)
            lines << toolMessage(ToolMessage::MapRuleAt,
                                 {name, argument(rule->n), argument(rule->firstByte),
                                  argument(rule->lastByte()), rule->mnemonic})
                         .trimmed();
    }
    // The warnings that concern this byte.
    BufferMap here;
    // A map holding only the ranges that include the byte, both ends inclusive, lets
    // bufferMapWarnings format just those: an overlap of bytes 4 to 7 shows for byte 7 but not 8.
    for (const BufferOverlap &overlap : m_map.overlaps) {
        if (*byte >= overlap.firstByte && *byte <= overlap.lastByte)
            here.overlaps << overlap;
    }
    for (const BufferPastEnd &past : m_map.pastEnd) {
        if (*byte >= past.firstByte && *byte <= past.lastByte)
            here.pastEnd << past;
    }
    const QStringList warnings = bufferMapWarnings(here, m_strings);
    if (!warnings.isEmpty())
        lines << toolMessage(ToolMessage::MapWarnings, {warnings.join(u'\n')});
    return lines.join(u'\n');
}

// Below the strip rather than below the mouse: a tip over the lower lane
// would catch the click meant for a bar there.
QPoint BufferMapStrip::tipPosition(const QPoint &point) const {
    constexpr int kTipOffset = 16; // Qt puts a tip this far below the point
    // The y cancels Qt's offset so the tip's top lands 2 pixels below the strip: with a height of
    // 80 the point is at 66 and the tip at 82.
    return mapToGlobal(QPoint(point.x(), height() + 2 - kTipOffset));
}

bool BufferMapStrip::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(tipPosition(help->pos()), text, this);
        // Returning true keeps QWidget from handling the tooltip event itself; an empty text hides
        // any tip already showing.
        return true;
    }
    return QWidget::event(event);
}

void BufferMapStrip::mouseMoveEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    // The pointing hand appears only where a click would select a bar.
    setCursor(ruleAt(point) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A tooltip already shown follows the mouse from byte to byte.
    if (QToolTip::isVisible()) {
        const QString text = toolTipAt(point);
        if (text.isEmpty())
            QToolTip::hideText();
        else if (text != QToolTip::text())
            QToolTip::showText(tipPosition(point), text, this);
    }
    QWidget::mouseMoveEvent(event);
}

void BufferMapStrip::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        if (const MappedRule *rule = ruleAt(event->position().toPoint())) {
            // Copied: the signal's receiver may change the tables.
            const RuleList list = rule->list;
            const int n = rule->n;
            // The base handler is skipped for a click on a bar; other clicks go on to it.
            Q_EMIT ruleClicked(list, n);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void BufferMapStrip::paintMap(QPainter &p, const BufferMapDrawing &d) {
    // The whole rect is filled first because the pixmap is not cleared and the widget is marked
    // opaque.
    p.fillRect(rect(), palette().window());
    const QFontMetrics metrics(font());

    for (const RuleList list : kRuleLists) {
        const MapRect lane = d.laneRect(list);
        p.setPen(colourOf(mapcolours::kAxis));
        p.drawText(QRectF(BufferMapDrawing::kLabelLeft, lane.y,
                          BufferMapDrawing::kLabelWidth - BufferMapDrawing::kLabelLeft - 4,
                          lane.height),
                   Qt::AlignVCenter | Qt::AlignLeft,
                   toolMessage(list == RuleList::Uplink ? ToolMessage::MapUplink
                                                        : ToolMessage::MapDownlink));
        p.fillRect(rectOf(lane), colourOf(mapcolours::kLane));
    }
    if (const std::optional<MapRect> area = d.pastEndArea())
        p.fillRect(rectOf(*area), colourOf(mapcolours::kPastEndArea));

    // Bars: uplink and downlink in their colours, a thin edge so that
    // touching ranges stay apart.
    p.setPen(QPen(colourOf(mapcolours::kBarEdge), 0));
    const QColor uplink = colourOf(mapcolours::kUplinkBar);
    const QColor downlink = colourOf(mapcolours::kDownlinkBar);
    for (const MapBar &bar : d.bars()) {
        p.setBrush(bar.rule->list == RuleList::Uplink ? uplink : downlink);
        p.drawRect(rectOf(bar.rect));
    }
    p.setPen(Qt::NoPen);
    const QColor warning = colourOf(mapcolours::kWarning);
    // Both mark lists use the same colour and no pen, so they are filled in one loop.
    for (const QList<MapMark> *marks : {&d.overlapMarks(), &d.pastEndMarks()}) {
        // The pieces of a run of overlaps touch: one fill of the same colour
        // covers the same pixels as one fill per piece.
        for (qsizetype i = 0; i < marks->size();) {
            QRectF span = rectOf(marks->at(i).rect);
            // A run continues while the next mark is in the same lane, starts at the byte after
            // the previous one and begins exactly at the span's right edge: marks for bytes 4 to 5
            // at x 40 width 10 and 6 to 7 at x 50 width 10 fill 40 to 60 once.
            for (++i; i < marks->size() && marks->at(i).list == marks->at(i - 1).list &&
                      marks->at(i).firstByte == marks->at(i - 1).lastByte + 1 &&
                      marks->at(i).rect.x == span.right();
                 ++i)
                span.setRight(marks->at(i).rect.x + marks->at(i).rect.width);
            p.fillRect(span, warning);
        }
    }

    // The rule's N where it fits; the width of a number is measured once.
    p.setPen(colourOf(mapcolours::kBarText));
    // Widths are cached for 0 up to kFixedPortRuleRows - 1 and remeasured only when the font
    // changes; other numbers are measured per bar.
    if (m_numberWidths.isEmpty() || m_numberFont != font()) {
        m_numberFont = font();
        m_numberWidths.clear();
        for (int n = 0; n < rules::kFixedPortRuleRows; ++n)
            m_numberWidths << metrics.horizontalAdvance(QString::number(n));
    }
    const double baseline =
        (BufferMapDrawing::kLaneHeight + metrics.ascent() - metrics.descent()) / 2.0;
    for (const MapBar &bar : d.bars()) {
        const int n = bar.rule->n;
        const QString label = QString::number(n);
        const int textWidth = n >= 0 && n < m_numberWidths.size()
                                  ? m_numberWidths.at(n)
                                  : metrics.horizontalAdvance(label);
        // A label needs 2 pixels of room on each side: a number 7 wide shows only on bars at least
        // 11 wide.
        if (bar.rect.width >= textWidth + 4)
            p.drawText(
                QPointF(bar.rect.x + (bar.rect.width - textWidth) / 2, bar.rect.y + baseline),
                label);
    }
}

void BufferMapStrip::paintEvent(QPaintEvent *) {
    const BufferMapDrawing &d = drawing();
    const qreal ratio = devicePixelRatio();
    // The image is also redrawn when the size or device pixel ratio changes, e.g. on a move to a
    // screen with another scale; it is sized in device pixels.
    if (!m_imageValid || m_image.size() != size() * ratio || m_image.devicePixelRatio() != ratio) {
        m_image = QPixmap(size() * ratio);
        m_image.setDevicePixelRatio(ratio);
        // The font is one of pixels, so the image's resolution does not
        // change its glyphs.
        QPainter layer(&m_image);
        layer.setFont(font());
        paintMap(layer, d);
        m_imageValid = true;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_image);
    const QFontMetrics metrics(font());
    const QColor warning = colourOf(mapcolours::kWarning);

    if (m_current) {
        // Around the bar, not on it: its label stays whole however narrow.
        for (const MapBar &bar : d.bars()) {
            // Every bar of the current rule is outlined; the 2-pixel pen on a rect grown by 1 on
            // each side keeps the line off the bar.
            if (bar.rule->list == m_current->first && bar.rule->n == m_current->second) {
                p.setPen(QPen(colourOf(mapcolours::kCurrent), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rectOf(bar.rect).adjusted(-1, -1, 1, 1));
            }
        }
    }

    // The axis runs one pixel below the downlink lane, the lower one.
    const double axisY = d.laneTop(RuleList::Downlink) + BufferMapDrawing::kLaneHeight + 1;
    if (const std::optional<MapRect> area = d.pastEndArea()) {
        p.setPen(QPen(warning, 1));
        // A warning-coloured line marks where the bytes past the buffer's end begin, from the
        // area's top to 4 pixels below the axis.
        p.drawLine(QPointF(area->x, area->y), QPointF(area->x, axisY + 4));
    }
    p.setPen(colourOf(mapcolours::kAxis));
    // The digits start below the tick marks, whatever the font's ascent.
    const double digitsBaseline = axisY + BufferMapDrawing::kTickLength +
                                  BufferMapDrawing::kTickGap + QFontMetricsF(font()).capHeight();
    for (const MapTick &tick : d.ticks()) {
        p.drawLine(QPointF(tick.x, axisY), QPointF(tick.x, axisY + BufferMapDrawing::kTickLength));
        const QString label = QString::number(tick.byte);
        const double textWidth = metrics.horizontalAdvance(label);
        // Byte 0's label starts at its tick so it does not reach left of the first tick; every
        // other label is centred on its tick.
        const double left = tick.byte == 0 ? tick.x : tick.x - textWidth / 2;
        p.drawText(QPointF(left, digitsBaseline), label);
    }
    // With no bars, a message is written in the uplink lane.
    if (d.bars().isEmpty())
        p.drawText(rectOf(d.laneRect(RuleList::Uplink)).adjusted(6, 0, 0, 0),
                   Qt::AlignVCenter | Qt::AlignLeft, toolMessage(ToolMessage::MapNoRules));
    if (m_map.hasWarnings()) {
        // The warnings in short, under the lane names: the tooltip there
        // lists them.
        p.setPen(warning);
        p.drawText(QRectF(BufferMapDrawing::kLabelLeft, axisY,
                          BufferMapDrawing::kLabelWidth - BufferMapDrawing::kLabelLeft - 4,
                          BufferMapDrawing::kAxisHeight - 1),
                   Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("\u26A0 %1").arg(m_map.overlaps.size() + m_map.pastEnd.size()));
    }
}

QSize BufferMapStrip::sizeHint() const {
    return QSize(600, BufferMapDrawing::kHeight);
}

QSize BufferMapStrip::minimumSizeHint() const {
    // The narrowest width is twice the label column, leaving room for some bytes beside the lane
    // names.
    return QSize(BufferMapDrawing::kLabelWidth * 2, BufferMapDrawing::kHeight);
}

} // namespace lf
