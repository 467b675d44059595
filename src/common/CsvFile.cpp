#include "common/CsvFile.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"

#include <QStringDecoder>

#include <csv.h>

#include <memory>

namespace lf {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// What libcsv hands over, kept as bytes until a record is whole.
struct Collector {
    QList<QStringList> records;
    QStringList record;
    bool badUtf8 = false;

    void field(const char *data, std::size_t size) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        record << decoder(QByteArrayView(data, qsizetype(size)));
        badUtf8 = badUtf8 || decoder.hasError();
    }
    void endRecord() { records << std::exchange(record, {}); }
};

void onField(void *data, std::size_t size, void *collector) {
    static_cast<Collector *>(collector)->field(static_cast<const char *>(data), size);
}

void onRecord(int, void *collector) {
    static_cast<Collector *>(collector)->endRecord();
}

// Blanks are data: a value is kept exactly as the spreadsheet holds it.
int noSpace(unsigned char) {
    return 0;
}

struct ParserFree {
    void operator()(csv_parser *parser) const {
        csv_free(parser);
        delete parser;
    }
};

bool needsQuotes(const QString &field) {
    return field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
           field.contains(u'\r') || field.startsWith(u' ') || field.endsWith(u' ') ||
           field.startsWith(u'\t') || field.endsWith(u'\t');
}

} // namespace

Result<CsvTable> parseCsv(const QByteArray &data, const QString &pathForMessages) {
    CsvTable table;
    QByteArrayView text(data);
    if (text.startsWith(kUtf8Bom)) {
        table.byteOrderMark = true;
        text = text.sliced(kUtf8Bom.size());
    }
    std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
        delete parser.release();
        return Result<CsvTable>::failure(toolMessage(
            ToolMessage::CsvNotWellFormed,
            {displayPath(pathForMessages), toolMessage(ToolMessage::OutOfMemory), argument(1)}));
    }
    csv_set_space_func(parser.get(), noSpace);

    Collector collector;
    const std::size_t parsed = csv_parse(parser.get(), text.data(), std::size_t(text.size()),
                                         onField, onRecord, &collector);
    const bool whole = parsed == std::size_t(text.size()) &&
                       csv_fini(parser.get(), onField, onRecord, &collector) == 0;
    if (!whole) {
        return Result<CsvTable>::failure(
            toolMessage(ToolMessage::CsvNotWellFormed,
                        {displayPath(pathForMessages),
                         QString::fromLatin1(csv_strerror(csv_error(parser.get()))),
                         argument(collector.records.size() + 1)}));
    }
    if (collector.badUtf8) {
        return Result<CsvTable>::failure(
            toolMessage(ToolMessage::CsvNotUtf8, {displayPath(pathForMessages)}));
    }
    table.records = std::move(collector.records);
    return table;
}

QByteArray csvText(const CsvTable &table) {
    QByteArray text;
    if (table.byteOrderMark)
        text += kUtf8Bom;
    for (const QStringList &record : table.records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += ',';
            const QString &field = record.at(i);
            // A lone empty field would be a blank line, which is no record.
            if (needsQuotes(field) || (record.size() == 1 && field.isEmpty())) {
                QString quoted = field;
                quoted.replace(u'"', QStringLiteral("\"\""));
                text += '"' + quoted.toUtf8() + '"';
            } else {
                text += field.toUtf8();
            }
        }
        text += "\r\n";
    }
    return text;
}

} // namespace lf
