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

// Parses data as UTF-8. Fails, naming pathForMessages, the record and the
// reason, on a quote where none may stand, a quoted field that never ends, or
// bytes that are not UTF-8.
Result<CsvTable> parseCsv(const QByteArray &data, const QString &pathForMessages);

// The records as RFC 4180 text: CRLF line ends, a field quoted only when it
// holds a comma, a quote, a line break or blanks at an end.
QByteArray csvText(const CsvTable &table);

} // namespace lf
