/*
 * Tests the rule checks: bounds of each enabled row, rows beyond the grid, the folder check that
 * reads ParGen.xml and LoRaWAN_SetAccess.xml, and gaps after a blank Start Byte. check takes the
 * tables, the payload size and whether ports are fixed, and returns one message per fault with
 * 1-based row numbers. Gap messages instead number rules from 0. Expected texts come from the
 * fixture's strings.
 */
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"

#include "support/core/RuleTables.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::downlinkRow;
using test::uplinkRow;

class RuleCheckTest : public test::RuleTablesTest {};

TEST_F(RuleCheckTest, CheckBoundsOfEveryTest) {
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
    for (const Case &c : cases) {
        RuleTables tables;
        if (!c.up.isEmpty())
            tables.uplink << c.up;
        if (!c.down.isEmpty())
            tables.downlink << c.down;
        // The Number Byte bound is the payload minus 2, so 51 gives 0 to 49. FPort is checked only
        // when ports are not fixed, so port 0 passes while hidden.
        const QStringList faults = check(tables, 51, c.fixed);
        EXPECT_EQ(faults, c.fault.isEmpty() ? QStringList() : QStringList{c.fault}) << c.what;
    }
}

TEST_F(RuleCheckTest, CheckReportsEveryFaultInTableOrderAndStopsAtTheTableEnd) {
    RuleTables tables;
    // The blank Start Byte of the third uplink row ends the table, so its 999 and the 9999 values
    // below are never reported.
    tables.uplink = {uplinkRow("0", "10", "N", "", "1"), uplinkRow("2000", "300", "Y", "1", "0"),
                     uplinkRow("", "999"), uplinkRow("9999", "9999")};
    // Payload 0 makes the count bound 0 to -2, so every row's count fails, even 1 and 10.
    tables.downlink = {downlinkRow("0", "1", "1"), downlinkRow("0", "-3", "500")};
    // Per row the faults come in the order Start Byte, Number Byte, Time, FPort, with all uplink
    // rows before the downlink rows.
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

TEST_F(RuleCheckTest, RowsBeyondTheGridAreCountedAndNamed) {
    const RuleRows rows(256, uplinkRow("0", "1"));
    // 256 rows against a capacity of 223 leave 256 - 223 = 33 rows beyond the grid;
    // ruleRowCapacity(true) holds all 256.
    EXPECT_EQ(rowsBeyondGrid(rows, ruleRowCapacity(false)), 33);
    EXPECT_EQ(rowsBeyondGrid(rows, ruleRowCapacity(true)), 0);
    EXPECT_EQ(rowsBeyondGrid(RuleRows(), 223), 0);
    // The message names the list, the count 33 and the row numbers 223 to 255.
    const QString message = rowsBeyondGridMessage(RuleList::Downlink, 256, 223, strings);
    EXPECT_TRUE(message.startsWith("LoRaWAN Downlink")) << message.toStdString();
    EXPECT_TRUE(message.contains("33 rows")) << message.toStdString();
    EXPECT_TRUE(message.contains("N 223 to 255")) << message.toStdString();
}

TEST_F(RuleCheckTest, FolderCheckUsesThePortModeAndReportsRowsThatDoNotFit) {
    // Payload 11 gives a count bound of 0 to 9, and Variable makes FPort checked.
    home.write("ParGen.xml", "<Par_Gen><LoRa_Payload_Size>11</LoRa_Payload_Size>"
                             "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>");
    RuleTables tables;
    tables.uplink = RuleRows(224, uplinkRow("0", "9", "N", "", "1"));
    // Index 222 is the last row inside the grid and is reported as row 223.
    tables.uplink[222][rules::kUplinkFPort - 1] = "0";
    tables.uplink[223][rules::kNumByte - 1] = "10"; // beyond the grid: not checked
    tables.downlink = {downlinkRow("0", "10", "1")};
    ASSERT_TRUE(writeRuleFile(home.file("LoRaWAN_SetAccess.xml"), tables).ok());
    // Results come in order: the rows-beyond message first, then uplink faults, then downlink
    // faults.
    const Result<QStringList> found = checkConfigurationRules(home.path(), strings);
    ASSERT_TRUE(found.ok()) << found.error().toStdString();
    ASSERT_EQ(found->size(), 3) << found->join('\n').toStdString();
    EXPECT_TRUE(found->at(0).startsWith("LoRaWAN Uplink: the file holds 224 rows"));
    EXPECT_EQ(found->at(1), "Error row 223!! [LoraWAN Uplink] FPort must be between 1 and 223");
    EXPECT_EQ(found->at(2), "Error row 1!! [LoraWAN Downlink] Number Byte must be between 0 and 9");

    // An unclosed root makes the folder check fail, with the file name in the error.
    home.write("LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access>");
    const Result<QStringList> bad = checkConfigurationRules(home.path(), strings);
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("LoRaWAN_SetAccess.xml")) << bad.error().toStdString();
}

TEST_F(RuleCheckTest, RulesBelowABlankStartByteAreAGapThatCheckReports) {
    struct Case {
        const char *what;
        RuleRows up;
        RuleRows down;
        QStringList messages;
    } cases[] = {
        {"no gap", {uplinkRow("0", "1"), uplinkRow("", "")}, {}, {}},
        {"a blank row at the end is no gap", {uplinkRow("0", "1"), uplinkRow("", "5")}, {}, {}},
        {"two rules below a blank row",
         {uplinkRow("0", "1"), uplinkRow(" ", "2"), uplinkRow("4", "1"), uplinkRow("", ""),
          uplinkRow("8", "1", "N", "", "", "N")},
         {},
         {"LoRaWAN Uplink: rule 1 has no Start Byte, but 2 rules follow it, and saving ends the "
          "table at the first row without Start Byte. Fill in its Start Byte or delete the row."}},
        {"a downlink gap at the top",
         {},
         {downlinkRow("", ""), downlinkRow("3", "1")},
         {"LoRaWAN Downlink: rule 0 has no Start Byte, but 1 rule follows it, and saving ends the "
          "table at the first row without Start Byte. Fill in its Start Byte or delete the row."}},
    };
    for (const Case &c : cases) {
        RuleTables tables{c.up, c.down};
        QStringList messages;
        // Only the first blank Start Byte is reported. In the two-rules case the count includes
        // the disabled row 4 but not the blank row 3.
        for (const RuleGap &gap : ruleGaps(tables))
            messages << ruleGapMessage(gap, strings);
        EXPECT_EQ(messages, c.messages) << c.what;
    }
    // The folder check reports a gap of a hand-edited file, after the faults
    // of the table check.
    home.write("ParGen.xml", "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
    // For payload 51, row 1's count of 99 exceeds 49, and the empty Start Byte of the second row
    // is followed by one rule. Both are reported, with the table fault first.
    home.write("LoRaWAN_SetAccess.xml",
               "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"0\" NumByte=\"99\"/>"
               "<row StartByte=\"\"/><row StartByte=\"4\" NumByte=\"1\"/></LoRaWAN_Uplink>"
               "</LoRaWAN_Set_Access>");
    const Result<QStringList> found = checkConfigurationRules(home.path(), strings);
    ASSERT_TRUE(found.ok()) << found.error().toStdString();
    ASSERT_EQ(found->size(), 2);
    EXPECT_TRUE(found->at(0).startsWith("Error row 1")) << found->at(0).toStdString();
    EXPECT_TRUE(
        found->at(1).startsWith("LoRaWAN Uplink: rule 1 has no Start Byte, but 1 rule follows"));
}

} // namespace
} // namespace lf
