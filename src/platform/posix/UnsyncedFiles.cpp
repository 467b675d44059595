/*
 * Writes new files and folders without syncing them, and later pushes what was written under a
 * folder to the disk. WrittenFilesSync opens that folder when it is constructed and keeps the
 * descriptor, or the open error, until sync() is called. sync() then runs one syncfs for the whole
 * file system or walks the tree with fsync, depending on the method. syncFolderEntries syncs a
 * single folder's own entries. Every failure becomes a CannotWrite message made from the path and
 * the system's reason.
 */
#include "platform/UnsyncedFiles.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "platform/posix/Descriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

namespace {

using posix::Descriptor;
using posix::systemReason;
using posix::writeAll;

QString cannotWrite(const QString &path, int error) {
    return toolMessage(ToolMessage::CannotWrite, {displayPath(path), systemReason(error)});
}

// A folder that cannot be synced (EINVAL) or lies on a read-only file
// system has nothing to put on the disk.
bool syncedOrNothingToSync(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// fsync of every file and folder under the open folder fd, the folder last:
// 0, or the first error.
int syncTree(int folderFd) {
    // fdopendir takes ownership of the descriptor it is given, and closedir closes it. A duplicate
    // is handed over so that folderFd stays open for openat and for the folder's own fsync at the
    // end.
    const int listed = ::dup(folderFd);
    if (listed < 0)
        return errno;
    DIR *dir = ::fdopendir(listed);
    // When fdopendir fails it has not taken the duplicate, so the duplicate is closed here by
    // hand, after errno is saved.
    if (dir == nullptr) {
        const int error = errno;
        ::close(listed);
        return error;
    }
    int failure = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        // Skips "." and "..", which would make the walk sync the same folder again or climb into
        // its parent.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        // With O_NOFOLLOW, an entry that is a symbolic link fails to open and ends the walk with
        // that error. O_NONBLOCK keeps the open of a FIFO from hanging.
        const Descriptor fd(
            ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid()) {
            failure = errno;
            break;
        }
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) {
            failure = errno;
            break;
        }
        // Subfolders recurse with their own descriptor and regular files are fsynced. Other kinds,
        // such as FIFOs, sockets and devices, are opened and checked but not synced.
        if (S_ISDIR(info.st_mode)) {
            failure = syncTree(fd.get());
        } else if (S_ISREG(info.st_mode) && ::fsync(fd.get()) != 0) {
            failure = errno;
        }
        // The first error stops the walk, and the folder itself is then not synced.
        if (failure != 0)
            break;
    }
    ::closedir(dir);
    // The folder is synced after everything under it. EINVAL and EROFS count as success here.
    if (failure == 0 && !syncedOrNothingToSync(folderFd))
        failure = errno;
    return failure;
}

} // namespace

Status writeNewFile(const QString &path, const QByteArray &data, FileAccess access) {
    const QByteArray name = QFile::encodeName(path);
    // OwnerOnly gives 0600. Otherwise the mode is 0666, which the process umask narrows.
    const mode_t mode = access == FileAccess::OwnerOnly ? mode_t(S_IRUSR | S_IWUSR) : mode_t(0666);
    // O_EXCL makes the open fail when the path already exists, so an existing file is never
    // overwritten.
    Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    // The chain stops at the first of open, write and close that fails. close is checked too,
    // because it can report a write that did not succeed. errno is saved before any further call
    // can change it.
    if (!fd.valid() || !writeAll(fd.get(), data.constData(), data.size()) || !fd.close()) {
        const int error = errno;
        return Status::failure(cannotWrite(path, error));
    }
    return {};
}

Status makeNewFolder(const QString &path) {
    // Makes one level only: the parent must exist, and an existing path fails. 0777 is narrowed by
    // the umask.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        return Status::failure(systemReason(errno));
    return {};
}

// The folder is opened here rather than in sync(), so syncfs can report write-back errors from the
// time of opening. The open error is kept because only sync() reports it.
WrittenFilesSync::WrittenFilesSync(const QString &folder, SyncMethod method)
    : m_folder(folder), m_method(method),
      m_handle(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      m_openError(m_handle < 0 ? errno : 0) {}

WrittenFilesSync::~WrittenFilesSync() {
    if (m_handle >= 0)
        ::close(m_handle);
}

Status WrittenFilesSync::sync() {
    if (m_handle < 0)
        return Status::failure(cannotWrite(m_folder, m_openError));
    // FileSystem flushes the whole file system that holds the folder in one call, instead of
    // walking its entries.
    if (m_method == SyncMethod::FileSystem) {
        // The file system's write-back errors since the descriptor was opened
        // are reported here (Linux 5.8 and later).
        if (::syncfs(m_handle) != 0)
            return Status::failure(cannotWrite(m_folder, errno));
        return {};
    }
    // Any other method walks the tree and fsyncs each regular file and folder under it.
    if (const int error = syncTree(m_handle); error != 0)
        return Status::failure(cannotWrite(m_folder, error));
    return {};
}

// Syncs one folder so that entries created or renamed in it reach the disk. A folder that cannot
// be synced, or is read-only, counts as synced.
Status syncFolderEntries(const QString &folder) {
    const Descriptor fd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || !syncedOrNothingToSync(fd.get()))
        return Status::failure(cannotWrite(folder, errno));
    return {};
}

} // namespace lf
