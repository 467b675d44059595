#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lf {

// The largest project, settings or language file the tool reads: far beyond
// any real one (the largest configuration is some 100 KB), small enough that
// a wrong file is refused before it fills the memory.
inline constexpr qint64 kReadLimit = 16 * 1024 * 1024;

enum class Durability {
    // The user's own data: on the disk before it replaces the old file, and
    // the folder entry too.
    Synced,
    // Derived files that are built anew before every use (the banks, the
    // updater file): replaced atomically, but left to the system's cache.
    Rebuildable,
};

// Replaces the file at path with data in one step: the data goes to a
// temporary beside it (written in full, synced when asked, closed) and is
// renamed over the file only when all of that worked. The old file stays whole
// when anything fails; the failure message names the path and the system's
// reason. A target that is a link to a file is written through the link.
Status writeFileAtomically(const QString &path, const QByteArray &data,
                           Durability durability = Durability::Synced);

struct FileContent {
    QString path;
    QByteArray data;
};

// Replaces files that belong together: every one is written to its temporary
// first, and the renames start only when all are complete. When a later rename
// fails, the files renamed before it get their old content back (or vanish
// again when they did not exist), so the set is never left mixed by a failure.
Status writeFilesAtomically(const QList<FileContent> &files, Durability durability);

// The temporaries of the saves above are "<name>.lftmp.XXXXXX". One that no
// running save holds (a killed process's) is removed when its folder is next
// written; nothing else ever is.
bool isOwnTemporaryName(const QString &fileName);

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
    int m_lock = -1;
};

// The failure names parent and the system's reason.
Result<WorkFolder> makeWorkFolder(const QString &parent, const QString &prefix);

// Removes the work folders of this prefix in parent that no living WorkFolder
// holds (a killed process's), with what they hold; nothing else ever.
void removeStaleWorkFolders(const QString &parent, const QString &prefix);

// Reads a whole regular file of at most limit bytes. Anything else (a folder,
// a device, a FIFO, a larger file) is refused before a byte is read, and
// reading never blocks. The failure message names the path and the reason.
Result<QByteArray> readWholeFile(const QString &path, qint64 limit = kReadLimit);

// The size of the regular file at path; the same refusals as readWholeFile
// but the size limit.
Result<qint64> regularFileSize(const QString &path);

// Whether something is at path: false only when nothing is or can be (the
// caller's defaults apply); any other reason why the path cannot be looked at
// (a folder on the way that may not be searched) fails with the path and the
// reason.
Result<bool> fileIsPresent(const QString &path);

// Creates folder when it is missing; withParents also every missing folder
// on the way. The failure names the folder and the system's reason.
Status ensureFolder(const QString &folder, bool withParents);

// The question asked before a window replaces a file that it could not read
// when it opened: the user may still want that file repaired by hand.
QString replaceUnreadableFileQuestion(const QString &path);

// A path as the user should see it (native separators).
QString displayPath(const QString &path);

} // namespace lf
