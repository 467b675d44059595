/*
 * Runs the tool's map subcommand on one configuration whose rule file holds each case the map
 * reports, and checks its text listing, its JSON and SVG output and its refusals. The fixture
 * writes Plant before each test. The first test also runs check on the same folder, so the listing
 * and the warnings can be compared byte for byte. The SVG test compares the bars in the SVG with
 * the rules in the JSON. The refusal test expects exit code 2, nothing on standard output and no
 * SVG file.
 */
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Puts "map" before the arguments, so each case gives only what follows the subcommand.
test::ProcessResult map(const QStringList &arguments) {
    return runCli(QStringList{"map"} + arguments);
}

// Replaces the second value of the row's last pair; the listing shows it in the mnemonic column,
// where rows built without it show m.
Row withMnemonic(Row row, const QString &mnemonic) {
    row.last().second = mnemonic;
    return row;
}

// Variable ports, an overlap in the uplink list, the same bytes in both
// lists, a disabled rule, a rule past the buffer's end and one without a
// readable range.
class MapCommandTest : public ::testing::Test {
protected:
    // Rules are numbered per list in the order written: uplink N 2 is disabled and missing from
    // the listing, N 3 starts at 1530 with 10 bytes and so ends at 1539, and N 4 has the start
    // "x". Downlink N 1 has 0 bytes, so its last byte is shown as "-".
    MapCommandTest() {
        home.write("Plant/ParGen.xml",
                   parGenXml({{"LoRa_Payload_Size", "242"}, {"LoRa_FPort", "Variable"}}));
        home.write(
            "Plant/LoRaWAN_SetAccess.xml",
            ruleXml({withMnemonic(uplinkRow("Y", "0", "10", "Y", "N", "N", "", "1"),
                                  "Boiler <temps> & more"),
                     uplinkRow("Y", "8", "4", "N", "Y", "Y", "600", "2"), uplinkRow("N", "5", "40"),
                     uplinkRow("Y", "1530", "10", "N", "N", "Y", "", "3"),
                     uplinkRow("Y", "x", "1")},
                    {downlinkRow("Y", "0", "10", "10"), downlinkRow("Y", "20", "0", "11")}));
    }
    TempHome home;
};

