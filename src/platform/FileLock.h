#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

namespace lf {

// An exclusive lock on a file, held while the object lives and by every
// program started with it (ProgramStarter::start): the lock ends when the last
// holder closes it or ends, a killed one included, so it never goes stale.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock &&other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock() { release(); }

    bool held() const { return m_handle >= 0; }
    // Lets go of this process's hold; a program started with it keeps its own.
    void release();
    // In a program being started, between its creation and its start: keeps
    // the lock open in it. Only calls that are safe at that moment.
    void keepInStartedProgram() const;

private:
    explicit FileLock(qintptr handle) : m_handle(handle) {}
    qintptr m_handle = -1;
    friend struct FileLockAccess;
};

struct FileLockAttempt {
    enum class Outcome {
        Locked,
        // Another holder, in this process or another one, has it.
        Busy,
        // The lock file cannot be made or opened, or is not a regular file.
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    FileLock lock;
    QString reason; // Failed: the system's reason
};

// Locks the file at path, made when missing (and never removed: a lock file
// removed while another waits for it would let two holders in), without
// waiting for another holder.
FileLockAttempt lockFileWithoutWaiting(const QString &path);

} // namespace lf
