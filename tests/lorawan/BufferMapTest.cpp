/*
 * Tests how buildBufferMap places the enabled uplink and downlink rules into byte ranges, and how
 * the map's overlaps, past-end ranges and unplaced rules feed the warnings, the strip drawing and
 * the SVG export. Each case builds a BufferMap from RuleTables made with the shared uplinkRow and
 * downlinkRow helpers. It then compares either a one-line text of the map from describe or the
 * geometry of a BufferMapDrawing against expected values. drawsAlike is checked in both
 * directions, and the rule window relies on it to decide whether it may keep its drawing.
 */
#include "lorawan/BufferMap.h"
#include "lorawan/BufferMapDrawing.h"

#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "support/core/Printers.h"
#include "support/core/RuleTables.h"

#include <QXmlStreamReader>

#include <functional>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::downlinkRow;
using test::uplinkRow;

// Prefix for a list in the describe text: uplink gives 'u' and any other list gives 'd'.
QString letter(RuleList list) {
    return list == RuleList::Uplink ? QStringLiteral("u") : QStringLiteral("d");
}

// The map in one line: "u0 0-9 | d1 5-5 ; overlap u 8-9 [0,1] ; past u4 1537-1539".
QString describe(const BufferMap &map) {
    // One piece per placed rule, in the map's order: list letter, rule number and inclusive byte
    // range. lastByte() is used, so a rule of zero bytes at 3 shows as 3-2, one below its start.
    QStringList parts;
    for (const MappedRule &rule : map.rules)
        parts << QStringLiteral("%1%2 %3-%4")
                     .arg(letter(rule.list))
                     .arg(rule.n)
                     .arg(rule.firstByte)
                     .arg(rule.lastByte());
    QString text = parts.join(QLatin1String(" | "));
    // Overlaps, past-end ranges and unplaced rules follow the rules, each group after ' ; '. An
    // empty map therefore yields an empty string, and cases can compare whole texts.
    for (const BufferOverlap &overlap : map.overlaps) {
        QStringList rules;
        // The numbers of every rule covering the overlapping piece, joined by commas, e.g.
        // [0,1,2].
        for (const int n : overlap.rules)
            rules << QString::number(n);
        text += QStringLiteral(" ; overlap %1 %2-%3 [%4]")
                    .arg(letter(overlap.list))
                    .arg(overlap.firstByte)
                    .arg(overlap.lastByte)
                    .arg(rules.join(u','));
    }
    for (const BufferPastEnd &past : map.pastEnd)
        text += QStringLiteral(" ; past %1%2 %3-%4")
                    .arg(letter(past.list))
                    .arg(past.n)
                    .arg(past.firstByte)
                    .arg(past.lastByte);
    // Unplaced rules have no byte range, so only their list and number are written.
    for (const UnplacedRule &rule : map.unplaced)
        text += QStringLiteral(" ; unplaced %1%2").arg(letter(rule.list)).arg(rule.n);
    return text;
}

// One row of the table test: a label printed on failure, the input tables, the expected describe
// text, and the expected highestByte(), which is -1 when no rule is placed.
struct MapCase {
    const char *name;
    RuleTables tables;
    QString expected;
    int highest;
};

