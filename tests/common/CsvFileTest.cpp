#include "common/CsvFile.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using Records = QList<QStringList>;

TEST(CsvFile, ReadsWhatSpreadsheetProgramsWrite) {
    struct Case {
        const char *what;
        QByteArray data;
        Records records;
        bool bom;
    } cases[] = {
        {"plain, LF, no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, false},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, false},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBFname,x\r\n\xC3\xA9t\xC3\xA9,1\r\n",
         {{"name", "x"}, {QString::fromUtf8("\xC3\xA9t\xC3\xA9"), "1"}},
         true},
        {"quoted comma and doubled quotes",
         "a,b\r\n\"Pump, north\",\"say \"\"hi\"\"\"\r\n",
         {{"a", "b"}, {"Pump, north", "say \"hi\""}},
         false},
        {"line breaks inside quotes kept as written",
         "a,b\r\n\"one\r\ntwo\",\"x\ny\"\r\n",
         {{"a", "b"}, {"one\r\ntwo", "x\ny"}},
         false},
        {"blanks are data, empty fields kept",
         "a,b,c\n  x ,,\n",
         {{"a", "b", "c"}, {"  x ", "", ""}},
         false},
        {"blank lines are no records", "a\n\n1\r\n\r\n", {{"a"}, {"1"}}, false},
    };
    for (const Case &c : cases) {
        const Result<CsvTable> table = parseCsv(c.data, QStringLiteral("d.csv"));
        ASSERT_TRUE(table.ok()) << c.what << ": " << table.error().toStdString();
        EXPECT_EQ(table->records, c.records) << c.what;
        EXPECT_EQ(table->byteOrderMark, c.bom) << c.what;
        // Written back, it reads the same.
        const Result<CsvTable> again = parseCsv(csvText(table.value()), QStringLiteral("w.csv"));
        ASSERT_TRUE(again.ok()) << c.what;
        EXPECT_EQ(again->records, c.records) << c.what;
        EXPECT_EQ(again->byteOrderMark, c.bom) << c.what;
    }
}

TEST(CsvFile, RefusesWhatIsNotCsv) {
    struct Case {
        const char *what;
        QByteArray data;
        const char *message;
    } cases[] = {
        {"quoted field never ends", "a,b\n1,\"open\n", "(record 2)"},
        {"quote inside an unquoted field", "a,b\n1,x\"y\"\n", "(record 2)"},
        {"text after a closing quote", "a,b\n\"x\"y,1\n", "(record 2)"},
        {"not UTF-8", "a\n\xE9t\xE9\n", "is not UTF-8 text"},
    };
    for (const Case &c : cases) {
        const Result<CsvTable> table = parseCsv(c.data, QStringLiteral("/d/devices.csv"));
        ASSERT_FALSE(table.ok()) << c.what;
        EXPECT_TRUE(table.error().contains("\"/d/devices.csv\"")) << table.error().toStdString();
        EXPECT_TRUE(table.error().contains(c.message))
            << c.what << ": " << table.error().toStdString();
    }
}

TEST(CsvFile, QuotesOnlyWhereNeeded) {
    CsvTable table;
    table.records = {{"name", "key"}, {"a,b", "q\""}, {" x", "plain"}, {""}};
    EXPECT_EQ(csvText(table),
              QByteArray("name,key\r\n\"a,b\",\"q\"\"\"\r\n\" x\",plain\r\n\"\"\r\n"));
}

} // namespace
} // namespace lf
