#pragma once

#include "common/Result.h"
#include "platform/FolderLock.h"

#include <QString>

namespace lf {

// A folder for work in progress, made beside where its result will go (so
// that a rename can put it in place): "<prefix>" and 12 hexadecimal digits,
// with the ordinary permissions, locked while the object lives. Gone from its
// path (renamed into place), it is left alone; still there, it is removed with
// what it holds when the object goes.
class WorkFolder {
public:
    WorkFolder() = default;
    WorkFolder(WorkFolder &&other) noexcept;
    WorkFolder &operator=(WorkFolder &&other) noexcept;
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    ~WorkFolder();

    const QString &path() const { return m_path; }

private:
    friend Result<WorkFolder> makeWorkFolder(const QString &parent, const QString &prefix);
    void discard();

    QString m_path;
    FolderLock m_lock;
};

// The failure names parent and the system's reason.
Result<WorkFolder> makeWorkFolder(const QString &parent, const QString &prefix);

// Removes the work folders of this prefix in parent that no living WorkFolder
// holds (a killed process's), with what they hold; nothing else ever.
void removeStaleWorkFolders(const QString &parent, const QString &prefix);

} // namespace lf