TEST(BufferMap, TableOfRuleSets) {
    // Traced example for the second overlap case: uplink rows 0+10 and 8+4 give 0-9 and 8-11, and
    // 9+1 gives 9-9. Byte 8 lies in rules 0 and 1, while byte 9 also lies in rule 2. The overlap
    // is therefore split into 8-8 [0,1] and 9-9 [0,1,2], one piece per distinct set of covering
    // rules.
    const MapCase cases[] = {
        {"no rules", {}, "", -1},
        {"only empty rows (the grid as a fresh window holds it)",
         {{uplinkRow("", ""), uplinkRow("", "")}, {downlinkRow("", "")}},
         "",
         -1},
        {"touching ranges do not overlap",
         {{uplinkRow("0", "10"), uplinkRow("10", "4")}, {}},
         "u0 0-9 | u1 10-13",
         13},
        {"overlap in one list, pieces by the rules covering them",
         {{uplinkRow("0", "10"), uplinkRow("8", "4"), uplinkRow("9", "1"), uplinkRow("40", "2")},
          {}},
         "u0 0-9 | u1 8-11 | u2 9-9 | u3 40-41 ; overlap u 8-8 [0,1] ; overlap u 9-9 [0,1,2]",
         41},
        {"a range inside another is one overlap",
         {{}, {downlinkRow("100", "20"), downlinkRow("105", "3")}},
         "d0 100-119 | d1 105-107 ; overlap d 105-107 [0,1]",
         119},
        {"the same range in uplink and downlink is not an overlap",
         {{uplinkRow("20", "8")}, {downlinkRow("20", "8")}},
         "u0 20-27 | d0 20-27",
         27},
        {"a range ending on byte 1536 stays inside, one past it does not",
         {{uplinkRow("1527", "10"), uplinkRow("1530", "10")}, {downlinkRow("1540", "2")}},
         "u0 1527-1536 | u1 1530-1539 | d0 1540-1541 ; overlap u 1530-1536 [0,1]"
         " ; past u1 1537-1539 ; past d0 1540-1541",
         1541},
        {"disabled rules and rules below the first blank Start Byte are ignored",
         {{uplinkRow("0", "10"), uplinkRow("5", "10", "N", "", "", "N"),
           uplinkRow("6", "10", "N", "", "", " y "), uplinkRow("", "3"), uplinkRow("0", "10")},
          {downlinkRow("1600", "2", "", "n")}},
         "u0 0-9 | u2 6-15 ; overlap u 6-9 [0,2]",
         15},
        {"no byte range: not a whole number, negative, blanks; Num. Byte 0 has no bytes",
         {{uplinkRow("a", "1"), uplinkRow("-1", "1"), uplinkRow(" 3", "1"), uplinkRow("3", "0")},
          {downlinkRow("7", "x")}},
         "u3 3-2 ; unplaced u0 ; unplaced u1 ; unplaced u2 ; unplaced d0",
         -1},
    };
    for (const MapCase &c : cases) {
        const BufferMap map = buildBufferMap(c.tables, true);
        EXPECT_EQ(describe(map), c.expected) << c.name;
        EXPECT_EQ(map.highestByte(), c.highest) << c.name;
        // A map has warnings exactly when it holds an overlap or a past-end range. Unplaced rules
        // alone, as in the last case, raise none.
        EXPECT_EQ(map.hasWarnings(), c.expected.contains("overlap") || c.expected.contains("past"))
            << c.name;
    }
}

TEST(BufferMap, RuleDetailsLookupsAndWarnings) {
    RuleTables tables;
    // The padded ' 600 ' and ' 7 ' are expected back trimmed. The lower-case 'n' counts as unset,
    // so Boiler's trigger text lacks the 'cmd' that Pump's Y in the same column gives.
    tables.uplink = {{"Y", "0", "10", "Y", "n", "Y", " 600 ", " 7 ", "Boiler"},
                     {"Y", "4", "2", "N", "Y", "N", "", "", "Pump"}};
    // This downlink rule spans 1534-1538, two bytes past 1536, which the second warning names.
    tables.downlink = {{"Y", "1534", "5", " 9", "Set point"}};
    const BufferMap variable = buildBufferMap(tables, false);
    ASSERT_EQ(variable.rules.size(), 3);
    const MappedRule &boiler = variable.rules[0];
    EXPECT_EQ(boiler.port, "7");
    EXPECT_EQ(triggerText(boiler), "change,timer 600 s");
    EXPECT_EQ(triggerText(variable.rules[1]), "cmd");
    // Downlink rows have no trigger columns, so their trigger text is '-'.
    EXPECT_EQ(triggerText(variable.rules[2]), "-");
    EXPECT_EQ(variable.rules[2].port, "9");
    EXPECT_EQ(variable.rules[2].mnemonic, "Set point");
    // Fixed ports: the column is hidden, the rules have no port of their own.
    EXPECT_EQ(buildBufferMap(tables, true).rules[0].port, "");

    // Byte 5 lies in both Boiler (0-9) and Pump (4-5), so two uplink rules are found.
    EXPECT_EQ(variable.rulesAt(RuleList::Uplink, 5).size(), 2);
    // Bytes 4 and 5 of the uplink only are covered twice: what the strip
    // marks and the warnings below name.
    ASSERT_EQ(variable.overlaps.size(), 1);
    EXPECT_EQ(variable.overlaps[0].list, RuleList::Uplink);
    EXPECT_EQ(variable.overlaps[0].firstByte, 4);
    EXPECT_EQ(variable.overlaps[0].lastByte, 5);

    StringTable strings;
    Load_Default_Texts(strings);
    // The warnings are built from the default string table; here the uplink overlap comes before
    // the downlink past-end range.
    EXPECT_EQ(bufferMapWarnings(variable, strings),
              QStringList({"LoRaWAN Uplink: bytes 4 to 5 are covered by more than one rule: N 0, 1",
                           "LoRaWAN Downlink: rule 0 reaches past byte 1536, the buffer's last "
                           "(bytes 1537 to 1538)"}));
}

