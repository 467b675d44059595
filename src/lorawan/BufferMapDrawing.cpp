/*
 * Turns a BufferMap into the geometry of a strip and writes that geometry as SVG. The
 * BufferMapDrawing constructor fixes the scale once from the highest covered byte, then builds the
 * bars, warning marks and ticks. xOf, byteAt, laneAt and spanRect all use that one
 * m_pixelsPerByte, so painting and hit-testing agree. bufferMapSvg writes the same geometry in
 * paint order, so later layers lie over earlier ones. Bars keep pointers into map.rules, so the
 * map must outlive the drawing and stay unchanged while it is used.
 */
#include "lorawan/BufferMapDrawing.h"

#include "common/ToolMessages.h"
#include "platform/FileWriting.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace lf {

namespace {

// Pads to at least six hex digits, so 0x00AD47 gives "#00ad47" and not "#ad47".
QString colour(unsigned rgb) {
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// Two decimals are finer than any screen and keep the file short.
QString number(double value) {
    // Trims trailing zeros and then a bare point: 12.50 becomes "12.5" and 3.00 becomes "3".
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// Writes only the four geometry attributes; the caller has already opened the element and closes
// it.
void writeRect(QXmlStreamWriter &svg, const MapRect &rect) {
    svg.writeAttribute(QStringLiteral("x"), number(rect.x));
    svg.writeAttribute(QStringLiteral("y"), number(rect.y));
    svg.writeAttribute(QStringLiteral("width"), number(rect.width));
    svg.writeAttribute(QStringLiteral("height"), number(rect.height));
}

} // namespace

// Compares only what the geometry uses, element by element and in order. The four-iterator
// std::equal also returns false when the lengths differ. An overlap's rule list, a past-end rule's
// n and a rule's mnemonic, port and triggers are not compared.
bool drawsAlike(const BufferMap &a, const BufferMap &b) {
    const auto sameBar = [](const MappedRule &x, const MappedRule &y) {
        return x.list == y.list && x.n == y.n && x.firstByte == y.firstByte &&
               x.byteCount == y.byteCount;
    };
    const auto sameOverlap = [](const BufferOverlap &x, const BufferOverlap &y) {
        return x.list == y.list && x.firstByte == y.firstByte && x.lastByte == y.lastByte;
    };
    const auto samePastEnd = [](const BufferPastEnd &x, const BufferPastEnd &y) {
        return x.list == y.list && x.firstByte == y.firstByte && x.lastByte == y.lastByte;
    };
    return std::equal(a.rules.begin(), a.rules.end(), b.rules.begin(), b.rules.end(), sameBar) &&
           std::equal(a.overlaps.begin(), a.overlaps.end(), b.overlaps.begin(), b.overlaps.end(),
                      sameOverlap) &&
           std::equal(a.pastEnd.begin(), a.pastEnd.end(), b.pastEnd.begin(), b.pastEnd.end(),
                      samePastEnd);
}

// Tries 1, 2, 5, 10, 20, 50 and so on, and returns the first step whose spacing in pixels reaches
// minSpacing. For example, endByte 256, plotWidth 920 and minSpacing 56 give about 3.59 px per
// byte: 10 gives 36 px and 20 gives 72 px, so the step is 20. The guard stops a division by zero
// or a negative scale.
int tickStep(int endByte, double plotWidth, double minSpacing) {
    if (endByte <= 0 || plotWidth <= 0)
        return 1;
    const double pixelsPerByte = plotWidth / endByte;
    for (qint64 power = 1;; power *= 10) {
        for (const int factor : {1, 2, 5}) {
            const qint64 step = power * factor;
            // The step >= endByte exit ends the loop when the plot is narrower than minSpacing,
            // where no step could meet the spacing; qint64 keeps power from overflowing first.
            if (step * pixelsPerByte >= minSpacing || step >= endByte)
                return int(std::min<qint64>(step, INT_MAX));
        }
    }
}

// The width is raised so the plot keeps at least one pixel: a width of 50 becomes 81, leaving a
// plot 1 px wide.
BufferMapDrawing::BufferMapDrawing(const BufferMap &map, int width)
    : m_width(std::max(width, kLabelWidth + kRightMargin + 1)) {
    const int highest = map.highestByte();
    // The strip shows only the bytes in use, up to the highest covered byte, so it can end before
    // or after the buffer's end. With no covered byte it shows the whole buffer.
    m_endByte = highest < 0 ? BufferMap::kLastBufferByte + 1 : highest + 1;
    const double plotWidth = m_width - kLabelWidth - kRightMargin;
    m_pixelsPerByte = plotWidth / m_endByte;

    // Zero-length rules get no bar; each bar points into map.rules.
    for (const MappedRule &rule : map.rules) {
        if (rule.byteCount > 0)
            m_bars << MapBar{&rule, spanRect(rule.list, rule.firstByte, rule.lastByte())};
    }
    // The stable sort keeps the map's order (uplink before downlink, then by N) among bars that
    // share a first byte.
    std::stable_sort(m_bars.begin(), m_bars.end(), [](const MapBar &a, const MapBar &b) {
        return a.rule->firstByte < b.rule->firstByte;
    });
    for (const BufferOverlap &overlap : map.overlaps)
        m_overlapMarks << MapMark{overlap.list, overlap.firstByte, overlap.lastByte,
                                  spanRect(overlap.list, overlap.firstByte, overlap.lastByte)};
    for (const BufferPastEnd &past : map.pastEnd)
        m_pastEndMarks << MapMark{past.list, past.firstByte, past.lastByte,
                                  spanRect(past.list, past.firstByte, past.lastByte)};

    // The byte is a qint64, so byte += step cannot overflow near INT_MAX; ticks start at byte 0.
    const int step = tickStep(m_endByte, plotWidth, kMinTickSpacing);
    for (qint64 byte = 0; byte < m_endByte; byte += step)
        m_ticks << MapTick{int(byte), xOf(byte)};
}

double BufferMapDrawing::xOf(qint64 byte) const {
    return kLabelWidth + double(byte) * m_pixelsPerByte;
}

std::optional<int> BufferMapDrawing::byteAt(double x) const {
    // floor picks the byte whose column holds x. For example, at 4 px per byte, x = 72 + 9 gives
    // floor(2.25) = 2. Any x in the label column gives a negative byte, so the result is nullopt.
    const double byte = std::floor((x - kLabelWidth) / m_pixelsPerByte);
    if (byte < 0 || byte >= m_endByte)
        return std::nullopt;
    return int(byte);
}

// The uplink lane spans y 3 to 21 and the downlink lane spans 24 to 42, with a 3 px gap between
// them.
double BufferMapDrawing::laneTop(RuleList list) const {
    return list == RuleList::Uplink ? kTop : kTop + kLaneHeight + kLaneGap;
}

// The ranges are half-open, so y from 21 up to 24 falls in the gap and gives nullopt.
std::optional<RuleList> BufferMapDrawing::laneAt(double y) const {
    for (const RuleList list : kRuleLists) {
        if (y >= laneTop(list) && y < laneTop(list) + kLaneHeight)
            return list;
    }
    return std::nullopt;
}

// The lane ends at xOf(m_endByte), that is kLabelWidth plus the whole plot width, because
// m_pixelsPerByte is the plot width divided by m_endByte.
MapRect BufferMapDrawing::laneRect(RuleList list) const {
    return MapRect{double(kLabelWidth), laneTop(list), xOf(m_endByte) - kLabelWidth,
                   double(kLaneHeight)};
}

// This area exists only when the drawn bytes reach past the buffer. It covers both lanes and the
// gap between them.
std::optional<MapRect> BufferMapDrawing::pastEndArea() const {
    const int first = BufferMap::kLastBufferByte + 1;
    if (m_endByte <= first)
        return std::nullopt;
    return MapRect{xOf(first), double(kTop), xOf(m_endByte) - xOf(first),
                   double(2 * kLaneHeight + kLaneGap)};
}

// At least one pixel wide, so that a one-byte rule in a long buffer stays
// visible and clickable.
MapRect BufferMapDrawing::spanRect(RuleList list, qint64 firstByte, qint64 lastByte) const {
    // Ending at xOf(lastByte + 1) covers the last byte's whole column; the qint64 arguments keep
    // that + 1 from overflowing.
    const double left = xOf(firstByte);
    return MapRect{left, laneTop(list), std::max(1.0, xOf(lastByte + 1) - left),
                   double(kLaneHeight)};
}

// The rect helper opens an element and leaves it open, so each call can add attributes or a title;
// every call is followed by its own writeEndElement. Elements written later paint over earlier
// ones.
QByteArray bufferMapSvg(const BufferMap &map, int width) {
    const BufferMapDrawing drawing(map, width);
    const int height = BufferMapDrawing::kHeight;
    QByteArray bytes;
    QXmlStreamWriter svg(&bytes);
    svg.setAutoFormatting(true);
    svg.writeStartDocument();
    svg.writeStartElement(QStringLiteral("svg"));
    svg.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    svg.writeAttribute(QStringLiteral("width"), QString::number(drawing.width()));
    svg.writeAttribute(QStringLiteral("height"), QString::number(height));
    svg.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0 0 %1 %2").arg(drawing.width()).arg(height));
    svg.writeAttribute(QStringLiteral("font-family"), QStringLiteral("sans-serif"));
    svg.writeAttribute(QStringLiteral("font-size"), QStringLiteral("9"));
    // endByte() - 1 is the last byte drawn.
    svg.writeTextElement(QStringLiteral("title"), toolMessage(ToolMessage::MapDrawingTitle,
                                                              {argument(drawing.endByte() - 1)}));

    auto rect = [&](const QString &cssClass, const MapRect &r, unsigned fill) {
        svg.writeStartElement(QStringLiteral("rect"));
        svg.writeAttribute(QStringLiteral("class"), cssClass);
        writeRect(svg, r);
        svg.writeAttribute(QStringLiteral("fill"), colour(fill));
    };
    auto text = [&](double x, double y, const QString &anchor, unsigned fill,
                    const QString &content) {
        svg.writeStartElement(QStringLiteral("text"));
        svg.writeAttribute(QStringLiteral("x"), number(x));
        svg.writeAttribute(QStringLiteral("y"), number(y));
        svg.writeAttribute(QStringLiteral("text-anchor"), anchor);
        svg.writeAttribute(QStringLiteral("fill"), colour(fill));
        svg.writeCharacters(content);
        svg.writeEndElement();
    };

    rect(QStringLiteral("background"), MapRect{0, 0, double(drawing.width()), double(height)},
         mapcolours::kBackground);
    // Closes the background rect opened by the helper.
    svg.writeEndElement();
    for (const RuleList list : kRuleLists) {
        const MapRect lane = drawing.laneRect(list);
        // The label's baseline is 12 px below the lane's top, in the label column left of the
        // lane.
        text(BufferMapDrawing::kLabelLeft, lane.y + 12, QStringLiteral("start"), mapcolours::kAxis,
             toolMessage(list == RuleList::Uplink ? ToolMessage::MapUplink
                                                  : ToolMessage::MapDownlink));
        rect(QStringLiteral("lane"), lane, mapcolours::kLane);
        svg.writeAttribute(QStringLiteral("data-list"), listKey(list));
        svg.writeEndElement();
    }
    if (const std::optional<MapRect> area = drawing.pastEndArea()) {
        rect(QStringLiteral("past-end-area"), *area, mapcolours::kPastEndArea);
        svg.writeEndElement();
    }
    for (const MapBar &bar : drawing.bars()) {
        const MappedRule &rule = *bar.rule;
        rect(QStringLiteral("bar"), bar.rect,
             rule.list == RuleList::Uplink ? mapcolours::kUplinkBar : mapcolours::kDownlinkBar);
        svg.writeAttribute(QStringLiteral("stroke"), colour(mapcolours::kBarEdge));
        svg.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("0.5"));
        svg.writeAttribute(QStringLiteral("data-list"), listKey(rule.list));
        svg.writeAttribute(QStringLiteral("data-n"), QString::number(rule.n));
        svg.writeAttribute(QStringLiteral("data-first"), QString::number(rule.firstByte));
        svg.writeAttribute(QStringLiteral("data-last"), QString::number(rule.lastByte()));
        // A title nested inside the bar rect gives that bar its own tooltip in SVG viewers.
        svg.writeTextElement(
            QStringLiteral("title"),
            toolMessage(ToolMessage::MapRuleAt,
                        {listKey(rule.list), argument(rule.n), argument(rule.firstByte),
                         argument(rule.lastByte()), rule.mnemonic})
                .trimmed());
        svg.writeEndElement();
    }
    // The marks come after the bars, so warnings lie over the rules they concern. Both kinds share
    // one colour and differ only by class.
    for (const auto &[marks, cssClass] :
         {std::pair{&drawing.overlapMarks(), QStringLiteral("overlap")},
          std::pair{&drawing.pastEndMarks(), QStringLiteral("past-end")}}) {
        for (const MapMark &mark : *marks) {
            rect(cssClass, mark.rect, mapcolours::kWarning);
            svg.writeAttribute(QStringLiteral("data-list"), listKey(mark.list));
            svg.writeAttribute(QStringLiteral("data-first"), QString::number(mark.firstByte));
            svg.writeAttribute(QStringLiteral("data-last"), QString::number(mark.lastByte));
            svg.writeEndElement();
        }
    }
    // The rule's N where it fits (a digit is about 5.5 pixels at this size).
    for (const MapBar &bar : drawing.bars()) {
        const QString n = QString::number(bar.rule->n);
        // A number needs 5.5 px per digit plus 4 px, so "12" needs a bar at least 15 px wide.
        if (bar.rect.width >= n.size() * 5.5 + 4)
            text(bar.rect.x + bar.rect.width / 2, bar.rect.y + 12.5, QStringLiteral("middle"),
                 mapcolours::kBarText, n);
    }
    // The axis lies 1 px below the downlink lane: 24 + 18 + 1 = 43.
    const double axisY = drawing.laneTop(RuleList::Downlink) + BufferMapDrawing::kLaneHeight + 1;
    // The buffer-end line stands at the left edge of the past-end area and runs from the strip's
    // top to 4 px below the axis.
    if (const std::optional<MapRect> area = drawing.pastEndArea()) {
        svg.writeStartElement(QStringLiteral("line"));
        svg.writeAttribute(QStringLiteral("class"), QStringLiteral("buffer-end"));
        svg.writeAttribute(QStringLiteral("x1"), number(area->x));
        svg.writeAttribute(QStringLiteral("y1"), number(area->y));
        svg.writeAttribute(QStringLiteral("x2"), number(area->x));
        svg.writeAttribute(QStringLiteral("y2"), number(axisY + 4));
        svg.writeAttribute(QStringLiteral("stroke"), colour(mapcolours::kWarning));
        svg.writeEndElement();
    }
    for (const MapTick &tick : drawing.ticks()) {
        svg.writeStartElement(QStringLiteral("line"));
        svg.writeAttribute(QStringLiteral("class"), QStringLiteral("tick"));
        svg.writeAttribute(QStringLiteral("x1"), number(tick.x));
        svg.writeAttribute(QStringLiteral("y1"), number(axisY));
        svg.writeAttribute(QStringLiteral("x2"), number(tick.x));
        svg.writeAttribute(QStringLiteral("y2"), number(axisY + BufferMapDrawing::kTickLength));
        svg.writeAttribute(QStringLiteral("stroke"), colour(mapcolours::kAxis));
        svg.writeEndElement();
        // The label "0" is anchored at its start so it stays right of the label column; every
        // other label is centred on its tick.
        text(tick.x, axisY + 12,
             tick.byte == 0 ? QStringLiteral("start") : QStringLiteral("middle"), mapcolours::kAxis,
             QString::number(tick.byte));
    }
    // With no bars, a notice is written inside the uplink lane.
    if (drawing.bars().isEmpty())
        text(BufferMapDrawing::kLabelWidth + 6, BufferMapDrawing::kTop + 12,
             QStringLiteral("start"), mapcolours::kAxis, toolMessage(ToolMessage::MapNoRules));
    svg.writeEndElement(); // svg
    svg.writeEndDocument();
    return bytes;
}

// Returns whatever status writeFileAtomically gives for the SVG bytes.
Status writeBufferMapSvg(const QString &path, const BufferMap &map, int width) {
    return writeFileAtomically(path, bufferMapSvg(map, width));
}

} // namespace lf
