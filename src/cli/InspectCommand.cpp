#include "cli/InspectCommand.h"
#include "cli/BankReport.h"
#include "cli/CommandLine.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "image/BankDecoder.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace lf::cli {

const CommandDeclaration &InspectCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("inspect"),
        QStringLiteral("decode bank1.bin or bank2.bin (told apart by size) into named fields; 1 "
                       "when the checksum does not match or the size is wrong"),
        {{QStringLiteral("FILE"), ValueKind::File}},
        {flagOption(QStringLiteral("json"), QStringLiteral("print the fields as JSON"))},
    };
    return declared;
}

int InspectCommand::run(const CommandLine &line, CliStreams &io) {
    const QString path = line.positional(0);
    // A bank of a pair whose replacement a killed compile left half done is
    // read as the finished pair has it.
    if (Status finished = finishInterruptedFileSet(QFileInfo(path).absolutePath()); !finished)
        return unusable(io, finished.error());
    // A bank is known by its size: any other file is refused unread.
    const Result<qint64> size = regularFileSize(path);
    if (!size)
        return unusable(io, size.error());
    if (const std::optional<QString> problem = bankSizeProblem(size.value())) {
        tell(io, toolMessage(ToolMessage::CliFileFault, {displayPath(path), *problem}));
        return kExitFaults;
    }
    const Result<QByteArray> bytes = readWholeFile(path, bank::access::kSize);
    if (!bytes)
        return unusable(io, bytes.error());
    const Result<DecodedBank> bank = decodeBank(bytes.value());
    if (!bank) {
        tell(io, toolMessage(ToolMessage::CliFileFault, {displayPath(path), bank.error()}));
        return kExitFaults;
    }
    if (line.isSet(QStringLiteral("json"))) {
        QJsonObject object = bankToJson(bank.value());
        object[QLatin1String("file")] = displayPath(path);
        io.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    } else {
        io.out << displayPath(path) << ": " << bankToText(bank.value());
    }
    if (!bank->checksumMatches()) {
        tell(io, toolMessage(ToolMessage::CliChecksumMismatch, {displayPath(path)}));
        return kExitFaults;
    }
    return kExitOk;
}

} // namespace lf::cli
