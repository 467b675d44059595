#include "image/ProjectDocuments.h"

#include "common/TextUtil.h"
#include "platform/DocumentFiles.h"

namespace lf {

namespace {

Status loadIfPresent(const QString &path, std::optional<XmlDocument> &document) {
    if (path.isEmpty())
        return {};
    Result<std::optional<XmlDocument>> loaded = loadXmlDocumentIfPresent(path);
    if (!loaded)
        return Status::failure(loaded.error());
    document = std::move(loaded.value());
    return {};
}

} // namespace

bool compilesAsRule(const xml::Node &node, const std::optional<QString> &enable) {
    return node.isElement() && (!enable || isYesFlag(*enable));
}

ProjectDocuments projectDocumentsOf(const QString &parameterFilePath, const QString &ruleFilePath,
                                    std::optional<XmlDocument> parameters,
                                    std::optional<XmlDocument> rules) {
    ProjectDocuments documents;
    documents.parameterFilePath = parameterFilePath;
    documents.ruleFilePath = ruleFilePath;
    documents.parameters = std::move(parameters);
    documents.rules = std::move(rules);
    if (documents.parameters)
        documents.parameterValues = xml::ChildIndex(documents.parameters->root());
    return documents;
}

Result<ProjectDocuments> loadProjectDocuments(const QString &parameterFilePath,
                                              const QString &ruleFilePath) {
    // The parameter file first: its error is the one reported when both are broken.
    std::optional<XmlDocument> parameters;
    if (Status s = loadIfPresent(parameterFilePath, parameters); !s)
        return Result<ProjectDocuments>::failure(s.error());
    std::optional<XmlDocument> rules;
    if (Status s = loadIfPresent(ruleFilePath, rules); !s)
        return Result<ProjectDocuments>::failure(s.error());
    return projectDocumentsOf(parameterFilePath, ruleFilePath, std::move(parameters),
                              std::move(rules));
}

} // namespace lf
