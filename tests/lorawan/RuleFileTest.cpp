/*
 * Checks how the rule file is read and written: readRuleFile on a path, parseRuleFile on bytes,
 * one RuleFileReader reused while the file changes, and writeRuleFile. The XML has a
 * LoRaWAN_Set_Access root holding LoRaWAN_Uplink and LoRaWAN_Downlink lists of row elements. Each
 * row becomes one list of cell texts in attribute order, nine for uplink and five for downlink.
 * readRuleFile is the reference that the bytes reading and the reusable reader must match. Writing
 * is checked both byte for byte and by reading the result back. The inherited fixture supplies
 * home, the folder whose write, file and read helpers hold each test's files.
 */
#include "lorawan/RuleFile.h"
#include "common/XmlDocument.h"

#include "support/core/RuleTables.h"

#include <QFile>

#include <optional>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::downlinkRow;
using test::uplinkRow;

// Adds no members; every test uses the base fixture's home folder.
class RuleFileTest : public test::RuleTablesTest {};

// A missing Enable reads as Y, and a missing OnChange, OnCMD or OnTimer reads as N; every other
// missing attribute reads empty. An attribute that is present keeps its exact text, even when
// empty, padded with blanks or lower case, with entities decoded.
TEST_F(RuleFileTest, ReadsAttributesWithTheirDefaultsMissingVersusEmpty) {
    home.write("r.xml", "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                        "<row/>"
                        "<row Enable=\"\" StartByte=\" 7 \" NumByte=\"\" OnChange=\"\" OnCMD=\"Y\" "
                        "OnTimer=\"y\" Time=\"60\" FPort=\"5\" Mnemonic=\" a&amp;b \"/>"
                        "<!-- a comment is no row -->"
                        "</LoRaWAN_Uplink><LoRaWAN_Downlink><row StartByte=\"3\"/>"
                        "</LoRaWAN_Downlink></LoRaWAN_Set_Access>");
    const Result<RuleTables> tables = readRuleFile(home.file("r.xml"));
    ASSERT_TRUE(tables.ok()) << tables.error().toStdString();
    // Cells follow Enable, StartByte, NumByte, OnChange, OnCMD, OnTimer, Time, FPort, Mnemonic.
    // The second row's Enable="" stays empty instead of taking the Y default, and &amp; becomes &.
    EXPECT_EQ(tables->uplink, (RuleRows{{"Y", "", "", "N", "N", "N", "", "", ""},
                                        {"", " 7 ", "", "", "Y", "y", "60", "5", " a&b "}}));
    // Downlink rows hold five cells, Enable, StartByte, NumByte, FPort and Mnemonic, so the bare
    // row gives Y, 3 and three empty cells.
    EXPECT_EQ(tables->downlink, (RuleRows{{"Y", "3", "", "", ""}}));
}

// Short cells are decoded once and shared: texts that differ only in length,
// in one byte or beyond the shared length, and many more distinct texts than
// the reader keeps, must each read as written.
TEST_F(RuleFileTest, RepeatedAndDistinctShortCellsReadAsWritten) {
    // Ten texts: empty, a leading zero, a trailing blank, a non-ASCII letter once and twice, and
    // lengths six to eight.
    const QStringList texts = {"",       "0",       "00",       "0 ",    "\u00E4", "\u00E4\u00E4",
                               "123456", "1234567", "12345678", "abcdef"};
    QString file = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    RuleRows expected;
    // NumByte cycles through the texts with k, and Time cycles with k divided by ten, so each of
    // the hundred pairs occurs seven times over 700 rows. For k = 23 that gives NumByte "0 " and
    // Time "00". StartByte is distinct in every row.
    for (int k = 0; k < 700; ++k) {
        const QString start = QString::number(k);
        const QString count = texts.at(k % texts.size());
        const QString time = texts.at((k / texts.size()) % texts.size());
        file += QStringLiteral("<row StartByte=\"%1\" NumByte=\"%2\" Time=\"%3\"/>")
                    .arg(start, count, time);
        // Only the three written attributes vary; the other cells take the read defaults: Y, three
        // N flags, and empty FPort and Mnemonic.
        expected << QStringList{"Y", start, count, "N", "N", "N", time, "", ""};
    }
    file += "</LoRaWAN_Uplink></LoRaWAN_Set_Access>";
    // Parses the bytes in memory, with the name its messages would give, so no file is needed.
    const Result<RuleTables> tables = parseRuleFile(file.toUtf8(), "r.xml");
    ASSERT_TRUE(tables.ok()) << tables.error().toStdString();
    EXPECT_EQ(tables->uplink, expected);
}

// A file that does not exist reads as two empty tables, not as an error, and a missing list reads
// as one empty table.
TEST_F(RuleFileTest, MissingFileOrListReadsEmptyAndMalformedFileFailsWithPlace) {
    const Result<RuleTables> none = readRuleFile(home.file("none.xml"));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->uplink.isEmpty() && none->downlink.isEmpty());

    home.write("down.xml", "<LoRaWAN_Set_Access><LoRaWAN_Downlink><row/></LoRaWAN_Downlink>"
                           "</LoRaWAN_Set_Access>");
    const Result<RuleTables> downOnly = readRuleFile(home.file("down.xml"));
    ASSERT_TRUE(downOnly.ok());
    EXPECT_TRUE(downOnly->uplink.isEmpty());
    EXPECT_EQ(downOnly->downlink.size(), 1);

    // The row element is never closed, so the mismatch appears at </LoRaWAN_Uplink> on the fourth
    // line. That line and the file name are what the error must give.
    home.write("bad.xml", "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n<row Enable=\"Y\">\n"
                          "</LoRaWAN_Uplink>\n</LoRaWAN_Set_Access>\n");
    const Result<RuleTables> bad = readRuleFile(home.file("bad.xml"));
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("bad.xml")) << bad.error().toStdString();
    EXPECT_TRUE(bad.error().contains("line 4")) << bad.error().toStdString();
}

