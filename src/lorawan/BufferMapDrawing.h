#pragma once

// The buffer map drawn as a strip: the geometry that the rule window paints
// and that the SVG of `linkforger-cli map` holds, computed once here so the
// two never differ. Bytes run from 0 to the highest byte used (the whole
// buffer when no rule covers a byte), left to right; the uplink lane lies
// above the downlink lane, the byte axis below them.

#include "common/Result.h"
#include "lorawan/BufferMap.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace lf {

// Colours as 0xRRGGBB, so the core needs no GUI type.
namespace mapcolours {
inline constexpr unsigned kBackground = 0xFFFFFF;
inline constexpr unsigned kLane = 0xF0F0F0;
inline constexpr unsigned kUplinkBar = 0x5B9BD5;
inline constexpr unsigned kDownlinkBar = 0x70AD47;
inline constexpr unsigned kBarEdge = 0x20405F;
inline constexpr unsigned kBarText = 0xFFFFFF;
// Overlaps and bytes past the buffer's end: warnings, never faults.
inline constexpr unsigned kWarning = 0xE8501E;
inline constexpr unsigned kPastEndArea = 0xFBE0D8;
inline constexpr unsigned kAxis = 0x606060;
inline constexpr unsigned kCurrent = 0x000000;
} // namespace mapcolours

// A rectangle of the strip in pixels; x and width are fractional, so that
// a byte keeps its place however narrow it is drawn.
struct MapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct MapBar {
    const MappedRule *rule = nullptr;
    MapRect rect;
};

// A stretch of a lane drawn in the warning colour.
struct MapMark {
    RuleList list = RuleList::Uplink;
    int firstByte = 0;
    int lastByte = 0;
    MapRect rect;
};

struct MapTick {
    int byte = 0;
    double x = 0;
};

class BufferMapDrawing {
public:
    // The lane names stand kLabelLeft from the strip's left edge (the
    // window's edge in the rule window), in the kLabelWidth before the bytes.
    static constexpr int kLabelLeft = 8;
    static constexpr int kLabelWidth = 72;
    static constexpr int kRightMargin = 8;
    static constexpr int kTop = 3;
    static constexpr int kLaneHeight = 18;
    static constexpr int kLaneGap = 3;
    static constexpr int kAxisHeight = 16;
    static constexpr int kHeight = kTop + 2 * kLaneHeight + kLaneGap + kAxisHeight;
    // A tick mark's length below the axis, and the room between it and the
    // top of its digits.
    static constexpr int kTickLength = 3;
    static constexpr int kTickGap = 3;
    // Tick labels stand at least this far apart.
    static constexpr int kMinTickSpacing = 56;

    // The drawing of map (which must outlive it) in a strip width pixels wide.
    BufferMapDrawing(const BufferMap &map, int width);

    int width() const { return m_width; }
    // One past the last byte drawn.
    int endByte() const { return m_endByte; }
    double xOf(qint64 byte) const;
    // The byte drawn at x; nullopt left or right of the bytes.
    std::optional<int> byteAt(double x) const;
    double laneTop(RuleList list) const;
    // The lane at y; nullopt between or outside the lanes.
    std::optional<RuleList> laneAt(double y) const;
    MapRect laneRect(RuleList list) const;
    // The area past the buffer's last byte; nullopt when no byte is drawn there.
    std::optional<MapRect> pastEndArea() const;

    // Bars in painting order: by first byte, so that the bar a click picks
    // (the one starting last) lies on top.
    const QList<MapBar> &bars() const { return m_bars; }
    const QList<MapMark> &overlapMarks() const { return m_overlapMarks; }
    const QList<MapMark> &pastEndMarks() const { return m_pastEndMarks; }
    const QList<MapTick> &ticks() const { return m_ticks; }

private:
    MapRect spanRect(RuleList list, qint64 firstByte, qint64 lastByte) const;

    int m_width;
    int m_endByte;
    double m_pixelsPerByte;
    QList<MapBar> m_bars;
    QList<MapMark> m_overlapMarks;
    QList<MapMark> m_pastEndMarks;
    QList<MapTick> m_ticks;
};

// Whether two maps give the same drawing at any width: the same bars, marks
// and bytes (names, ports and triggers, which only tooltips show, may differ).
bool drawsAlike(const BufferMap &a, const BufferMap &b);

// The tick step: 1, 2 or 5 times a power of ten, the smallest that keeps
// ticks minSpacing pixels apart.
int tickStep(int endByte, double plotWidth, double minSpacing);

// The SVG of the strip, width pixels wide: a title, the lanes, one rect of
// class "bar" per rule with a byte range (data-list, data-n, data-first,
// data-last), the warning marks (class "overlap" and "past-end"), the axis.
QByteArray bufferMapSvg(const BufferMap &map, int width = 1000);

// Writes the SVG atomically.
Status writeBufferMapSvg(const QString &path, const BufferMap &map, int width = 1000);

} // namespace lf
