/*
 * Loads a configuration's parameter and rule XML files into one ProjectDocuments and builds the
 * parameter ChildIndex alongside. Each file is read on its own, so a failure of one does not stop
 * reading the other. loadProjectDocuments turns the two per-file statuses into a single failure.
 */
#include "image/ProjectDocuments.h"

#include "common/TextUtil.h"
#include "platform/DocumentFiles.h"

namespace lf {

namespace {

Status loadIfPresent(const QString &path, std::optional<XmlDocument> &document) {
    // An empty path means no file: the result is success with the document left empty.
    if (path.isEmpty())
        return {};
    Result<std::optional<XmlDocument>> loaded = loadXmlDocumentIfPresent(path);
    if (!loaded)
        return Status::failure(loaded.error());
    // A file that does not exist comes back as an empty optional and still counts as success.
    document = std::move(loaded.value());
    return {};
}

} // namespace

bool compilesAsRule(const xml::Node &node, const std::optional<QString> &enable) {
    return node.isElement() && (!enable || isYesFlag(*enable));
}

// Makes the same decision on raw UTF-8 bytes, so the payload check need not build a QString for
// each row.
bool compilesAsRule(const xml::Node &node, std::optional<std::string_view> enable) {
    return node.isElement() && (!enable || isYesFlagUtf8(*enable));
}

ProjectDocuments projectDocumentsOf(const QString &parameterFilePath, const QString &ruleFilePath,
                                    std::optional<XmlDocument> parameters,
                                    std::optional<XmlDocument> rules) {
    ProjectDocuments documents;
    documents.parameterFilePath = parameterFilePath;
    documents.ruleFilePath = ruleFilePath;
    documents.parameters = std::move(parameters);
    documents.rules = std::move(rules);
    // The index is built after the move, from the document that the returned struct holds.
    if (documents.parameters)
        documents.parameterValues = xml::ChildIndex(documents.parameters->root());
    return documents;
}

ProjectDocuments readProjectDocuments(const QString &parameterFilePath,
                                      const QString &ruleFilePath) {
    std::optional<XmlDocument> parameters;
    const Status parametersRead = loadIfPresent(parameterFilePath, parameters);
    std::optional<XmlDocument> rules;
    // The rule file is read even when the parameter file failed, so both faults are recorded.
    const Status rulesRead = loadIfPresent(ruleFilePath, rules);
    ProjectDocuments documents = projectDocumentsOf(parameterFilePath, ruleFilePath,
                                                    std::move(parameters), std::move(rules));
    documents.parametersRead = parametersRead;
    documents.rulesRead = rulesRead;
    return documents;
}

Result<ProjectDocuments> loadProjectDocuments(const QString &parameterFilePath,
                                              const QString &ruleFilePath) {
    ProjectDocuments documents = readProjectDocuments(parameterFilePath, ruleFilePath);
    if (const Status &read = documents.bothRead(); !read)
        return Result<ProjectDocuments>::failure(read.error());
    return documents;
}

} // namespace lf
