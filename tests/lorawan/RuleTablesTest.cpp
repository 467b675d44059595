/*
 * Checks the core of the rule tables: reading and writing the rule file, reading the port settings
 * from ParGen.xml, checkRuleTables' bounds and fault order, counting rows that do not fit the
 * grid, and checkConfigurationRules, which applies all of this to a project folder. Rows are built
 * with uplinkRow and downlinkRow, whose cell order matches the file's attributes. The fixture's
 * check turns a table plus a port mode into the list of fault messages. The fixture loads the
 * default texts into strings first, so every message is compared in its English default form, and
 * home gives each test a temporary folder.
 */
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "lorawan/RuleTables.h"

#include "common/XmlDocument.h"
#include "lang/StringTable.h"
#include "lang/ULanguage.h"
#include "support/core/Fakes.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::TempHome;

// Nine cells: enable, start, count, OnChange and OnCMD as N, onTimer, time, port, and the mnemonic
// m. Only the cells the check reads can be set.
QStringList uplinkRow(const QString &start, const QString &count, const QString &onTimer = "N",
                      const QString &time = "", const QString &port = "",
                      const QString &enable = "Y") {
    return {enable, start, count, "N", "N", onTimer, time, port, "m"};
}
// Five cells: enable, start, count, port, and the mnemonic m.
QStringList downlinkRow(const QString &start, const QString &count, const QString &port = "",
                        const QString &enable = "Y") {
    return {enable, start, count, port, "m"};
}

class RuleTablesTest : public ::testing::Test {
protected:
    // Fault messages are built from these texts, so they must be loaded before any check runs.
    RuleTablesTest() { Load_Default_Texts(strings); }
    // payload becomes the maximum payload size and fixed the fixed-port mode. Only each fault's
    // message is kept, in the order checkRuleTables returns them.
    QStringList check(const RuleTables &tables, int payload, bool fixed) {
        QStringList messages;
        for (const RuleFault &fault : checkRuleTables(tables, PortSettings{payload, fixed}, strings))
            messages << fault.message;
        return messages;
    }
    StringTable strings;
    TempHome home;
};

// The same reading cases as the file test, run under this fixture.
TEST_F(RuleTablesTest, ReadsAttributesWithTheirDefaultsMissingVersusEmpty) {
    home.write("r.xml", "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                        "<row/>"
                        "<row Enable=\"\" StartByte=\" 7 \" NumByte=\"\" OnChange=\"\" OnCMD=\"Y\" "
                        "OnTimer=\"y\" Time=\"60\" FPort=\"5\" Mnemonic=\" a&amp;b \"/>"
                        "<!-- a comment is no row -->"
                        "</LoRaWAN_Uplink><LoRaWAN_Downlink><row StartByte=\"3\"/>"
                        "</LoRaWAN_Downlink></LoRaWAN_Set_Access>");
    const Result<RuleTables> tables = readRuleFile(home.file("r.xml"));
    ASSERT_TRUE(tables.ok()) << tables.error().toStdString();
    EXPECT_EQ(tables->uplink, (RuleRows{{"Y", "", "", "N", "N", "N", "", "", ""},
                                        {"", " 7 ", "", "", "Y", "y", "60", "5", " a&b "}}));
    EXPECT_EQ(tables->downlink, (RuleRows{{"Y", "3", "", "", ""}}));
}

TEST_F(RuleTablesTest, MissingFileOrListReadsEmptyAndMalformedFileFailsWithPlace) {
    const Result<RuleTables> none = readRuleFile(home.file("none.xml"));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->uplink.isEmpty() && none->downlink.isEmpty());

    home.write("down.xml", "<LoRaWAN_Set_Access><LoRaWAN_Downlink><row/></LoRaWAN_Downlink>"
                           "</LoRaWAN_Set_Access>");
    const Result<RuleTables> downOnly = readRuleFile(home.file("down.xml"));
    ASSERT_TRUE(downOnly.ok());
    EXPECT_TRUE(downOnly->uplink.isEmpty());
    EXPECT_EQ(downOnly->downlink.size(), 1);

    // The unclosed row element puts the error on the fourth line, and the message must name the
    // file.
    home.write("bad.xml", "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n<row Enable=\"Y\">\n"
                          "</LoRaWAN_Uplink>\n</LoRaWAN_Set_Access>\n");
    const Result<RuleTables> bad = readRuleFile(home.file("bad.xml"));
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("bad.xml")) << bad.error().toStdString();
    EXPECT_TRUE(bad.error().contains("line 4")) << bad.error().toStdString();
}

