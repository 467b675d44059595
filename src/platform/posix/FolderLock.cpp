#include "platform/FolderLock.h"

#include "platform/posix/Descriptor.h"

#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

using posix::Descriptor;

struct FolderLockAccess {
    static FolderLock of(Descriptor fd) { return FolderLock(fd.release()); }
};

namespace {

// The folder at name in dirFd locked for this process, or nothing when it is
// not a folder of this user or a living process holds it.
Descriptor lockedFolder(int dirFd, const char *name) {
    struct stat info {};
    if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return Descriptor();
    Descriptor fd(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return Descriptor();
    return fd;
}

} // namespace

FolderLock &FolderLock::operator=(FolderLock &&other) noexcept {
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

void FolderLock::release() {
    if (m_handle >= 0)
        ::close(int(std::exchange(m_handle, -1)));
}

Result<LockedFolder> makeLockedFolder(const QString &parent,
                                      const std::function<QString()> &nextName) {
    const Descriptor dir(
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = dir.valid() ? EEXIST : errno;
    for (int attempt = 0; dir.valid() && attempt < 16; ++attempt) {
        const QString name = nextName();
        const QByteArray nameBytes = QFile::encodeName(name);
        if (::mkdirat(dir.get(), nameBytes.constData(), 0777) != 0) {
            error = errno;
            if (error == EEXIST)
                continue;
            break;
        }
        Descriptor lock(::openat(dir.get(), nameBytes.constData(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!lock.valid()) {
            error = errno;
            ::unlinkat(dir.get(), nameBytes.constData(), AT_REMOVEDIR);
            break;
        }
        // A clean-up of another process may have taken it between the two
        // steps; then it is gone or locked, and another name is tried. (A
        // file system without locks fails otherwise: then no clean-up can
        // lock either.)
        const bool lockedByOther =
            ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat mine {};
        struct stat there {};
        if (lockedByOther || ::fstat(lock.get(), &mine) != 0 ||
            ::fstatat(dir.get(), nameBytes.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            mine.st_ino != there.st_ino || mine.st_dev != there.st_dev) {
            error = EEXIST;
            continue;
        }
        return LockedFolder{name, FolderLockAccess::of(std::move(lock))};
    }
    return Result<LockedFolder>::failure(posix::systemReason(error));
}

std::vector<LockedFolder>
lockUnheldFolders(const QString &parent, const std::function<bool(const QString &)> &isCandidate) {
    std::vector<LockedFolder> folders;
    DIR *dir = ::opendir(QFile::encodeName(parent).constData());
    if (dir == nullptr)
        return folders;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isCandidate(name))
            continue;
        if (Descriptor lock = lockedFolder(::dirfd(dir), entry->d_name); lock.valid())
            folders.push_back({name, FolderLockAccess::of(std::move(lock))});
    }
    ::closedir(dir);
    return folders;
}

} // namespace lf
