#pragma once

#include "common/CsvFile.h"
#include "common/Result.h"
#include "common/XmlDocument.h"
#include "platform/FileWriting.h"

#include <QString>

#include <optional>

// The tool's XML and CSV documents as files: the bounded reads and atomic
// writes of the file layer around the bytes that the document layers parse
// and produce.

namespace lf {

// Fails with the path, the reason and the line (and column) when the file
// cannot be read or is refused.
Result<XmlDocument> loadXmlDocument(const QString &path);

// Nothing when no file is there, the only case where a reader's defaults
// apply; a file that is there but cannot be read fails like a malformed one.
Result<std::optional<XmlDocument>> loadXmlDocumentIfPresent(const QString &path);

// Replaces the file atomically and synced, as the user's own data; access
// says whether it holds keys (FileAccess::OwnerOnly, see FileWriting.h).
Status saveXmlDocument(const XmlDocument &document, const QString &path, FileAccess access);

// Reads and parses a CSV file (see parseCsv).
Result<CsvTable> loadCsv(const QString &path);

} // namespace lf
