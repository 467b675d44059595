#include "cli/JsonOutput.h"
#include "cli/CliCommand.h"
#include "cli/CommandLine.h"

#include "common/TextUtil.h"

#include <QJsonDocument>

namespace lf::cli {

namespace {

const QString kJson = QStringLiteral("json");

QJsonObject messageObject(const QString &message, const QString &file, int line) {
    return QJsonObject{{QLatin1String("message"), message},
                       {QLatin1String("file"), pathOrNull(file)},
                       {QLatin1String("line"), line > 0 ? QJsonValue(line) : QJsonValue()}};
}

} // namespace

OptionDeclaration jsonOption() {
    return flagOption(kJson, QStringLiteral("print one JSON document on standard output instead "
                                            "of the text"));
}

JsonReport::JsonReport(QString command) : m_command(std::move(command)) {}

void JsonReport::addError(const QString &message, const QString &file, int line) {
    m_errors.append(messageObject(message, file, line));
}

void JsonReport::addWarning(const QString &message, const QString &file, int line) {
    m_warnings.append(messageObject(message, file, line));
}

void JsonReport::set(const QString &key, const QJsonValue &value) {
    m_members[key] = value;
}

QByteArray JsonReport::toJson() const {
    QJsonObject document = m_members;
    document[QLatin1String("schema")] = kJsonSchemaVersion;
    document[QLatin1String("command")] = m_command;
    document[QLatin1String("ok")] = m_errors.isEmpty();
    document[QLatin1String("errors")] = m_errors;
    document[QLatin1String("warnings")] = m_warnings;
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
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
    if (!command.declaration().option(kJson) || !line.isSet(kJson))
        return command.run(line, io);
    QString dropped;
    QTextStream text(&dropped);
    JsonReport report(command.name());
    CliStreams reporting{text, io.err, &report};
    const int exitCode = command.run(line, reporting);
    io.err.flush();
    io.out << QString::fromUtf8(report.toJson());
    return exitCode;
}

} // namespace lf::cli
