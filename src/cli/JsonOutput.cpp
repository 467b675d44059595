/*
 * Builds the --json report of a command. runReportingJson gives the command a discarded text
 * stream and a JsonReport. The command sets members on the report and records errors and warnings.
 * After the run the report is written as one document to the real standard output. toJson sorts
 * the command's members and the envelope members schema, command, ok, errors and warnings together
 * by name, and ok is true only when no error was recorded.
 */
#include "cli/JsonOutput.h"
#include "cli/CliCommand.h"
#include "cli/CommandLine.h"

#include "common/TextUtil.h"

#include <QIODevice>
#include <QTextStream>

namespace lf::cli {

namespace {

const QString kJson = QStringLiteral("json");

// The document's bytes as they are on a UTF-8 stream to a file or pipe,
// without turning them into a QString and back.
void writeUtf8(QTextStream &out, const QByteArray &text) {
    // Raw bytes go straight to the device only when the stream encodes UTF-8, after a flush so
    // text the stream already buffered comes first. Otherwise they are decoded and pass through
    // the stream's own encoding.
    if (out.device() && out.encoding() == QStringConverter::Utf8) {
        out.flush();
        out.device()->write(text);
    } else {
        out << QString::fromUtf8(text);
    }
}

} // namespace

OptionDeclaration jsonOption() {
    return flagOption(kJson, QStringLiteral("print one JSON document on standard output instead "
                                            "of the text"));
}

JsonReport::JsonReport(QString command) : m_command(std::move(command)) {}

void JsonReport::addError(const QString &message, const QString &file, int line) {
    m_errors.append(Message{message, file, line});
}

void JsonReport::addWarning(const QString &message, const QString &file, int line) {
    m_warnings.append(Message{message, file, line});
}

void JsonReport::set(const QString &key, const QJsonValue &value) {
    m_members[key] = value;
}

void JsonReport::setWritten(const QString &key, std::string text) {
    m_members[key] = std::move(text);
}

void JsonReport::writeMessages(JsonWriter &writer, const QList<Message> &messages) {
    writer.beginArray();
    for (const Message &message : messages) {
        writer.beginObject();
        writer.key("file");
        // An empty file and a line of 0 or less are both written as null.
        if (message.file.isEmpty())
            writer.null();
        else
            writer.value(QStringView(message.file));
        writer.key("line");
        if (message.line > 0)
            writer.value(message.line);
        else
            writer.null();
        writer.key("message");
        writer.value(QStringView(message.message));
        writer.endObject();
    }
    writer.endArray();
}

QByteArray JsonReport::toJson() const {
    // The envelope's members among the command's, all in the order of their
    // names, as a QJsonObject would list them; the command's are not copied.
    const QJsonValue schema(kJsonSchemaVersion);
    const QJsonValue command(m_command);
    const QJsonValue ok(m_errors.isEmpty());
    const QString errors = QStringLiteral("errors");
    const QString warnings = QStringLiteral("warnings");
    // A std::map keeps its keys sorted, so all members come out in name order. An envelope name
    // replaces a command member of the same name. errors and warnings hold nullptr and are told
    // apart by their key.
    std::map<QString, const Member *> envelope;
    for (const auto &[key, member] : m_members)
        envelope[key] = &member;
    // envelope points at these locals, so they must live until the loop below has written them.
    const Member schemaMember = schema, commandMember = command, okMember = ok;
    envelope[QStringLiteral("schema")] = &schemaMember;
    envelope[QStringLiteral("command")] = &commandMember;
    envelope[QStringLiteral("ok")] = &okMember;
    envelope[errors] = nullptr;
    envelope[warnings] = nullptr;
    std::string text;
    std::size_t written = 0;
    for (const auto &[key, member] : m_members)
        if (const std::string *bytes = std::get_if<std::string>(&member))
            written += bytes->size();
    // The reservation is an estimate: the pre-serialized members' size, 200 bytes per message and
    // 4096 more. The string still grows if that falls short.
    text.reserve(written + 200 * std::size_t(m_errors.size() + m_warnings.size()) + 4096);
    JsonWriter writer(text);
    writer.beginObject();
    for (const auto &[key, member] : envelope) {
        writer.key(QStringView(key));
        if (key == errors)
            writeMessages(writer, m_errors);
        else if (key == warnings)
            writeMessages(writer, m_warnings);
        else if (const QJsonValue *value = std::get_if<QJsonValue>(member))
            writer.value(*value);
        else
            writer.text(std::get<std::string>(*member));
    }
    writer.endObject();
    text += '\n';
    return QByteArray::fromStdString(text);
}

QJsonValue pathOrNull(const QString &path) {
    return path.isEmpty() ? QJsonValue() : QJsonValue(path);
}

QJsonValue numberOrNull(const QString &text) {
    const std::optional<int> number = parseDecimal(text);
    return number ? QJsonValue(*number) : QJsonValue();
}

void recordError(CliStreams &io, const QString &message, const QString &file) {
    if (io.json)
        io.json->addError(message, file);
}

int runReportingJson(CliCommand &command, const CommandLine &line, CliStreams &io) {
    // Without a declared json option, or when --json is not given, the command runs with the
    // caller's streams unchanged.
    if (!command.declaration().option(kJson) || !line.isSet(kJson))
        return command.run(line, io);
    QString dropped;
    QTextStream text(&dropped);
    JsonReport report(command.name());
    // Text the command prints on out collects in dropped and is never written; err stays the
    // caller's error stream.
    CliStreams reporting{text, io.err, &report};
    const int exitCode = command.run(line, reporting);
    // The error stream is flushed first, so what the command told on it is out before the document
    // is written.
    io.err.flush();
    writeUtf8(io.out, report.toJson());
    return exitCode;
}

} // namespace lf::cli
