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

// A fresh name of that form for a temporary beside target.
QString temporaryNameFor(const QString &target);

} // namespace lf