TEST(BufferMapDrawing, BytesPixelsTicksAndBars) {
    RuleTables tables;
    tables.uplink = {uplinkRow("0", "1000"), uplinkRow("1000", "1")};
    tables.downlink = {downlinkRow("500", "100")};
    const BufferMap map = buildBufferMap(tables, true);
    const int left = BufferMapDrawing::kLabelWidth;       // byte 0 starts after the lane names
    // endByte is one past the highest byte, 1000, so bytes 0 to 1000 take 1001 pixels starting at
    // kLabelWidth.
    const BufferMapDrawing drawing(map, left + 1001 + 8); // one pixel a byte
    EXPECT_EQ(drawing.endByte(), 1001);
    EXPECT_DOUBLE_EQ(drawing.xOf(0), left);
    EXPECT_EQ(drawing.byteAt(left + 0.5), 0);
    EXPECT_EQ(drawing.byteAt(left + 1000.5), 1000);
    // Points left of byte 0, and points at the right edge of byte 1000, belong to no byte.
    EXPECT_EQ(drawing.byteAt(left - 0.1), std::nullopt);
    EXPECT_EQ(drawing.byteAt(left + 1001.0), std::nullopt);
    EXPECT_EQ(drawing.laneAt(BufferMapDrawing::kTop + 1), RuleList::Uplink);
    EXPECT_EQ(drawing.laneAt(drawing.laneTop(RuleList::Downlink) + 1), RuleList::Downlink);
    // A point just above the downlink lane lies in no lane.
    EXPECT_EQ(drawing.laneAt(drawing.laneTop(RuleList::Downlink) - 1), std::nullopt);
    // No rule here reaches past 1536, so no past-end area exists.
    EXPECT_FALSE(drawing.pastEndArea().has_value());
    // Painted by first byte: the bar starting last lies on top.
    ASSERT_EQ(drawing.bars().size(), 3);
    // With bars ordered by first byte, the order is uplink 0, downlink 500, uplink 1000.
    EXPECT_EQ(drawing.bars()[1].rule->list, RuleList::Downlink);
    EXPECT_DOUBLE_EQ(drawing.bars()[2].rect.x, left + 1000);
    EXPECT_DOUBLE_EQ(drawing.bars()[2].rect.width, 1);

    // In a narrow strip a byte is less than a pixel; its bar keeps one.
    const BufferMapDrawing narrow(map, left + 100 + 8);
    EXPECT_DOUBLE_EQ(narrow.bars()[2].rect.width, 1);

    // 1001 bytes over 1001 pixels give a tick every 100 bytes, and 1537 bytes over 800 pixels give
    // a tick every 200.
    EXPECT_EQ(tickStep(1001, 1001, 56), 100);
    EXPECT_EQ(tickStep(10, 800, 56), 1);
    EXPECT_EQ(tickStep(1537, 800, 56), 200);
    EXPECT_EQ(tickStep(3, 10, 56), 5); // never more ticks than bytes demand
}

