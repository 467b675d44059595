#include "platform/PendingFile.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "platform/posix/Descriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

namespace {

using posix::Descriptor;
using posix::systemReason;
using posix::writeAll;

constexpr char kPendingMark[] = ".pending-";

QString cannotWrite(const QString &path, const QString &reason) {
    return toolMessage(ToolMessage::CannotWrite, {displayPath(path), reason});
}

QString pendingNameFor(const QString &target) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = target + QLatin1String(kPendingMark);
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return name;
}

// 0 when nothing is at path (not even a dangling link), else the errno that
// says why it counts as taken (EEXIST for an entry that is there).
int takenBecause(const QByteArray &path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0)
        return EEXIST;
    return errno == ENOENT ? 0 : errno;
}

void syncFolderOf(const QString &path) {
    const Descriptor fd(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

QString existsMessage(const QString &target) {
    return toolMessage(ToolMessage::FileNotReplaced, {displayPath(target)});
}

} // namespace

Status checkNothingAt(const QString &target) {
    const int taken = takenBecause(QFile::encodeName(target));
    if (taken == 0)
        return {};
    return Status::failure(taken == EEXIST ? existsMessage(target)
                                           : cannotWrite(target, systemReason(taken)));
}

Result<QString> writePendingFile(const QString &target, const QByteArray &data, FileAccess access) {
    const mode_t mode = access == FileAccess::OwnerOnly ? mode_t(S_IRUSR | S_IWUSR) : mode_t(0666);
    for (int attempt = 0;; ++attempt) {
        const QString pending = pendingNameFor(target);
        const QByteArray name = QFile::encodeName(pending);
        Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd.valid()) {
            if (errno == EEXIST && attempt < 16)
                continue;
            return Result<QString>::failure(cannotWrite(target, systemReason(errno)));
        }
        if (!writeAll(fd.get(), data.constData(), data.size()) || ::fsync(fd.get()) != 0 ||
            !fd.close()) {
            const int error = errno;
            ::unlink(name.constData());
            return Result<QString>::failure(cannotWrite(target, systemReason(error)));
        }
        return pending;
    }
}

Status publishPendingFile(const QString &pending, const QString &target) {
    const QByteArray from = QFile::encodeName(pending);
    const QByteArray to = QFile::encodeName(target);
    // One step that never replaces where the system has it; else a hard link
    // (which fails on an existing target too) and the pending name removed;
    // else, on a file system without either, a look first.
    bool placed =
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
    if (!placed && (errno == EINVAL || errno == ENOSYS)) {
        placed = ::link(from.constData(), to.constData()) == 0;
        if (placed) {
            ::unlink(from.constData());
        } else if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) {
            const int taken = takenBecause(to);
            if (taken == 0)
                placed = ::rename(from.constData(), to.constData()) == 0;
            else
                errno = taken;
        }
    }
    if (!placed) {
        const int error = errno;
        return Status::failure(error == EEXIST ? existsMessage(target)
                                               : cannotWrite(target, systemReason(error)));
    }
    // The file itself was synced when written. Its name is in place now
    // whatever the folder's sync says, and a failure here must not read as
    // "not published" (the pending name is gone).
    syncFolderOf(target);
    return {};
}

} // namespace lf
