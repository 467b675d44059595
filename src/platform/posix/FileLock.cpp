/*
 * Takes an exclusive flock on a file without waiting for it. The file is opened read-write,
 * created when absent; a link in its last name part and any file that is not regular are refused.
 * The open descriptor becomes the FileLock, which holds the lock until it closes the descriptor.
 * keepInStartedProgram clears close-on-exec so that a program started afterwards inherits the
 * lock.
 */
#include "platform/FileLock.h"

#include "common/ToolMessages.h"
#include "platform/posix/Descriptor.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

struct FileLockAccess {
    // The descriptor is handed over, so the Descriptor no longer closes it when it goes out of
    // scope.
    static FileLock of(posix::Descriptor fd) { return FileLock(fd.release()); }
};

FileLock &FileLock::operator=(FileLock &&other) noexcept {
    if (this != &other) {
        // The lock held so far is closed first, so its descriptor is not leaked.
        release();
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

void FileLock::release() {
    if (m_handle >= 0)
        ::close(int(std::exchange(m_handle, -1)));
}

void FileLock::keepInStartedProgram() const {
    // Opened close-on-exec, so that no other program inherits it; the one
    // started with it does, and with it the lock (flock belongs to the open
    // file, which the program then shares).
    if (m_handle >= 0)
        ::fcntl(int(m_handle), F_SETFD, 0);
}

FileLockAttempt lockFileWithoutWaiting(const QString &path) {
    FileLockAttempt attempt;
    // O_NONBLOCK keeps a FIFO at the path from blocking the open, and O_NOFOLLOW fails on a link
    // in the last name part.
    posix::Descriptor fd(::open(QFile::encodeName(path).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
    if (!fd.valid()) {
        attempt.reason = posix::systemReason(errno);
        return attempt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        attempt.reason = posix::systemReason(errno);
        return attempt;
    }
    if (!S_ISREG(info.st_mode)) {
        attempt.reason = toolMessage(ToolMessage::NotARegularFile);
        return attempt;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Busy carries no reason; any other error leaves the outcome as it was and gives the
        // system's reason.
        if (error == EWOULDBLOCK) {
            attempt.outcome = FileLockAttempt::Outcome::Busy;
        } else {
            attempt.reason = posix::systemReason(error);
        }
        return attempt;
    }
    attempt.outcome = FileLockAttempt::Outcome::Locked;
    attempt.lock = FileLockAccess::of(std::move(fd));
    return attempt;
}

} // namespace lf