TEST_F(RuleTablesTest, WritesRootListsAndCommentWithEveryAttributeUntrimmed) {
    RuleTables tables;
    // The blank StartByte of the third row ends the written uplink list, so the fourth row is
    // dropped.
    tables.uplink = {uplinkRow(" 0", "10 ", "Y", "30", "7"),
                     uplinkRow("nonsense", "x", "N", "", "", "N"),
                     uplinkRow(" \t", "5"), // the table ends here
                     uplinkRow("20", "1")};
    tables.downlink = {downlinkRow("", "1"), downlinkRow("5", "1")};
    ASSERT_TRUE(writeRuleFile(home.file("w.xml"), tables).ok());
    EXPECT_EQ(home.read("w.xml"),
              "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
              "<row Enable=\"Y\" StartByte=\" 0\" NumByte=\"10 \" OnChange=\"N\" OnCMD=\"N\" "
              "OnTimer=\"Y\" Time=\"30\" FPort=\"7\" Mnemonic=\"m\"/>"
              "<row Enable=\"N\" StartByte=\"nonsense\" NumByte=\"x\" OnChange=\"N\" OnCMD=\"N\" "
              "OnTimer=\"N\" Time=\"\" FPort=\"\" Mnemonic=\"m\"/>"
              "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"
              "<!--SW_VERSION = 1.000-->\n");

    // Two empty tables: root, two empty lists, the comment.
    ASSERT_TRUE(writeRuleFile(home.file("e.xml"), RuleTables{}).ok());
    EXPECT_EQ(home.read("e.xml"), "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/>"
                                  "</LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->\n");
}

TEST_F(RuleTablesTest, WrittenTablesReadBackCellForCell) {
    RuleTables tables;
    tables.uplink = {uplinkRow("0", "10", "Y", "30", "17"),
                     {"N", "1", " 2", "Y", "Y", "N", "", "223", "tab\there <&> \"q\" 'a'"}};
    tables.downlink = {downlinkRow("100", "4", "9"), downlinkRow("200", "4", "", "N")};
    ASSERT_TRUE(writeRuleFile(home.file("rt.xml"), tables).ok());
    const Result<RuleTables> back = readRuleFile(home.file("rt.xml"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->uplink, tables.uplink);
    EXPECT_EQ(back->downlink, tables.downlink);
}

// LoRa_FPort counts as variable only when it reads variable after trimming, in any case; any other
// value, or none, means fixed. LoRa_Payload_Size must be a plain number, so a leading blank or
// letters give 0. A missing file or element gives 0 and fixed, without failing.
TEST_F(RuleTablesTest, PortSettingsFromTheParameterFile) {
    struct Case {
        const char *file; // nullptr: no file
        int payload;
        bool fixed;
    } cases[] = {
        {nullptr, 0, true},
        {"<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
         "</Par_Gen>",
         51, true},
        {"<Par_Gen><LoRa_FPort> vaRIAble\t</LoRa_FPort><LoRa_Payload_Size>242</LoRa_Payload_Size>"
         "</Par_Gen>",
         242, false},
        {"<Par_Gen><LoRa_Payload_Size> 51</LoRa_Payload_Size><LoRa_FPort>VARIABLE</LoRa_FPort>"
         "</Par_Gen>",
         0, false},
        {"<Par_Gen><LoRa_Payload_Size>abc</LoRa_Payload_Size><LoRa_FPort>VARIABLES</LoRa_FPort>"
         "</Par_Gen>",
         0, true},
        {"<Par_Gen/>", 0, true},
        // A declaration first: the root is not Par_Gen, every value is missing.
        {"<?xml version=\"1.0\"?><Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
         "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>",
         0, true},
    };
    for (const Case &c : cases) {
        const QString path = home.file(QStringLiteral("ParGen.xml"));
        // Each case reuses one path, so removing it first makes the nullptr case a missing file.
        QFile::remove(path);
        if (c.file)
            home.write("ParGen.xml", c.file);
        const Result<PortSettings> ports = readPortSettings(path);
        ASSERT_TRUE(ports.ok()) << (c.file ? c.file : "no file");
        EXPECT_EQ(ports->maxPayloadSize, c.payload) << (c.file ? c.file : "no file");
        EXPECT_EQ(ports->fPortFixed, c.fixed) << (c.file ? c.file : "no file");
    }
    // LoRa_FPort is never closed. A malformed parameter file is the one case that fails, and its
    // message names the file.
    home.write("ParGen.xml", "<Par_Gen><LoRa_FPort>Variable</Par_Gen>");
    const Result<PortSettings> bad = readPortSettings(home.file("ParGen.xml"));
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("ParGen.xml")) << bad.error().toStdString();
}

