#pragma once

// Many new files written without a sync each, then put on the disk together:
// a batch builds each result in a folder that is not yet in place, syncs once,
// and only then renames the folders into place.

#include "common/Result.h"
#include "platform/FileWriting.h"

#include <QByteArray>
#include <QString>

namespace lf {

// Creates a new file at path (failing when anything is there) with data,
// not synced. The failure names the path and the system's reason.
Status writeNewFile(const QString &path, const QByteArray &data, FileAccess access);

// Makes the folder path (its parent must exist), with the ordinary
// permissions; the failure is the system's reason alone.
Status makeNewFolder(const QString &path);

enum class SyncMethod {
    // One syncfs of the file system that holds the folder.
    FileSystem,
    // An fsync of every file and folder under it, in one pass.
    EachFile,
};

// What is written under a folder from now on, put on the disk at once by
// sync(). Made before the first file is written: a write-back that fails
// after that (a full disk, a failing device) is reported by the sync.
class WrittenFilesSync {
public:
    WrittenFilesSync(const QString &folder, SyncMethod method);
    WrittenFilesSync(const WrittenFilesSync &) = delete;
    WrittenFilesSync &operator=(const WrittenFilesSync &) = delete;
    ~WrittenFilesSync();

    // Every file and folder under the folder, and its own entries, on the
    // disk. The failure names the folder and the system's reason.
    Status sync();

private:
    QString m_folder;
    SyncMethod m_method;
    int m_handle = -1;
    int m_openError = 0;
};

// Puts folder's entries on the disk (the renames into it). File systems that
// cannot sync a folder are no failure.
Status syncFolderEntries(const QString &folder);

} // namespace lf
