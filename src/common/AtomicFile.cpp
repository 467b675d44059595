#include "common/AtomicFile.h"

#include "common/ToolMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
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

constexpr char kTemporaryMark[] = ".lftmp.";
constexpr int kRandomLength = 6;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString cannotWrite(const QString &path, const QString &reason) {
    return toolMessage(ToolMessage::CannotWrite, {displayPath(path), reason});
}

QString cannotRead(const QString &path, const QString &reason) {
    return toolMessage(ToolMessage::CannotRead, {displayPath(path), reason});
}

QByteArray encoded(const QString &path) {
    return QFile::encodeName(path);
}

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Closes and says whether the system took the close: some file systems
    // report a failed write only here.
    bool close() {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0 || errno == EINTR;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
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

// Removes the temporaries of saves that ended without cleaning up (a killed
// process): names of our own form, regular files of this user, and held by no
// running save (each save keeps a lock on its temporary).
void removeStaleTemporaries(const QString &folder) {
    const QByteArray folderName = encoded(folder);
    DIR *dir = ::opendir(folderName.constData());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isOwnTemporaryName(QFile::decodeName(entry->d_name)))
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

QByteArray randomSuffix() {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(kRandomLength, '\0');
    for (char &c : suffix)
        c = kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)];
    return suffix;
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
// permissions of the file it replaces.
Result<Temporary> writeTemporary(const QString &target, const QByteArray &data,
                                 Durability durability) {
    const auto failed = [&target](int error) {
        return Result<Temporary>::failure(cannotWrite(target, systemReason(error)));
    };
    const QByteArray targetName = encoded(target);
    struct stat old {};
    const bool replaces = ::stat(targetName.constData(), &old) == 0;
    // A read-only file is the user's way of protecting it. (A folder in the
    // way fails at the rename.)
    if (replaces && S_ISREG(old.st_mode) && ::access(targetName.constData(), W_OK) != 0)
        return failed(errno);

    Temporary temporary;
    Descriptor fd;
    for (int attempt = 0; !fd.valid(); ++attempt) {
        QByteArray name = targetName + kTemporaryMark + randomSuffix();
        fd = Descriptor(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
    if (replaces && S_ISREG(old.st_mode) && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return failed(errno);
    if (!writeAll(fd.get(), data.constData(), data.size()))
        return failed(errno);
    if (durability == Durability::Synced && ::fsync(fd.get()) != 0)
        return failed(errno);
    if (!fd.close())
        return failed(errno);
    return temporary;
}

} // namespace

bool isOwnTemporaryName(const QString &fileName) {
    const qsizetype mark = fileName.size() - kRandomLength - qsizetype(sizeof kTemporaryMark - 1);
    if (mark < 1 || !QStringView(fileName).sliced(mark).startsWith(QLatin1String(kTemporaryMark)))
        return false;
    for (const QChar c : QStringView(fileName).last(kRandomLength)) {
        if (c.unicode() > 127 || !std::isalnum(int(c.unicode())))
            return false;
    }
    return true;
}

namespace {

constexpr int kWorkFolderDigits = 12;

bool isWorkFolderName(const QString &name, const QString &prefix) {
    if (name.size() != prefix.size() + kWorkFolderDigits || !name.startsWith(prefix))
        return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    });
}

QString workFolderName(const QString &prefix) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString name = prefix;
    for (int i = 0; i < kWorkFolderDigits; ++i)
        name += QLatin1Char(kDigits[QRandomGenerator::global()->bounded(16)]);
    return name;
}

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

WorkFolder::WorkFolder(WorkFolder &&other) noexcept
    : m_path(std::exchange(other.m_path, QString())), m_lock(std::exchange(other.m_lock, -1)) {}

WorkFolder &WorkFolder::operator=(WorkFolder &&other) noexcept {
    if (this != &other) {
        discard();
        m_path = std::exchange(other.m_path, QString());
        m_lock = std::exchange(other.m_lock, -1);
    }
    return *this;
}

WorkFolder::~WorkFolder() {
    discard();
}

void WorkFolder::discard() {
    // Removed before the lock goes, so that no clean-up of another process
    // meets it half removed.
    if (!m_path.isEmpty() && QFileInfo::exists(m_path))
        QDir(m_path).removeRecursively();
    m_path.clear();
    if (m_lock >= 0)
        ::close(std::exchange(m_lock, -1));
}