// With a payload of 51 the bounds are: Start Byte 0 to 1536; Number Byte 0 to payload minus 2,
// here 49; Time 30 to 86400, only when On Timer is set; FPort 1 to 223, only when ports are not
// fixed. Numbers are not trimmed, so " 5" fails, while Y flags match trimmed and in any case. A
// row that is not enabled is not checked at all.
TEST_F(RuleTablesTest, CheckBoundsOfEveryTest) {
    struct Case {
        const char *what;
        QStringList up;
        QStringList down;
        bool fixed;
        QString fault; // empty: none
    } cases[] = {
        {"start 1536", uplinkRow("1536", "49"), {}, true, ""},
        {"start 1537",
         uplinkRow("1537", "49"),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"},
        {"start -1",
         uplinkRow("-1", "0"),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"},
        {"start with blanks",
         uplinkRow(" 5", "0"),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"},
        {"count 50",
         uplinkRow("0", "50"),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Number Byte must be between 0 and 49"},
        {"time 29",
         uplinkRow("0", "1", "Y", "29"),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Time (s) must be between 30 and 86400"},
        {"time 30", uplinkRow("0", "1", "Y", "30"), {}, true, ""},
        {"time 86400", uplinkRow("0", "1", " Y ", "86400"), {}, true, ""},
        {"time 86401",
         uplinkRow("0", "1", "Y", "86401"),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Time (s) must be between 30 and 86400"},
        {"empty time",
         uplinkRow("0", "1", "Y", ""),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Time (s) must be between 30 and 86400"},
        {"time without timer", uplinkRow("0", "1", "N", "5"), {}, true, ""},
        {"port 0 hidden", uplinkRow("0", "1", "N", "", "0"), {}, true, ""},
        {"port 0 shown",
         uplinkRow("0", "1", "N", "", "0"),
         {},
         false,
         "Error row 1!! [LoraWAN Uplink] FPort must be between 1 and 223"},
        {"port 1 shown", uplinkRow("0", "1", "N", "", "1"), {}, false, ""},
        {"port 223 shown", uplinkRow("0", "1", "N", "", "223"), {}, false, ""},
        {"port 224 shown",
         uplinkRow("0", "1", "N", "", "224"),
         {},
         false,
         "Error row 1!! [LoraWAN Uplink] FPort must be between 1 and 223"},
        {"down start 1537",
         {},
         downlinkRow("1537", "1"),
         true,
         "Error row 1!! [LoraWAN Downlink] Start Byte must be between 0 and 1536"},
        {"down count 50",
         {},
         downlinkRow("0", "50"),
         true,
         "Error row 1!! [LoraWAN Downlink] Number Byte must be between 0 and 49"},
        {"down count 49", {}, downlinkRow("0", "49"), true, ""},
        {"down port 224",
         {},
         downlinkRow("0", "1", "224"),
         false,
         "Error row 1!! [LoraWAN Downlink] FPort must be between 1 and 223"},
        {"down port 0 hidden", {}, downlinkRow("0", "1", "0"), true, ""},
        // The compiler takes " y " as set, so the check does too.
        {"lower-case enable",
         uplinkRow("x", "0", "N", "", "", " y "),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"},
        {"lower-case timer",
         uplinkRow("0", "1", "y", "5"),
         {},
         true,
         "Error row 1!! [LoraWAN Uplink] Time (s) must be between 30 and 86400"},
        {"disabled nonsense",
         {"N", "x", "y", "q", "q", "Y", "z", "-5", ""},
         {" N", "x", "y", "z", ""},
         false,
         ""},
    };
    // Each case is a table of at most one row per list; an empty list in the case leaves that
    // table empty.
    for (const Case &c : cases) {
        RuleTables tables;
        if (!c.up.isEmpty())
            tables.uplink << c.up;
        if (!c.down.isEmpty())
            tables.downlink << c.down;
        // Payload 51, so the Number Byte limit is 51 minus 2, that is 49.
        const QStringList faults = check(tables, 51, c.fixed);
        EXPECT_EQ(faults, c.fault.isEmpty() ? QStringList() : QStringList{c.fault}) << c.what;
    }
}

// Payload 0 makes the Number Byte limit -2, so every count fails, even 10 and 1. Within a row,
// faults come in column order (Start Byte, Number Byte, Time, FPort), and uplink comes before
// downlink. The blank Start Byte of uplink row 3 ends that table, so row 4's 9999 values are never
// checked.
TEST_F(RuleTablesTest, CheckReportsEveryFaultInTableOrderAndStopsAtTheTableEnd) {
    RuleTables tables;
    tables.uplink = {uplinkRow("0", "10", "N", "", "1"), uplinkRow("2000", "300", "Y", "1", "0"),
                     uplinkRow("", "999"), uplinkRow("9999", "9999")};
    tables.downlink = {downlinkRow("0", "1", "1"), downlinkRow("0", "-3", "500")};
    EXPECT_EQ(check(tables, 0, false),
              (QStringList{"Error row 1!! [LoraWAN Uplink] Number Byte must be between 0 and -2",
                           "Error row 2!! [LoraWAN Uplink] Start Byte must be between 0 and 1536",
                           "Error row 2!! [LoraWAN Uplink] Number Byte must be between 0 and -2",
                           "Error row 2!! [LoraWAN Uplink] Time (s) must be between 30 and 86400",
                           "Error row 2!! [LoraWAN Uplink] FPort must be between 1 and 223",
                           "Error row 1!! [LoraWAN Downlink] Number Byte must be between 0 and -2",
                           "Error row 2!! [LoraWAN Downlink] Number Byte must be between 0 and -2",
                           "Error row 2!! [LoraWAN Downlink] FPort must be between 1 and 223"}));
}

TEST_F(RuleTablesTest, RowsBeyondTheGridAreCountedAndNamed) {
    // 256 rows against the variable-port capacity: 256 minus 223 leaves 33 rows beyond the grid.
    // The fixed capacity holds all 256.
    const RuleRows rows(256, uplinkRow("0", "1"));
    EXPECT_EQ(rowsBeyondGrid(rows, ruleRowCapacity(false)), 33);
    EXPECT_EQ(rowsBeyondGrid(rows, ruleRowCapacity(true)), 0);
    EXPECT_EQ(rowsBeyondGrid(RuleRows(), 223), 0);
    // The message names the list, the count, and the rule numbers that do not fit: 223 to 255,
    // counted from 0.
    const QString message = rowsBeyondGridMessage(RuleList::Downlink, 256, 223, strings);
    EXPECT_TRUE(message.startsWith("LoRaWAN Downlink")) << message.toStdString();
    EXPECT_TRUE(message.contains("33 rows")) << message.toStdString();
    EXPECT_TRUE(message.contains("N 223 to 255")) << message.toStdString();
}

// Payload 11 gives a Number Byte limit of 9. Variable ports make FPort checked and set the
// capacity to 223 rules.
TEST_F(RuleTablesTest, FolderCheckUsesThePortModeAndReportsRowsThatDoNotFit) {
    home.write("ParGen.xml", "<Par_Gen><LoRa_Payload_Size>11</LoRa_Payload_Size>"
                             "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>");
    RuleTables tables;
    tables.uplink = RuleRows(224, uplinkRow("0", "9", "N", "", "1"));
    // rules:: constants count grid columns, whose column 0 shows the row number, so minus 1
    // indexes the row's cells. Rule 222 is reported as row 223.
    tables.uplink[222][rules::kUplinkFPort - 1] = "0";
    tables.uplink[223][rules::kNumByte - 1] = "10"; // beyond the grid: not checked
    tables.downlink = {downlinkRow("0", "10", "1")};
    ASSERT_TRUE(writeRuleFile(home.file("LoRaWAN_SetAccess.xml"), tables).ok());
    // Reads ParGen.xml and the rule file from the folder and returns every message. The notice of
    // rows beyond the grid comes first, then the uplink faults, then the downlink faults.
    const Result<QStringList> found = checkConfigurationRules(home.path(), strings);
    ASSERT_TRUE(found.ok()) << found.error().toStdString();
    ASSERT_EQ(found->size(), 3) << found->join('\n').toStdString();
    EXPECT_TRUE(found->at(0).startsWith("LoRaWAN Uplink: the file holds 224 rows"));
    EXPECT_EQ(found->at(1), "Error row 223!! [LoraWAN Uplink] FPort must be between 1 and 223");
    EXPECT_EQ(found->at(2), "Error row 1!! [LoraWAN Downlink] Number Byte must be between 0 and 9");

    // A truncated rule file makes the folder check fail and name the file, instead of reporting an
    // empty table.
    home.write("LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access>");
    const Result<QStringList> bad = checkConfigurationRules(home.path(), strings);
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("LoRaWAN_SetAccess.xml")) << bad.error().toStdString();
}

} // namespace
} // namespace lf
