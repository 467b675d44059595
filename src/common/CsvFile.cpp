#include "common/CsvFile.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"

#include <QStringDecoder>

#include <csv.h>

#include <algorithm>
#include <memory>

namespace lf {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// A cell a spreadsheet would run as a formula when it begins with one of
// these (the common guidance against CSV injection); written for a
// spreadsheet, such a cell gets a leading apostrophe, which the reader takes
// off again.
bool startsLikeFormula(QStringView text) {
    while (text.startsWith(u'\''))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

// A byte no cell may hold: the control characters but TAB, LF and CR, which no
// file of a configuration can carry (NUL would even end the text there).
bool isRefusedByte(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r';
}

// What libcsv hands over, checked and decoded a field at a time. The first
// cell that cannot be taken whole refuses the file.
struct Collector {
    QList<QStringList> records;
    QStringList record;
    enum class Fault { None, NotUtf8, ControlByte };
    Fault fault = Fault::None;
    int faultRecord = 0; // counted from 1, the header first
    int faultField = 0;  // counted from 1
    unsigned char faultByte = 0;

    void field(const char *data, std::size_t size) {
        const QByteArrayView bytes(data, qsizetype(size));
        if (fault == Fault::None) {
            const auto refused = std::find_if(bytes.begin(), bytes.end(), isRefusedByte);
            if (refused != bytes.end()) {
                noteFault(Fault::ControlByte);
                faultByte = static_cast<unsigned char>(*refused);
            }
        }
        // Stateless, so that a sequence cut off at the cell's end counts as
        // the error it is rather than waiting for bytes that never come.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes);
        if (decoder.hasError() && fault == Fault::None)
            noteFault(Fault::NotUtf8);
        if (text.startsWith(u'\'') && startsLikeFormula(text))
            text.remove(0, 1);
        record << text;
    }
    void noteFault(Fault kind) {
        fault = kind;
        faultRecord = int(records.size()) + 1;
        faultField = int(record.size()) + 1;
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

bool needsQuotes(const QString &field, char separator) {
    return field.contains(QLatin1Char(separator)) || field.contains(u'"') ||
           field.contains(u'\n') || field.contains(u'\r') || field.startsWith(u' ') ||
           field.endsWith(u' ') || field.startsWith(u'\t') || field.endsWith(u'\t');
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
    if (collector.fault != Collector::Fault::None) {
        // The column by its number, and by its name where the header gives one.
        QString column = argument(collector.faultField);
        if (collector.faultRecord > 1 && !collector.records.isEmpty() &&
            collector.faultField <= collector.records.first().size())
            column +=
                QLatin1String(" (") + collector.records.first().at(collector.faultField - 1) + u')';
        const QStringList where{displayPath(pathForMessages), argument(collector.faultRecord),
                                column};
        if (collector.fault == Collector::Fault::NotUtf8)
            return Result<CsvTable>::failure(toolMessage(ToolMessage::CsvCellNotUtf8, where));
        return Result<CsvTable>::failure(
            toolMessage(ToolMessage::CsvCellControlByte,
                        where + QStringList{QStringLiteral("%1")
                                                .arg(collector.faultByte, 2, 16, QLatin1Char('0'))
                                                .toUpper()}));
    }
    table.records = std::move(collector.records);
    return table;
}

QByteArray csvText(const CsvTable &table, CsvReader reader, const CsvLayout &layout) {
    QByteArray text;
    if (table.byteOrderMark)
        text += kUtf8Bom;
    for (const QStringList &record : table.records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += layout.separator;
            QString field = record.at(i);
            if (reader == CsvReader::Spreadsheet && startsLikeFormula(field))
                field.prepend(u'\'');
            // A lone empty field would be a blank line, which is no record.
            if (needsQuotes(field, layout.separator) || (record.size() == 1 && field.isEmpty())) {
                QString quoted = field;
                quoted.replace(u'"', QStringLiteral("\"\""));
                text += '"' + quoted.toUtf8() + '"';
            } else {
                text += field.toUtf8();
            }
        }
        text += layout.lineEnd;
    }
    return text;
}

} // namespace lf
