#pragma once

#include "common/Result.h"

#include <QString>

namespace lf {

// A path as the user should see it (native separators).
QString displayPath(const QString &path);

// Creates folder when it is missing; withParents also every missing folder
// on the way. The failure names the folder and the system's reason.
Status ensureFolder(const QString &folder, bool withParents);

} // namespace lf
