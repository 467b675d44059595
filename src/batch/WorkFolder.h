#pragma once

#include "common/Result.h"
#include "platform/FolderLock.h"

#include <QString>

namespace lf {

// A folder for work in progress, made beside where its result will go (so
// that a rename can put the result in place): "<prefix>" and 12 hexadecimal
// digits, locked while the object lives. The tool's marker file is made in it
// first thing, so that a clean-up knows the folder for one of its own; the
// result is built in its subfolder content(), with the ordinary permissions,
// and renamed from there into place. The work folder itself is removed with
// what it still holds when the object goes.
class WorkFolder {
public:
    WorkFolder() = default;
    WorkFolder(WorkFolder &&other) noexcept;
    WorkFolder &operator=(WorkFolder &&other) noexcept;
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    ~WorkFolder();

    const QString &path() const { return m_path; }
    // The folder that becomes the result.
    QString content() const;

private:
    friend Result<WorkFolder> makeWorkFolder(const QString &parent, const QString &prefix);
    void discard();

    QString m_path;
    FolderLock m_lock;
};

// The name of the marker file inside every work folder, and of the folder
// that becomes the result.
extern const QString kWorkFolderMarker;
extern const QString kWorkFolderContent;

// The failure names parent and the system's reason.
Result<WorkFolder> makeWorkFolder(const QString &parent, const QString &prefix);

// Removes the work folders of this prefix in parent that no living WorkFolder
// holds (a killed process's), with what they hold: only those that carry the
// marker, and never one that holds a project file of a configuration (a
// configuration that happens to have such a name), whatever else.
void removeStaleWorkFolders(const QString &parent, const QString &prefix);

} // namespace lf
