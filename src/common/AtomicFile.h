#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace lf {

// Replaces the file at path with data in one step: the old file stays whole
// when anything fails. The failure message names the path and the reason.
Status writeFileAtomically(const QString &path, const QByteArray &data);

// Reads a whole file; the failure message names the path and the reason.
Result<QByteArray> readWholeFile(const QString &path);

// Creates folder when it is missing; withParents also every missing folder
// on the way. The failure names the folder and the system's reason.
Status ensureFolder(const QString &folder, bool withParents);

// The question asked before a window replaces a file that it could not read
// when it opened: the user may still want that file repaired by hand.
QString replaceUnreadableFileQuestion(const QString &path);

// A path as the user should see it (native separators).
QString displayPath(const QString &path);

} // namespace lf
