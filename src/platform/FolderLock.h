#pragma once

#include "common/Result.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

namespace lf {

// A lock on a folder, held by this process while the object lives: other
// processes see that the folder is in use, and a killed process's lock is
// gone with it.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(FolderLock &&other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}
    FolderLock &operator=(FolderLock &&other) noexcept;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock() { release(); }

    bool held() const { return m_handle >= 0; }
    void release();

private:
    explicit FolderLock(qintptr handle) : m_handle(handle) {}
    qintptr m_handle = -1;
    friend struct FolderLockAccess;
};

struct LockedFolder {
    QString name;
    FolderLock lock;
};

// Makes a new folder in parent with the ordinary permissions and locks it.
// Its name comes from nextName, asked again while a name is taken (up to 16
// times). The failure is the system's reason alone; the caller names what
// could not be made.
Result<LockedFolder> makeLockedFolder(const QString &parent,
                                      const std::function<QString()> &nextName);

// The folders of parent whose names pass isCandidate, that belong to this
// user and that no living lock holds, each locked for the caller; nothing for
// a parent that cannot be listed.
std::vector<LockedFolder>
lockUnheldFolders(const QString &parent, const std::function<bool(const QString &)> &isCandidate);

} // namespace lf