// Uplink 0 covers bytes 0 to 9 and uplink 1 covers 8 to 11, which gives the overlap 8 to 9. Uplink
// 3 ends at 1539, three bytes past 1536. Its timer trigger has no period, so the listing shows
// "timer ? s".
TEST_F(MapCommandTest, TextListsTheRulesTheOverlapsAndTheBytesPastTheEnd) {
    const auto result = map({home.file("Plant")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "list       N first  last  port  triggers           mnemonic\n"
              "uplink     0     0     9  1     change             Boiler <temps> & more\n"
              "uplink     1     8    11  2     cmd,timer 600 s    m\n"
              "uplink     3  1530  1539  3     timer ? s          m\n"
              "downlink   0     0     9  10    -                  m\n"
              "downlink   1    20     -  11    -                  m\n"
              "overlap uplink bytes 8 to 9: N 0, 1\n"
              "past byte 1536: uplink N 3, bytes 1537 to 1539\n"
              "not placed: uplink N 4, Start Byte \"x\", Num. Byte \"1\"\n");

    // The same configuration checked: the warnings follow the faults and the
    // exit code stays that of the faults.
    home.write("Plant/DevEUI.txt", "70B3D57ED0000001\n");
    // check exits with 1 because of its faults, and its last two lines give the same overlap and
    // past-end byte numbers as the listing.
    const auto checked = runCli({"check", home.file("Plant")});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_TRUE(checked.out.endsWith(
        "warning: LoRaWAN Uplink: bytes 8 to 9 are covered by more than one rule: N 0, 1\n"
        "warning: LoRaWAN Uplink: rule 3 reaches past byte 1536, the buffer's last (bytes 1537 "
        "to 1539)\n"))
        << checked.out.toStdString();
}

TEST_F(MapCommandTest, TheSvgIsWellFormedAndItsBarsAreTheRulesOfTheJson) {
    const QString svgPath = home.file("out.svg");
    const auto result = map({home.file("Plant"), "--json", "--svg", svgPath});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(result.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
    // The JSON names the SVG path with native separators, so on Windows it differs from svgPath as
    // written.
    EXPECT_EQ(json["svg"].toString(), QDir::toNativeSeparators(svgPath));
    // 1539 is the last byte of uplink N 3, the highest of any rule.
    EXPECT_EQ(json["highest_byte"].toInt(), 1539);
    EXPECT_EQ(json["overlaps"].toArray().size(), 1);
    EXPECT_EQ(json["past_end"].toArray().size(), 1);
    EXPECT_EQ(json["unplaced"].toArray().size(), 1);

    // Every rule with at least one byte is a bar, with the same list, N and
    // bytes; the warning marks are the overlaps and the bytes past the end.
    QStringList fromJson;
    for (const QJsonValue &value : json["rules"].toArray()) {
        const QJsonObject rule = value.toObject();
        // Downlink N 1, with zero bytes, draws no bar and is left out here.
        if (rule["num_byte"].toInt() > 0)
            fromJson << QStringLiteral("%1 %2 %3 %4")
                            .arg(rule["list"].toString())
                            .arg(rule["n"].toInt())
                            .arg(rule["first_byte"].toInt())
                            .arg(rule["last_byte"].toInt());
    }
    QStringList fromSvg;
    QStringList marks;
    QXmlStreamReader svg(home.read("out.svg"));
    while (!svg.atEnd()) {
        // Only rect start elements are read; their data- attributes carry the list, N and byte
        // range.
        if (svg.readNext() != QXmlStreamReader::StartElement || svg.name() != u"rect")
            continue;
        const QXmlStreamAttributes attributes = svg.attributes();
        auto a = [&](const char *name) { return attributes.value(QLatin1String(name)).toString(); };
        const QString bytes = a("data-first") + u' ' + a("data-last");
        if (a("class") == u"bar")
            fromSvg << a("data-list") + u' ' + a("data-n") + u' ' + bytes;
        else if (a("class") == u"overlap" || a("class") == u"past-end")
            marks << a("class") + u' ' + a("data-list") + u' ' + bytes;
    }
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    // Both lists are sorted, because the SVG need not draw bars in the order of the JSON rules.
    fromSvg.sort();
    fromJson.sort();
    EXPECT_EQ(fromSvg, fromJson);
    EXPECT_EQ(fromJson.size(), 4);
    // The marks are not sorted, so the overlap must come before the past-end mark in the SVG.
    EXPECT_EQ(marks, QStringList({"overlap uplink 8 9", "past-end uplink 1537 1539"}));
}

TEST_F(MapCommandTest, InputThatCannotBeUsedWritesNothing) {
    struct Case {
        const char *name;
        QStringList arguments;
        const char *errorPart;
    };
    // An unclosed element, so reading it fails as XML.
    home.write("Broken/LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access><LoRaWAN_Uplink>");
    const QString svgPath = home.file("map.svg");
    const Case cases[] = {
        {"no such folder",
         {home.file("Nothing"), "--svg", svgPath},
         "is not a configuration folder"},
        {"malformed rule file", {home.file("Broken"), "--svg", svgPath}, "not well-formed XML"},
        {"SVG into a missing folder",
         {home.file("Plant"), "--svg", home.file("no/map.svg")},
         "Cannot write"},
        {"no folder given", {}, "linkforger-cli: missing argument CONFIG_DIR"},
    };
    for (const Case &c : cases) {
        const auto result = map(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        EXPECT_TRUE(result.err.contains(c.errorPart)) << c.name << ": " << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(svgPath)) << c.name;
    }
    // The SVG write into no/ must not create the missing parent folder either.
    EXPECT_FALSE(QFileInfo::exists(home.file("no")));

    // An empty configuration has an empty map and no warnings.
    home.makeFolder("Empty");
    // A folder with no rule file is still mapped; exit 0 and three lines, one for each report.
    const auto empty = map({home.file("Empty")});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "no enabled rule with a byte range\nno overlaps\nno bytes past 1536\n");
}

} // namespace
} // namespace lf::test
