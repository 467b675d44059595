#include "common/AtomicFile.h"

#include "common/ToolMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace lf {

namespace {

// QSaveFile::commit() may only say "Unknown error" when the final rename fails;
// errno still tells what the system refused.
QString reasonOf(const QFileDevice &file, int savedErrno) {
    const QString text = file.errorString();
    if (savedErrno != 0 && (text.isEmpty() || text == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return text;
}

QString cannotWrite(const QString &path, const QString &reason) {
    return toolMessage(ToolMessage::CannotWrite, {displayPath(path), reason});
}

QString cannotRead(const QString &path, const QString &reason) {
    return toolMessage(ToolMessage::CannotRead, {displayPath(path), reason});
}

} // namespace

QString displayPath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QString replaceUnreadableFileQuestion(const QString &path) {
    return toolMessage(ToolMessage::ReplaceUnreadable, {displayPath(path)});
}

Status writeFileAtomically(const QString &path, const QByteArray &data) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(cannotWrite(path, reasonOf(file, errno)));
    errno = 0;
    // On a full disk a large write can come back short without an error.
    const qint64 written = file.write(data);
    if (written != data.size()) {
        const QString reason = written < 0 ? reasonOf(file, errno)
                                           : toolMessage(ToolMessage::ShortWrite,
                                                         {argument(written), argument(data.size())});
        file.cancelWriting();
        return Status::failure(cannotWrite(path, reason));
    }
    errno = 0;
    if (!file.commit())
        return Status::failure(cannotWrite(path, reasonOf(file, errno)));
    return {};
}

Status ensureFolder(const QString &folder, bool withParents) {
    const QFileInfo info(folder);
    if (info.isDir())
        return {};
    const auto fail = [&folder](const QString &reason) {
        return Status::failure(
            toolMessage(ToolMessage::CannotCreateFolder, {displayPath(folder), reason}));
    };
    if (info.exists())
        return fail(toolMessage(ToolMessage::FileInTheWay));
    const std::filesystem::path path(folder.toStdU16String());
    std::error_code error;
    if (withParents)
        std::filesystem::create_directories(path, error);
    else
        std::filesystem::create_directory(path, error);
    if (error)
        return fail(QString::fromLocal8Bit(error.message()));
    if (!QFileInfo(folder).isDir())
        return fail(toolMessage(ToolMessage::FolderNotCreated));
    return {};
}

Result<QByteArray> readWholeFile(const QString &path) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(cannotRead(path, reasonOf(file, errno)));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result<QByteArray>::failure(cannotRead(path, reasonOf(file, errno)));
    return data;
}

} // namespace lf
