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
        for (const CsvReader reader : {CsvReader::Spreadsheet, CsvReader::Import}) {
            const Result<CsvTable> again =
                parseCsv(csvText(table.value(), reader), QStringLiteral("w.csv"));
            ASSERT_TRUE(again.ok()) << c.what;
            EXPECT_EQ(again->records, c.records) << c.what;
            EXPECT_EQ(again->byteOrderMark, c.bom) << c.what;
        }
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
        // A cell is taken whole or the file is refused, naming the row (the
        // header is row 1) and the column.
        {"not UTF-8", "a\n\xE9t\xE9\n", "row 2, column 1 (a) is not UTF-8 text"},
        {"not UTF-8 at the cell's end", "name,x\nPump\xE9,1\n", "row 2, column 1 (name) is not"},
        {"cut at the file's end", "name,x\n1,Pump\xC3", "row 2, column 2 (x) is not UTF-8"},
        {"cut before a comma", "name,x\nPump\xE2\x82,1\n", "row 2, column 1 (name) is not"},
        {"cut inside quotes", "name,x\n1,\"Pump\xF0\x9F\"\n", "row 2, column 2 (x) is not"},
        {"overlong encoding", "name\n\xC0\xAF\n", "row 2, column 1 (name) is not UTF-8"},
        {"encoded surrogate", "name\n\xED\xA0\x80\n", "row 2, column 1 (name) is not UTF-8"},
        {"in the header", "name,\xFF\nA,1\n", "row 1, column 2 is not UTF-8"},
        {"beyond the header", "a\n1,\xFF\n", "row 2, column 2 is not UTF-8"},
        {"NUL inside a cell", QByteArray("name,x\na\0b,1\n", 13),
         "row 2, column 1 (name) holds the control character 0x00"},
        {"NUL at a cell's end", QByteArray("name,x\n1,b\0\n", 12),
         "row 2, column 2 (x) holds the control character 0x00"},
        {"NUL in quotes", QByteArray("name\n\"\0\"\n", 9),
         "row 2, column 1 (name) holds the control character 0x00"},
        {"escape", "name\nA\x1B[31m\n", "row 2, column 1 (name) holds the control character 0x1B"},
        {"the first fault counts", "a,b\n1,2\n\x01,\xFF\n",
         "row 3, column 1 (a) holds the control character 0x01"},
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
    for (const CsvReader reader : {CsvReader::Spreadsheet, CsvReader::Import}) {
        EXPECT_EQ(csvText(table, reader),
                  QByteArray("name,key\r\n\"a,b\",\"q\"\"\"\r\n\" x\",plain\r\n\"\"\r\n"));
    }
    // Another separator is quoted in its stead, and the lines end as asked.
    EXPECT_EQ(csvText(table, CsvReader::Import, {';', "\n"}),
              QByteArray("name;key\na,b;\"q\"\"\"\n\" x\";plain\n\"\"\n"));
    table.records = {{"a;b", "c"}};
    EXPECT_EQ(csvText(table, CsvReader::Import, {';', "\n"}), QByteArray("\"a;b\";c\n"));
}

// A cell a spreadsheet would run (CSV injection) is written for a spreadsheet
// with a leading apostrophe and read back as it was; for another program's
// import, every cell exactly as it is.
TEST(CsvFile, FormulaCellsStayTextInASpreadsheetAndReadBackTheSame) {
    struct Case {
        QString cell;
        QByteArray forSpreadsheet; // the cell as written for a spreadsheet
        QByteArray forImport;      // the cell as written for an import
    } const cases[] = {
        {"=1+2", "'=1+2", "=1+2"},
        {"=HYPERLINK(\"http://127.0.0.1\")", "\"'=HYPERLINK(\"\"http://127.0.0.1\"\")\"",
         "\"=HYPERLINK(\"\"http://127.0.0.1\"\")\""},
        {"+41", "'+41", "+41"},
        {"-5", "'-5", "-5"},
        {"@SUM(A1)", "'@SUM(A1)", "@SUM(A1)"},
        {"\tTabbed", "'\tTabbed", "\"\tTabbed\""},
        {"\rReturn", "\"'\rReturn\"", "\"\rReturn\""},
        // An apostrophe of the cell's own before a formula character stays.
        {"'=x", "''=x", "'=x"},
        {"''-x", "'''-x", "''-x"},
        // No formula: as it is.
        {"'abc", "'abc", "'abc"},
        {"'", "'", "'"},
        {"''", "''", "''"},
        {"a=b", "a=b", "a=b"},
        {"Pump-01", "Pump-01", "Pump-01"},
        {" =x", "\" =x\"", "\" =x\""}, // a blank first: quoted for its blank only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        CsvTable table;
        table.records = {{c.cell, "x"}};
        const QByteArray forSpreadsheet = csvText(table, CsvReader::Spreadsheet);
        EXPECT_EQ(forSpreadsheet, c.forSpreadsheet + ",x\r\n");
        EXPECT_EQ(csvText(table, CsvReader::Import), c.forImport + ",x\r\n");
        const Result<CsvTable> back = parseCsv(forSpreadsheet, QStringLiteral("keys.csv"));
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(back->records, table.records);
    }
    // A file a person saved from a spreadsheet reads as its cells show: the
    // apostrophe before a formula character goes, any other stays.
    const Result<CsvTable> typed =
        parseCsv("name,x\n'=Pump,'abc\n'-1,'\n", QStringLiteral("devices.csv"));
    ASSERT_TRUE(typed.ok());
    EXPECT_EQ(typed->records, (Records{{"name", "x"}, {"=Pump", "'abc"}, {"-1", "'"}}));
}

} // namespace
} // namespace lf