Result<WorkFolder> makeWorkFolder(const QString &parent, const QString &prefix) {
    const QByteArray parentName = encoded(parent);
    const Descriptor dir(::open(parentName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = dir.valid() ? EEXIST : errno;
    for (int attempt = 0; dir.valid() && attempt < 16; ++attempt) {
        const QString name = workFolderName(prefix);
        const QByteArray nameBytes = encoded(name);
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
        WorkFolder folder;
        folder.m_path = QDir(parent).filePath(name);
        folder.m_lock = lock.release();
        return folder;
    }
    return Result<WorkFolder>::failure(
        toolMessage(ToolMessage::WorkFolderNotMade, {displayPath(parent), systemReason(error)}));
}

void removeStaleWorkFolders(const QString &parent, const QString &prefix) {
    DIR *dir = ::opendir(encoded(parent).constData());
    if (dir == nullptr)
        return;
    QStringList stale;
    std::vector<Descriptor> locks; // held until the folders are gone
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isWorkFolderName(name, prefix))
            continue;
        if (Descriptor lock = lockedFolder(::dirfd(dir), entry->d_name); lock.valid()) {
            stale << QDir(parent).filePath(name);
            locks.push_back(std::move(lock));
        }
    }
    ::closedir(dir);
    for (const QString &path : stale)
        QDir(path).removeRecursively();
}

QString displayPath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QString replaceUnreadableFileQuestion(const QString &path) {
    return toolMessage(ToolMessage::ReplaceUnreadable, {displayPath(path)});
}

Status writeFileAtomically(const QString &path, const QByteArray &data, Durability durability) {
    return writeFilesAtomically({FileContent{path, data}}, durability);
}

Status writeFilesAtomically(const QList<FileContent> &files, Durability durability) {
    QList<QString> targets;
    QSet<QString> folders;
    for (const FileContent &file : files) {
        targets << saveTarget(file.path);
        folders << folderOf(targets.last());
    }
    for (const QString &folder : folders)
        removeStaleTemporaries(folder);

    std::vector<Temporary> written;
    for (qsizetype i = 0; i < files.size(); ++i) {
        Result<Temporary> temporary = writeTemporary(targets.at(i), files.at(i).data, durability);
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
        Result<Temporary> restore = writeTemporary(targets.at(i), old.value(), durability);
        if (!restore)
            return Status::failure(restore.error());
        restores.emplace_back(std::move(restore.value()));
    }

    for (std::size_t i = 0; i < written.size(); ++i) {
        if (::rename(written[i].name.constData(), encoded(targets.at(qsizetype(i))).constData()) ==
            0) {
            written[i].placed();
            continue;
        }
        const int error = errno;
        QString message = cannotWrite(targets.at(qsizetype(i)), systemReason(error));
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
    if (durability == Durability::Synced) {
        for (const QString &folder : folders) {
            if (const int error = syncFolder(folder); error != 0)
                return Status::failure(cannotWrite(folder, systemReason(error)));
        }
    }
    return {};
}

namespace {

// Looks at path without opening it: a FIFO or a device is refused before an
// open could block or have an effect.
Result<qint64> regularSize(const QString &path, const QByteArray &name) {
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return Result<qint64>::failure(cannotRead(path, systemReason(errno)));
    if (!S_ISREG(info.st_mode))
        return Result<qint64>::failure(
            cannotRead(path, toolMessage(S_ISDIR(info.st_mode) ? ToolMessage::IsAFolder
                                                               : ToolMessage::NotARegularFile)));
    return qint64(info.st_size);
}

Result<QByteArray> tooLarge(const QString &path, qint64 size, qint64 limit) {
    return Result<QByteArray>::failure(cannotRead(
        path, toolMessage(ToolMessage::FileTooLarge, {argument(size), argument(limit)})));
}

} // namespace

Result<qint64> regularFileSize(const QString &path) {
    return regularSize(path, encoded(path));
}

Result<QByteArray> readWholeFile(const QString &path, qint64 limit) {
    const QByteArray name = encoded(path);
    const Result<qint64> size = regularSize(path, name);
    if (!size)
        return Result<QByteArray>::failure(size.error());
    if (size.value() > limit)
        return tooLarge(path, size.value(), limit);
    // Non-blocking in case the file was swapped for a FIFO since the look.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return Result<QByteArray>::failure(cannotRead(path, systemReason(errno)));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return Result<QByteArray>::failure(cannotRead(path, systemReason(errno)));
    if (!S_ISREG(info.st_mode))
        return Result<QByteArray>::failure(
            cannotRead(path, toolMessage(ToolMessage::NotARegularFile)));
    // One byte more than the limit shows a file that grew past it meanwhile.
    QByteArray data(qsizetype(std::min<qint64>(qint64(info.st_size), limit) + 1),
                    Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (total == data.size()) {
            if (total > limit)
                return tooLarge(path, total, limit);
            data.resize(std::min<qint64>(total * 2 + 4096, limit + 1));
        }
        const ssize_t got = ::read(fd.get(), data.data() + total, std::size_t(data.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Result<QByteArray>::failure(cannotRead(path, systemReason(errno)));
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit)
        return tooLarge(path, total, limit);
    data.truncate(qsizetype(total));
    return data;
}

Result<bool> fileIsPresent(const QString &path) {
    struct stat info {};
    if (::stat(encoded(path).constData(), &info) == 0)
        return true;
    // A file on the way where a folder should be: nothing can be there either.
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    return Result<bool>::failure(cannotRead(path, systemReason(errno)));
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

} // namespace lf
