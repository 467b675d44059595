/*
 * Reads files and explains why a path is refused. A path is checked with stat before it is opened,
 * and the opened descriptor is checked again with fstat. readWholeFile reads at most a byte limit
 * and fails when the file has grown past it. pathRefusal names a name part that is too long, a
 * folder on the way that cannot be searched, or a part that is not a folder. Failures are messages
 * that name the path and the reason.
 */
#include "platform/FileReading.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "platform/posix/Descriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

namespace {

using posix::Descriptor;
using posix::systemReason;

QString cannotRead(const QString &path, const QString &reason) {
    return toolMessage(ToolMessage::CannotRead, {displayPath(path), reason});
}

// Looks at path without opening it: a FIFO or a device is refused before an
// open could block or have an effect.
Result<qint64> regularSize(const QString &path, const QByteArray &name) {
    // stat follows links, so a link to a regular file counts as that file.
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
    return regularSize(path, QFile::encodeName(path));
}

Result<QByteArray> readWholeFile(const QString &path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    const Result<qint64> size = regularSize(path, name);
    if (!size)
        return Result<QByteArray>::failure(size.error());
    // A file that is already too large is refused before it is opened or read.
    if (size.value() > limit)
        return tooLarge(path, size.value(), limit);
    // Non-blocking in case the file was swapped for a FIFO since the look.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return Result<QByteArray>::failure(cannotRead(path, systemReason(errno)));
    struct stat info {};
    // fstat checks the file that was actually opened, in case the path now names something else.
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
        // Take limit 100 and a file of 40 bytes: the buffer holds 41, one read gets 40, and the
        // next gets 0. If the file grew to 150 meanwhile, the full 41 are grown to min(41*2+4096,
        // 101) = 101; once those fill, total 101 exceeds the limit.
        if (total == data.size()) {
            if (total > limit)
                return tooLarge(path, total, limit);
            data.resize(std::min<qint64>(total * 2 + 4096, limit + 1));
        }
        // Each read asks only for the room left in the buffer.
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
    // Drops the unused tail, for instance when the file shrank after the fstat.
    data.truncate(qsizetype(total));
    return data;
}

QString nameTooLongReason(const QString &path) {
    // Lengths are compared in encoded bytes, part by part, between slashes.
    for (const QByteArray &part : QFile::encodeName(path).split('/')) {
        if (part.size() > kLongestName)
            return toolMessage(ToolMessage::NameTooLong,
                               {argument(part.size()), argument(kLongestName)});
    }
    return {};
}

QString pathRefusal(const QString &path) {
    if (QString tooLong = nameTooLongReason(path); !tooLong.isEmpty())
        return tooLong;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // An absent file is not a refusal; the caller may be about to create it.
    if (::stat(name.constData(), &info) == 0 || errno == ENOENT)
        return {};
    const int error = errno;
    // The system says only that some folder on the way is in the way: the
    // walk from the start finds which.
    QByteArray walked = name.startsWith('/') ? QByteArray("/") : QByteArray();
    for (const QByteArray &part : name.split('/')) {
        if (part.isEmpty())
            continue;
        // For "/a/b" the steps are "/a", then "/a/b"; for "a/b" they are "a", then "a/b".
        const QByteArray next = walked.isEmpty()       ? part
                                : walked.endsWith('/') ? walked + part
                                                       : walked + '/' + part;
        if (::stat(next.constData(), &info) != 0) {
            // EACCES here means the folder walked so far cannot be searched, so that folder is
            // named, as "." when it is the current one.
            if (errno == EACCES)
                return toolMessage(ToolMessage::PathNotSearchable,
                                   {displayPath(walked.isEmpty() ? QStringLiteral(".")
                                                                 : QFile::decodeName(walked))});
            break;
        }
        // Only a part before the last can be in the way; the full path itself may be a file.
        if (!S_ISDIR(info.st_mode) && next.size() < name.size())
            return toolMessage(ToolMessage::PathPartNotAFolder,
                               {displayPath(QFile::decodeName(next))});
        walked = next;
    }
    // No step showed the cause, so the first error is reported as it is.
    return systemReason(error);
}

Result<bool> fileIsPresent(const QString &path) {
    // Through a link, the file it points to; a link that points at nothing reports absent.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return true;
    // A file on the way where a folder should be: nothing can be there either.
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    return Result<bool>::failure(cannotRead(path, systemReason(errno)));
}

} // namespace lf
