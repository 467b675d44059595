#pragma once

// Comma-separated values as RFC 4180 writes them, the way spreadsheet
// programs save a table: fields in double quotes may hold commas, line breaks
// and doubled quotes; lines end in CRLF or LF; a UTF-8 byte-order mark in
// front is skipped. The parsing itself is libcsv's, in strict mode.

#include "common/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lf {

struct CsvTable {
    // Every record in file order, the header first. Blank lines are no
    // records.
    QList<QStringList> records;
    // The file began with a UTF-8 byte-order mark (kept when writing back).
    bool byteOrderMark = false;
};

// Parses data as UTF-8, a file taken whole or not at all. Fails, naming
// pathForMessages, the record and the reason, on a quote where none may
// stand or a quoted field that never ends; naming the row (the header is row
// 1) and the column, on a cell with bytes that are not UTF-8 (anywhere, its
// last bytes included) or a control character other than TAB, LF and CR (a
// NUL among them). A cell that begins with an apostrophe followed by what a
// spreadsheet would run as a formula ("=", "+", "-", "@", TAB, CR, after any
// further apostrophes) loses that one apostrophe, as csvText for a spreadsheet
// added it; "'abc" stays as it is.
Result<CsvTable> parseCsv(const QByteArray &data, const QString &pathForMessages);

// Who reads a written table.
enum class CsvReader {
    // A person, in a spreadsheet program: a cell it would run as a formula is
    // written with a leading apostrophe, so that it stays text (parseCsv takes
    // the apostrophe off again).
    Spreadsheet,
    // Another program's import: every cell exactly as it is.
    Import,
};

// How fields and records are told apart: RFC 4180's comma and CRLF by
// default, or what another program's import expects.
struct CsvLayout {
    char separator = ',';
    const char *lineEnd = "\r\n";
};

// The records as text: a field quoted (quotes inside doubled) only when it
// holds the separator, a quote, a line break or blanks at an end.
QByteArray csvText(const CsvTable &table, CsvReader reader, const CsvLayout &layout = {});

} // namespace lf
