/*
 * Keeps the device's DevEUI in a one-line text file in the configuration folder, next to
 * ParGen.xml. checkedDevEui is the single gate for every DevEUI: it cleans the text with
 * normalisedHexPaste and then requires exactly kDevEuiDigits digits. readDevEui and saveDevEui
 * both pass text through that gate, and devEuiWarning turns the result of a read into a message. A
 * missing file is not a failure: reading it gives an empty optional, and saving blank text deletes
 * the file. Every function builds the path with devEuiFileIn, so the reader, the writer and the
 * remover all work on the same file.
 */
#include "params/DevEuiFile.h"

#include "common/ToolMessages.h"
#include "params/HexKeys.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"

#include <QDir>
#include <QFile>

namespace lf {

namespace {

// Far beyond one line of 16 digits with its line end, small enough that a
// wrong file is refused without reading it.
constexpr qint64 kDevEuiFileLimit = 4096;

} // namespace

QString devEuiFileIn(const QString &configurationFolder) {
    return QDir(configurationFolder).filePath(kDevEuiFileName);
}

Result<QString> checkedDevEui(const QString &text) {
    // Example: "0x70-b3-d5-7e-d0-00-1a-2b" loses its separators and prefix and comes back as
    // "70B3D57ED0001A2B", which has 16 digits and passes. "12:34" becomes only 4 digits and fails
    // the size test. Text with any non-hex character gives no digits at all and fails as well.
    const std::optional<QString> digits = normalisedHexPaste(text);
    if (!digits || digits->size() != kDevEuiDigits)
        return Result<QString>::failure(
            toolMessage(ToolMessage::DevEuiInvalid, {text, argument(kDevEuiDigits)}));
    return *digits;
}

QByteArray devEuiFileContent(const QString &devEui) {
    // Expects a DevEUI already checked by checkedDevEui, which holds only 0-9 and A-F, so the
    // Latin-1 conversion loses nothing. readDevEui trims the newline off again when it reads the
    // file.
    return devEui.toLatin1() + '\n';
}

Result<std::optional<QString>> readDevEui(const QString &configurationFolder) {
    using Answer = Result<std::optional<QString>>;
    const QString path = devEuiFileIn(configurationFolder);
    // A failed presence check is passed on as a failure. This keeps an unreadable folder from
    // being taken for "no DevEUI given yet".
    const Result<bool> present = fileIsPresent(path);
    if (!present)
        return Answer::failure(present.error());
    if (!present.value())
        return std::optional<QString>();
    const Result<QByteArray> bytes = readWholeFile(path, kDevEuiFileLimit);
    if (!bytes)
        return Answer::failure(bytes.error());
    // Trimming drops the written line end, and a CR LF line end as well. The line then goes
    // through the same check as typed text, so a hand-edited lowercase or colon-separated value is
    // accepted and returned in normalised form.
    const QString line = QString::fromUtf8(bytes.value()).trimmed();
    const Result<QString> devEui = checkedDevEui(line);
    if (!devEui)
        return Answer::failure(toolMessage(ToolMessage::CannotRead, {path, devEui.error()}));
    return std::optional<QString>(devEui.value());
}

Status saveDevEui(const QString &configurationFolder, const QString &text) {
    const QString path = devEuiFileIn(configurationFolder);
    // Text that is only whitespace counts as a cleared field. The file is removed if it exists,
    // and an already absent file counts as success, so clearing twice does no harm.
    if (text.trimmed().isEmpty()) {
        const Result<bool> present = fileIsPresent(path);
        if (!present)
            return Status::failure(present.error());
        QFile file(path);
        if (present.value() && !file.remove())
            return Status::failure(
                toolMessage(ToolMessage::CannotWrite, {path, file.errorString()}));
        return {};
    }
    const Result<QString> devEui = checkedDevEui(text);
    // Invalid non-blank text fails before anything is written, so the existing file stays as it
    // was.
    if (!devEui)
        return Status::failure(devEui.error());
    return writeFileAtomically(path, devEuiFileContent(devEui.value()));
}

std::optional<QString> devEuiWarning(const QString &configurationFolder) {
    const Result<std::optional<QString>> devEui = readDevEui(configurationFolder);
    if (!devEui)
        return toolMessage(ToolMessage::DevEuiUnusable, {devEui.error()});
    // A successful read with no value means there is no file. A file that exists but holds no
    // valid DevEUI has already returned through the branch above.
    if (!devEui.value())
        return toolMessage(ToolMessage::DevEuiMissing,
                           {devEuiFileIn(configurationFolder), argument(kDevEuiDigits)});
    return std::nullopt;
}

} // namespace lf