// A window reads the file at every opening with one reader, which parses
// only bytes it has not parsed last: every outcome must be readRuleFile's,
// however the file changed in between (a reader that kept the old tables
// would show a stale table).
TEST_F(RuleFileTest, AReaderGivesWhatReadRuleFileGivesAsTheFileChanges) {
    const QByteArray ruleA = "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\"/>"
                             "</LoRaWAN_Uplink></LoRaWAN_Set_Access>";
    QByteArray ruleB = ruleA; // the same size, another byte
    // A reader that judged a change by size alone would take ruleB for ruleA.
    ruleB.replace("\"1\"", "\"2\"");
    // Steps in order: no file; a file; the same file unchanged; a same-size change; a truncated
    // file; a good file after that failure; another path with the same bytes; a malformed file
    // there; back to the first path; and finally the file removed.
    const struct {
        const char *file;
        std::optional<QByteArray> bytes; // nullopt: no file
    } states[] = {
        {"r.xml", std::nullopt},
        {"r.xml", ruleA},
        {"r.xml", ruleA},
        {"r.xml", ruleB},
        {"r.xml", "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"},
        {"r.xml", ruleB},
        {"other.xml", ruleB},
        {"other.xml", "<LoRaWAN_Set_Access>"},
        {"r.xml", ruleA},
        {"r.xml", std::nullopt},
    };
    // One reader lives through every step, so nothing it keeps from one read may leak into the
    // next.
    RuleFileReader reader;
    int step = 0;
    for (const auto &state : states) {
        // Numbers each step in the failure output.
        SCOPED_TRACE(step++);
        const QString path = home.file(QLatin1String(state.file));
        // Removing the file first makes a nullopt step mean no file, whatever the step before
        // wrote.
        QFile::remove(path);
        if (state.bytes)
            home.write(QLatin1String(state.file), *state.bytes);
        // A fresh read of the same path is what the reused reader must give.
        const Result<RuleTables> expected = readRuleFile(path);
        const Result<RuleTables> read = reader.read(path);
        // Both must agree on success, and on failure their messages must be identical text.
        ASSERT_EQ(read.ok(), expected.ok());
        if (!read.ok()) {
            EXPECT_EQ(read.error(), expected.error());
            continue;
        }
        EXPECT_EQ(read->uplink, expected->uplink);
        EXPECT_EQ(read->downlink, expected->downlink);
    }
}

// Each kept row is written with all nine attributes in fixed order, its cells untrimmed and
// unchecked. A row whose StartByte is blank after trimming, here a blank and a tab, ends the
// table: it is dropped, and so is the row after it.
TEST_F(RuleFileTest, WritesRootListsAndCommentWithEveryAttributeUntrimmed) {
    RuleTables tables;
    tables.uplink = {uplinkRow(" 0", "10 ", "Y", "30", "7"),
                     uplinkRow("nonsense", "x", "N", "", "", "N"),
                     uplinkRow(" \t", "5"), // the table ends here
                     uplinkRow("20", "1")};
    // The first downlink row has an empty StartByte, so the downlink list is written empty,
    // although the second row has one.
    tables.downlink = {downlinkRow("", "1"), downlinkRow("5", "1")};
    ASSERT_TRUE(writeRuleFile(home.file("w.xml"), tables).ok());
    // No XML declaration, no whitespace between elements, and the SW_VERSION comment plus a
    // newline after the root.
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

// Writing escapes what XML needs, so a tab, <, &, > and both kinds of quote come back cell for
// cell. The second uplink row is disabled but kept, because its StartByte is filled.
TEST_F(RuleFileTest, WrittenTablesReadBackCellForCell) {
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

// The bytes twin (what the fuzz target reads) is the file's reading.
TEST_F(RuleFileTest, BytesReadExactlyAsTheFile) {
    // One well-formed input with a comment between elements, and one truncated input that must
    // fail the same way from either source.
    for (const QByteArray &bytes :
         {QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"2\"/><!-- c -->"
                     "</LoRaWAN_Uplink></LoRaWAN_Set_Access>"),
          QByteArray("<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n")}) {
        home.write("r.xml", bytes);
        const Result<RuleTables> fromFile = readRuleFile(home.file("r.xml"));
        // Given the same path as its name, the bytes reading must match the file reading in result
        // and in message.
        const Result<RuleTables> fromBytes = parseRuleFile(bytes, home.file("r.xml"));
        ASSERT_EQ(fromBytes.ok(), fromFile.ok()) << bytes.toStdString();
        if (fromFile) {
            EXPECT_EQ(fromBytes->uplink, fromFile->uplink);
            EXPECT_EQ(fromBytes->downlink, fromFile->downlink);
        } else {
            EXPECT_EQ(fromBytes.error(), fromFile.error());
        }
    }
}

} // namespace
} // namespace lf
