/*
 * Wraps whole-file reads and atomic writes around XML and CSV parsing, passing each read or
 * presence-check failure through unchanged as the caller's result.
 */
#include "platform/DocumentFiles.h"

#include "platform/FileReading.h"
#include "platform/FileWriting.h"

#include <utility>

namespace lf {

Result<XmlDocument> loadXmlDocument(const QString &path) {
    Result<QByteArray> data = readWholeFile(path);
    if (!data)
        return Result<XmlDocument>::failure(data.error());
    // The path goes to the parser along with the bytes, so its errors can name the file.
    return XmlDocument::parse(data.value(), path);
}

Result<std::optional<XmlDocument>> loadXmlDocumentIfPresent(const QString &path) {
    using Loaded = Result<std::optional<XmlDocument>>;
    // A failed presence check fails the load rather than falling back to defaults.
    const Result<bool> present = fileIsPresent(path);
    if (!present)
        return Loaded::failure(present.error());
    if (!present.value())
        return std::optional<XmlDocument>();
    Result<XmlDocument> document = loadXmlDocument(path);
    if (!document)
        return Loaded::failure(document.error());
    // Moves the parsed document out of the local result into the optional.
    return std::optional<XmlDocument>(std::move(document.value()));
}

Status saveXmlDocument(const XmlDocument &document, const QString &path, FileAccess access) {
    return writeFileAtomically(path, document.toBytes(), Durability::Synced, access);
}

Result<CsvTable> loadCsv(const QString &path) {
    const Result<QByteArray> data = readWholeFile(path);
    if (!data)
        return Result<CsvTable>::failure(data.error());
    return parseCsv(data.value(), path);
}

} // namespace lf
