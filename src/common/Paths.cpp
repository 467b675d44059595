/*
 * Shows paths with the platform's separators and creates folders on demand; every failure becomes
 * a Status whose message names the folder in that shown form and gives the reason.
 */
#include "common/Paths.h"

#include "common/ToolMessages.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace lf {

QString displayPath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

Status ensureFolder(const QString &folder, bool withParents) {
    const QFileInfo info(folder);
    if (info.isDir())
        return {};
    const auto fail = [&folder](const QString &reason) {
        return Status::failure(
            toolMessage(ToolMessage::CannotCreateFolder, {displayPath(folder), reason}));
    };
    // Any other thing at that path, a file for example, fails before anything is created.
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
    // Checked again even when no error came back, so success means a folder now stands there.
    if (!QFileInfo(folder).isDir())
        return fail(toolMessage(ToolMessage::FolderNotCreated));
    return {};
}

} // namespace lf
