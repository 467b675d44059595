#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lf {

enum class Durability {
    // The user's own data: on the disk before it replaces the old file, and
    // the folder entry too.
    Synced,
    // Derived files that are built anew before every use (the banks, the
    // updater file): replaced atomically, but left to the system's cache.
    Rebuildable,
};

enum class FileAccess {
    // Read by whoever the umask lets read: a new file is created 0666 less the
    // umask, a replaced file keeps its permissions.
    Ordinary,
    // Holds a key: a new file is created 0600 (less the umask), a replaced one
    // keeps only the owner's part of its permissions, so a stricter mode the
    // user set stays and a looser one (an older version's 0644) is tightened.
    // No other user can open it, not even while it is being written.
    OwnerOnly,
};

// Replaces the file at path with data in one step: the data goes to a
// temporary beside it (written in full, synced when asked, closed) and is
// renamed over the file only when all of that worked. The old file stays whole
// when anything fails; the failure message names the path and the system's
// reason. A target that is a link to a file is written through the link.
// Only regular files are replaced: a target that is a device, a FIFO or a
// socket (after following links) is refused before anything is written, and
// stays as it was.
Status writeFileAtomically(const QString &path, const QByteArray &data,
                           Durability durability = Durability::Synced,
                           FileAccess access = FileAccess::Ordinary);

struct FileContent {
    QString path;
    QByteArray data;
    FileAccess access = FileAccess::Ordinary;
};

// Replaces files that belong together: every one is written to its temporary
// first, and the renames start only when all are complete. When a later rename
// fails, the files renamed before it get their old content back (or vanish
// again when they did not exist), so the set is never left mixed by a failure.
// A file put back has its old permissions too.
// Against a process killed between the renames, a set of several files is
// recorded before the first rename in a file "<folder>/.lfjournal" (folder:
// that of the first file as given) naming the temporaries; the next save or
// reader of that folder finishes the renames (finishInterruptedFileSet), and
// no clean-up removes a temporary the record names. Saves of a set into one
// folder take their turns.
Status writeFilesAtomically(const QList<FileContent> &files, Durability durability);

// The refusal of a save to path for what is there now: a folder, a device,
// a FIFO or a socket (after following links), with the path and the reason.
// For writes that do not go through the saves above (a line appended to a
// log), and for a check before work whose result would then be refused.
Status checkSaveTarget(const QString &path);

// Finishes the replacement of a file set whose process was killed between its
// renames, as recorded in folder: the new files were whole, so the rest of
// them is put in place and the record removed. Every reader of such a set
// calls it before reading; mostly there is nothing to do. Fails with the path
// and the reason when a rename fails or a file of another kind is in the way
// of the record.
Status finishInterruptedFileSet(const QString &folder);

// The name of that record in its folder.
QString fileSetRecordName();

// The temporaries of the saves above are "<name>.lftmp.XXXXXX". One that no
// running save holds (a killed process's) is removed when its folder is next
// written; nothing else ever is.
bool isOwnTemporaryName(const QString &fileName);

// A fresh name of that form for a temporary beside target.
QString temporaryNameFor(const QString &target);

// The target that a temporary of that form (isOwnTemporaryName) stands for.
QString targetOfTemporary(const QString &temporary);

} // namespace lf
