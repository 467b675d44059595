#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace lf {

// The largest project, settings or language file the tool reads: far beyond
// any real one (the largest configuration is some 100 KB), small enough that
// a wrong file is refused before it fills the memory.
inline constexpr qint64 kReadLimit = 16 * 1024 * 1024;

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

// The longest name of one file or folder that the file systems take, in
// bytes of its encoded form.
inline constexpr qint64 kLongestName = 255;

// "name too long (N bytes, the limit is 255)" for the first part of path
// longer than kLongestName; empty when there is none. Asked before a path
// goes to the system or to Qt, which warns on standard error about some.
QString nameTooLongReason(const QString &path);

// Why path cannot be looked at, worded for a message: a name too long, the
// folder on its way that may not be searched, a file on its way that is no
// folder, or the system's reason. Empty when it can be looked at, whether or
// not something is there: then "no such file" is the answer.
QString pathRefusal(const QString &path);

} // namespace lf
