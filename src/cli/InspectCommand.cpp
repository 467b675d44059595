#include "cli/InspectCommand.h"
#include "cli/BankReport.h"
#include "cli/CommandLine.h"

#include "common/Paths.h"
#include "image/BankDecoder.h"
#include "platform/FileReading.h"

#include <QJsonDocument>

namespace lf::cli {

int InspectCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    const QCommandLineOption jsonFlag = line.addFlag(QStringLiteral("json"));
    if (!line.parse(arguments, 1, io))
        return kExitUnusable;

    const QString path = line.positionals().first();
    // A bank is known by its size: any other file is refused unread.
    const Result<qint64> size = regularFileSize(path);
    if (!size) {
        io.err << size.error() << '\n';
        return kExitUnusable;
    }
    if (const std::optional<QString> problem = bankSizeProblem(size.value())) {
        io.err << "\"" << displayPath(path) << "\": " << *problem << '\n';
        return kExitFaults;
    }
    const Result<QByteArray> bytes = readWholeFile(path, bank::access::kSize);
    if (!bytes) {
        io.err << bytes.error() << '\n';
        return kExitUnusable;
    }
    const Result<DecodedBank> bank = decodeBank(bytes.value());
    if (!bank) {
        io.err << "\"" << displayPath(path) << "\": " << bank.error() << '\n';
        return kExitFaults;
    }
    if (line.isSet(jsonFlag)) {
        QJsonObject object = bankToJson(bank.value());
        object[QLatin1String("file")] = displayPath(path);
        io.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    } else {
        io.out << displayPath(path) << ": " << bankToText(bank.value());
    }
    if (!bank->checksumMatches()) {
        io.err << "\"" << displayPath(path) << "\": the checksum does not match\n";
        return kExitFaults;
    }
    return kExitOk;
}

} // namespace lf::cli
