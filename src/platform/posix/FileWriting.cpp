#include "platform/FileWriting.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "platform/FileReading.h"
#include "platform/posix/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Written with POSIX calls rather than QSaveFile: QSaveFile renames a short
// file into place when the flush of its buffer fails at commit (a full disk),
// and ignores a failed sync.

namespace lf {

namespace {

using posix::Descriptor;
using posix::systemReason;
using posix::writeAll;

QString cannotWrite(const QString &path, const QString &reason) {
    return toolMessage(ToolMessage::CannotWrite, {displayPath(path), reason});
}

QByteArray encoded(const QString &path) {
    return QFile::encodeName(path);
}

// Why a save refuses what it found at its target: only regular files are
// replaced (a device, a FIFO, a socket or a folder never).
QString notRegularReason(mode_t mode) {
    return toolMessage(S_ISDIR(mode) ? ToolMessage::IsAFolder : ToolMessage::NotARegularFile);
}

QString folderOf(const QString &path) {
    return QFileInfo(path).absolutePath();
}

// The file a save replaces: through a link to a file, the file itself, so
// that a linked project file stays linked.
QString saveTarget(const QString &path) {
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return path;
}

// Syncs a folder's entries: 0, or the system's error. File systems that
// cannot sync a folder say so with EINVAL; that is no failure of the save.
int syncFolder(const QString &folder) {
    const Descriptor fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return errno;
    if (::fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

// ---- The record of a file set being replaced ----
//
// "linkforger file set\n", then each temporary's path relative to the
// record's folder, ended by a NUL (no path holds one).

constexpr char kRecordHeader[] = "linkforger file set\n";
constexpr qint64 kRecordLimit = 64 * 1024;

QString recordPath(const QString &folder) {
    return QDir(folder).filePath(fileSetRecordName());
}

struct FileSetRecord {
    bool present = false;
    bool foreign = false;    // something else of that name: left alone
    QStringList temporaries; // relative to the record's folder
};

FileSetRecord readRecord(const QString &folder) {
    FileSetRecord record;
    const QByteArray path = encoded(recordPath(folder));
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return record;
    record.present = true;
    const QByteArray header(kRecordHeader);
    if (!S_ISREG(info.st_mode) || info.st_size > kRecordLimit) {
        record.foreign = true;
        return record;
    }
    const Result<QByteArray> bytes = readWholeFile(recordPath(folder), kRecordLimit);
    if (!bytes) {
        record.foreign = true;
        return record;
    }
    // A record cut short (a crash of the system before it reached the disk)
    // is still ours; it names nothing that can be trusted.
    if (header.startsWith(bytes.value()))
        return record;
    if (!bytes->startsWith(header)) {
        record.foreign = true;
        return record;
    }
    const QList<QByteArray> entries = bytes->mid(header.size()).split('\0');
    if (entries.last().isEmpty()) {
        for (const QByteArray &entry : entries.first(entries.size() - 1)) {
            const QString name = QFile::decodeName(entry);
            if (!isOwnTemporaryName(QFileInfo(name).fileName()))
                return record;
            record.temporaries << name;
        }
    }
    return record;
}

// Waits for the turn of this process in folder: a save of a set holds the
// lock from the clean-up to its last rename. A folder that cannot be locked
// goes without (its renames fail on their own if it is unusable).
Descriptor lockFolder(const QString &folder) {
    Descriptor fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (fd.valid() && ::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

// With the folder's lock held: the renames of a killed save put through.
Status rollForward(const QString &folder) {
    const FileSetRecord record = readRecord(folder);
    if (!record.present)
        return {};
    if (record.foreign) {
        return Status::failure(
            toolMessage(ToolMessage::FileSetRecordForeign, {displayPath(recordPath(folder))}));
    }
    const QDir dir(folder);
    for (const QString &entry : record.temporaries) {
        const QByteArray temporary = encoded(dir.filePath(entry));
        struct stat info {};
        // Gone: renamed before the kill.
        if (::lstat(temporary.constData(), &info) != 0)
            continue;
        const QString target = dir.filePath(targetOfTemporary(entry));
        if (::rename(temporary.constData(), encoded(target).constData()) != 0)
            return Status::failure(cannotWrite(target, systemReason(errno)));
    }
    ::unlink(encoded(recordPath(folder)).constData());
    return {};
}

// Removes the temporaries of saves that ended without cleaning up (a killed
// process): names of our own form, regular files of this user, held by no
// running save (each save keeps a lock on its temporary), and not named by the
// record of a set (then they are the only whole copy of its new files).
void removeStaleTemporaries(const QString &folder) {
    const QByteArray folderName = encoded(folder);
    DIR *dir = ::opendir(folderName.constData());
    if (dir == nullptr)
        return;
    const FileSetRecord record = readRecord(folder);
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isOwnTemporaryName(name) || record.foreign || record.temporaries.contains(name))
            continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const Descriptor fd(
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// One file written beside its target, not yet in place.
struct Temporary {
    QByteArray name;
    Descriptor lock; // held until the temporary is gone or renamed

    Temporary() = default;
    Temporary(Temporary &&) = default;
    Temporary &operator=(Temporary &&) = default;
    ~Temporary() { discard(); }

    void discard() {
        if (!name.isEmpty())
            ::unlink(name.constData());
        name.clear();
        lock.reset();
    }
    // After a rename the name belongs to the target.
    void placed() {
        name.clear();
        lock.reset();
    }
};

// Creates the temporary, writes data into it in full, syncs it when asked
// and closes it; on failure nothing of it remains. The new file takes the
// permissions of the file it replaces, for a file of keys only the owner's.
Result<Temporary> writeTemporary(const QString &target, const QByteArray &data,
                                 Durability durability, FileAccess access) {
    const auto failed = [&target](int error) {
        return Result<Temporary>::failure(cannotWrite(target, systemReason(error)));
    };
    const QByteArray targetName = encoded(target);
    struct stat old {};
    const bool replaces = ::stat(targetName.constData(), &old) == 0;
    // Looked at right before the first byte of every save: the rename would
    // put a regular file where a device, a FIFO or a socket was. (A folder
    // in the way fails at the rename, which never replaces one.)
    if (replaces && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode))
        return Result<Temporary>::failure(cannotWrite(target, notRegularReason(old.st_mode)));
    // A read-only file is the user's way of protecting it.
    if (replaces && S_ISREG(old.st_mode) && ::access(targetName.constData(), W_OK) != 0)
        return failed(errno);
    const bool takesOldMode = replaces && S_ISREG(old.st_mode);
    const mode_t ownerOnly = S_IRUSR | S_IWUSR;
    // Created for the owner alone whenever its final permissions are not the
    // ordinary ones of a new file: they are set before the first byte is
    // written, and no other user can have opened it in between.
    const mode_t createMode =
        takesOldMode || access == FileAccess::OwnerOnly ? ownerOnly : mode_t(0666);

    Temporary temporary;
    Descriptor fd;
    for (int attempt = 0; !fd.valid(); ++attempt) {
        QByteArray name = encoded(temporaryNameFor(target));
        fd = Descriptor(
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode));
        if (!fd.valid()) {
            if (errno == EEXIST && attempt < 16)
                continue;
            return failed(errno);
        }
        temporary.name = name;
        // Locked so that another process's clean-up leaves it alone; taken
        // away between creating and locking, it is made anew.
        // (A file system without locks fails otherwise: then no clean-up
        // can lock either.)
        struct stat mine {};
        struct stat there {};
        const bool lockedByOther =
            ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (lockedByOther || ::fstat(fd.get(), &mine) != 0 ||
            ::stat(name.constData(), &there) != 0 || mine.st_ino != there.st_ino ||
            mine.st_dev != there.st_dev) {
            temporary.name.clear();
            fd.reset();
            if (attempt >= 16)
                return failed(EEXIST);
        }
    }
    temporary.lock = Descriptor(::dup(fd.get()));
    if (!temporary.lock.valid())
        return failed(errno);
    if (takesOldMode) {
        const mode_t kept =
            access == FileAccess::OwnerOnly ? old.st_mode & ownerOnly : old.st_mode & 07777;
        if (::fchmod(fd.get(), kept) != 0)
            return failed(errno);
    }
    if (!writeAll(fd.get(), data.constData(), data.size()))
        return failed(errno);
    if (durability == Durability::Synced && ::fsync(fd.get()) != 0)
        return failed(errno);
    if (!fd.close())
        return failed(errno);
    return temporary;
}

} // namespace

Status checkSaveTarget(const QString &path) {
    // Named as the saves name it: through a link, the file behind it.
    const QString target = saveTarget(path);
    struct stat info {};
    if (::stat(encoded(target).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return Status::failure(cannotWrite(target, notRegularReason(info.st_mode)));
    return {};
}

Status writeFileAtomically(const QString &path, const QByteArray &data, Durability durability,
                           FileAccess access) {
    return writeFilesAtomically({FileContent{path, data, access}}, durability);
}

Status writeFilesAtomically(const QList<FileContent> &files, Durability durability) {
    QList<QString> targets;
    QSet<QString> folders;
    for (const FileContent &file : files) {
        targets << saveTarget(file.path);
        folders << folderOf(targets.last());
    }
    // A single file needs no record: its one rename is the whole change.
    const bool isSet = files.size() > 1;
    const QString recordFolder = isSet ? folderOf(files.first().path) : QString();
    Descriptor turn;
    if (isSet) {
        turn = lockFolder(recordFolder);
        if (Status finished = rollForward(recordFolder); !finished)
            return finished;
    }
    for (const QString &folder : folders)
        removeStaleTemporaries(folder);

    std::vector<Temporary> written;
    for (qsizetype i = 0; i < files.size(); ++i) {
        Result<Temporary> temporary =
            writeTemporary(targets.at(i), files.at(i).data, durability, files.at(i).access);
        if (!temporary)
            return Status::failure(temporary.error());
        written.push_back(std::move(temporary.value()));
    }
    // What puts a file back when a later rename fails: a temporary holding
    // its old content, or nothing for a file that did not exist.
    std::vector<std::optional<Temporary>> restores;
    for (qsizetype i = 0; i + 1 < files.size(); ++i) {
        const Result<bool> present = fileIsPresent(targets.at(i));
        if (!present)
            return Status::failure(present.error());
        if (!present.value()) {
            restores.emplace_back();
            continue;
        }
        const Result<QByteArray> old = readWholeFile(targets.at(i));
        if (!old)
            return Status::failure(old.error());
        // The old content goes back with its old permissions, whatever they
        // were (created for the owner alone, then given them).
        Result<Temporary> restore =
            writeTemporary(targets.at(i), old.value(), durability, FileAccess::Ordinary);
        if (!restore)
            return Status::failure(restore.error());
        restores.emplace_back(std::move(restore.value()));
    }

    // From the moment the record is in place the new set is the one that
    // counts: a kill between the renames is finished by the next save or
    // reader. The record itself arrives by a rename, so it is never seen half
    // written.
    const QString record = recordPath(recordFolder);
    if (isSet) {
        QByteArray content(kRecordHeader);
        const QDir dir(recordFolder);
        for (const Temporary &temporary : written)
            content += encoded(dir.relativeFilePath(
                           QFileInfo(QFile::decodeName(temporary.name)).absoluteFilePath())) +
                       '\0';
        Result<Temporary> recorded =
            writeTemporary(record, content, durability, FileAccess::Ordinary);
        if (!recorded)
            return Status::failure(recorded.error());
        if (::rename(recorded->name.constData(), encoded(record).constData()) != 0)
            return Status::failure(cannotWrite(record, systemReason(errno)));
        recorded->placed();
        if (durability == Durability::Synced) {
            if (const int error = syncFolder(recordFolder); error != 0) {
                ::unlink(encoded(record).constData());
                return Status::failure(cannotWrite(recordFolder, systemReason(error)));
            }
        }
    }

    for (std::size_t i = 0; i < written.size(); ++i) {
        if (::rename(written[i].name.constData(), encoded(targets.at(qsizetype(i))).constData()) ==
            0) {
            written[i].placed();
            continue;
        }
        const int error = errno;
        QString message = cannotWrite(targets.at(qsizetype(i)), systemReason(error));
        // The record goes first: the old files coming back must not be
        // replaced again by a later run finishing the renames.
        if (isSet)
            ::unlink(encoded(record).constData());
        for (std::size_t k = 0; k < i; ++k) {
            const QByteArray target = encoded(targets.at(qsizetype(k)));
            const bool restored =
                restores[k] ? ::rename(restores[k]->name.constData(), target.constData()) == 0
                            : ::unlink(target.constData()) == 0;
            const int restoreError = errno;
            if (restored && restores[k])
                restores[k]->placed();
            else if (!restored)
                message += u'\n' + toolMessage(ToolMessage::NotRestored,
                                               {displayPath(targets.at(qsizetype(k))),
                                                systemReason(restoreError)});
        }
        return Status::failure(message);
    }
    if (isSet)
        ::unlink(encoded(record).constData());
    if (durability == Durability::Synced) {
        for (const QString &folder : folders) {
            if (const int error = syncFolder(folder); error != 0)
                return Status::failure(cannotWrite(folder, systemReason(error)));
        }
    }
    return {};
}

Status finishInterruptedFileSet(const QString &folder) {
    // The usual case, without waiting for a lock: no record.
    struct stat info {};
    if (::lstat(encoded(recordPath(folder)).constData(), &info) != 0)
        return {};
    const Descriptor turn = lockFolder(folder);
    return rollForward(folder);
}

} // namespace lf
