#pragma once

#include "common/Result.h"
#include "platform/FileWriting.h"

#include <QByteArray>
#include <QString>

namespace lf {

// A new file that must never replace another and is put in place only when
// the work it describes is done: written in full beforehand under a name of its
// own beside its target, "<name>.pending-XXXXXX", then renamed to the target
// while nothing is there. Unlike a save's temporary, no clean-up ever removes
// a pending file: it may hold the only copy of what it holds (a batch's keys).

// Fails when anything is at target (a file, a link, even a dangling one, a
// folder...), saying it is never replaced, or when target cannot be looked at,
// with the reason.
Status checkNothingAt(const QString &target);

// Writes data into a new pending file beside target (created for the access
// asked for, synced) and returns its path. The failure names target and the
// reason; nothing of the pending file remains after it.
Result<QString> writePendingFile(const QString &target, const QByteArray &data, FileAccess access);

// Renames pending to target unless something is at target by then (never
// replaced: the failure says it exists), and syncs the folder. The pending
// file stays where it was on failure.
Status publishPendingFile(const QString &pending, const QString &target);

} // namespace lf
