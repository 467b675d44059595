/*
 * Declares and runs inspect on one file. An interrupted file set in the file's folder is finished
 * first, and the file's size must be one a bank can have. The bytes are then decoded into named
 * fields, printed as text and, with --json, merged member by member into the report. A wrong size,
 * a failed decode or a checksum mismatch is a fault with exit kExitFaults. A file that cannot be
 * read at all ends as unusable.
 */
#include "cli/InspectCommand.h"
#include "cli/BankReport.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "image/BankDecoder.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"

#include <QFileInfo>

namespace lf::cli {

const CommandDeclaration &InspectCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("inspect"),
        QStringLiteral("decode bank1.bin or bank2.bin (told apart by size) into named fields; 1 "
                       "when the checksum does not match or the size is wrong"),
        {{QStringLiteral("FILE"), ValueKind::File}},
        {jsonOption()},
    };
    return declared;
}

int InspectCommand::run(const CommandLine &line, CliStreams &io) {
    const QString path = line.positional(0);
    if (io.json) {
        // A file that is no bank leaves every member of a bank null.
        io.json->set(QStringLiteral("file"), displayPath(path));
        for (const char *key :
             {"bank", "size", "fields", "checksum", "uplink", "downlink", "unnamed_nonzero_bytes"})
            io.json->set(QLatin1String(key), QJsonValue());
    }
    // A bank of a pair whose replacement a killed compile left half done is
    // read as the finished pair has it.
    if (Status finished = finishInterruptedFileSet(QFileInfo(path).absolutePath()); !finished)
        return unusable(io, finished.error());
    // A bank is known by its size: any other file is refused unread.
    const Result<qint64> size = regularFileSize(path);
    if (!size)
        return unusable(io, size.error());
    // bankSizeProblem gives a reason when the size fits no bank. That reason is told and recorded
    // as a fault of this path, and the file is never read.
    if (const std::optional<QString> problem = bankSizeProblem(size.value())) {
        const QString fault = toolMessage(ToolMessage::CliFileFault, {displayPath(path), *problem});
        tell(io, fault);
        recordError(io, fault, displayPath(path));
        return kExitFaults;
    }
    // The read is given bank::access::kSize as its limit; files of other sizes were already
    // refused above.
    const Result<QByteArray> bytes = readWholeFile(path, bank::access::kSize);
    if (!bytes)
        return unusable(io, bytes.error());
    const Result<DecodedBank> bank = decodeBank(bytes.value());
    if (!bank) {
        const QString fault =
            toolMessage(ToolMessage::CliFileFault, {displayPath(path), bank.error()});
        tell(io, fault);
        recordError(io, fault, displayPath(path));
        return kExitFaults;
    }
    // Each member of bankToJson's object replaces the null set up earlier under the same key.
    if (io.json) {
        const QJsonObject members = bankToJson(bank.value());
        for (auto member = members.begin(); member != members.end(); ++member)
            io.json->set(member.key(), member.value());
    }
    // The decoded text is printed even when the checksum does not match, so the fields can still
    // be read alongside the fault reported next.
    io.out << displayPath(path) << ": " << bankToText(bank.value());
    if (!bank->checksumMatches()) {
        const QString fault = toolMessage(ToolMessage::CliChecksumMismatch, {displayPath(path)});
        tell(io, fault);
        recordError(io, fault, displayPath(path));
        return kExitFaults;
    }
    return kExitOk;
}

} // namespace lf::cli