// The rule window keeps its drawing while the map draws alike: an edit that
// moves a bar or a mark must never count as alike, one that only tooltips
// show may.
TEST(BufferMapDrawing, MapsDrawAlikeOnlyWithTheSameBarsAndMarks) {
    // The uplink rules 0-9 and 5-14 overlap on 5-9, and the downlink rule 1500-1599 reaches past
    // 1536. Each edit below either touches only texts or changes one of these bars or marks.
    RuleTables base;
    base.uplink = {uplinkRow("0", "10", "Y", "60", "1"), uplinkRow("5", "10", "N", "", "2")};
    base.downlink = {downlinkRow("1500", "100", "3")};
    const struct {
        const char *edit;
        std::function<void(RuleTables &)> make;
        bool alike;
    } cases[] = {
        {"nothing", [](RuleTables &) {}, true},
        {"a name", [](RuleTables &t) { t.uplink[0][rules::kUplinkMnemonic - 1] = "x"; }, true},
        {"a trigger and its time",
         [](RuleTables &t) {
             // The trigger flag and its time feed only the trigger text, so clearing both leaves
             // the drawing alike.
             t.uplink[0][rules::kUplinkOnTimer - 1] = "N";
             t.uplink[0][rules::kUplinkTime - 1] = "";
         },
         true},
        {"a port", [](RuleTables &t) { t.downlink[0][rules::kDownlinkFPort - 1] = "9"; }, true},
        {"an unreadable rule added", [](RuleTables &t) { t.uplink << uplinkRow("x", "1"); }, true},
        {"a Start Byte", [](RuleTables &t) { t.uplink[1][rules::kStartByte - 1] = "6"; }, false},
        {"a Num. Byte inside the overlap",
         [](RuleTables &t) { t.uplink[1][rules::kNumByte - 1] = "9"; }, false},
        {"a rule disabled", [](RuleTables &t) { t.uplink[1][rules::kEnable - 1] = "N"; }, false},
        {"the overlap's end", [](RuleTables &t) { t.uplink[0][rules::kNumByte - 1] = "9"; }, false},
        {"the bytes past the end", [](RuleTables &t) { t.downlink[0][rules::kNumByte - 1] = "99"; },
         false},
        {"a rule added", [](RuleTables &t) { t.downlink << downlinkRow("0", "1"); }, false},
        {"the list of a rule",
         [](RuleTables &t) {
             // The rule count stays the same, but the second bar moves from the uplink lane to the
             // downlink lane.
             t.downlink << downlinkRow("5", "10");
             t.uplink.removeLast();
         },
         false},
    };
    const BufferMap before = buildBufferMap(base, false);
    for (const auto &c : cases) {
        RuleTables tables = base;
        c.make(tables);
        const BufferMap after = buildBufferMap(tables, false);
        // Both argument orders are checked, so drawsAlike must give the same answer either way for
        // every case.
        EXPECT_EQ(drawsAlike(before, after), c.alike) << c.edit;
        EXPECT_EQ(drawsAlike(after, before), c.alike) << c.edit;
        if (c.alike) {
            // Maps that draw alike must also export the same number of rectangles.
            EXPECT_EQ(bufferMapSvg(before).count("<rect"), bufferMapSvg(after).count("<rect"))
                << c.edit;
        }
    }
}

TEST(BufferMapDrawing, SvgIsWellFormedWithOneBarPerRangeAndTheWarnings) {
    RuleTables tables;
    // Three uplink rules: 0-9 and 5-14 overlap once, 1530-1539 reaches past 1536 once, and the
    // first mnemonic holds XML special characters.
    tables.uplink = {{"Y", "0", "10", "N", "N", "N", "", "", "A <b> & \"c\""},
                     {"Y", "5", "10", "N", "N", "N", "", "", ""},
                     {"Y", "1530", "10", "N", "N", "N", "", "", ""}};
    const BufferMap map = buildBufferMap(tables, true);
    const QByteArray svg = bufferMapSvg(map);
    // Reading the whole SVG both proves it well-formed and collects the class of each rect.
    QXmlStreamReader reader(svg);
    QStringList classes;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"rect")
            classes << reader.attributes().value(QLatin1String("class")).toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(classes.count("bar"), 3);
    EXPECT_EQ(classes.count("overlap"), 1);
    EXPECT_EQ(classes.count("past-end"), 1);
    EXPECT_EQ(classes.count("past-end-area"), 1);
    // The expected text stops before the quotes, so it checks only the escaping of '<', '>' and
    // '&'.
    EXPECT_TRUE(svg.contains("A &lt;b&gt; &amp; "));

    // An empty map is a strip over the whole buffer that says so.
    const QByteArray empty = bufferMapSvg(BufferMap());
    EXPECT_TRUE(empty.contains("No enabled rule with a byte range"));
    // A tick label of 1400 shows that the empty strip still spans the buffer.
    EXPECT_TRUE(empty.contains(">1400<"));
}

} // namespace
} // namespace lf
