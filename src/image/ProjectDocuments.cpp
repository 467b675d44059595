#include "image/ProjectDocuments.h"

#include "common/AtomicFile.h"
#include "common/TextUtil.h"

namespace lf {

namespace {

Status loadIfPresent(const QString &path, std::optional<XmlDocument> &document) {
    if (path.isEmpty())
        return {};
    Result<std::optional<XmlDocument>> loaded = XmlDocument::loadIfPresent(path);
    if (!loaded)
        return Status::failure(loaded.error());
    document = std::move(loaded.value());
    return {};
}

} // namespace

bool compilesAsRule(const xml::Node &node, const std::optional<QString> &enable) {
    return node.isElement() && (!enable || isYesFlag(*enable));
}

Result<ProjectDocuments> loadProjectDocuments(const QString &parameterFilePath,
                                              const QString &ruleFilePath) {
    ProjectDocuments documents;
    documents.parameterFilePath = parameterFilePath;
    documents.ruleFilePath = ruleFilePath;
    // The parameter file first: its error is the one reported when both are broken.
    if (Status s = loadIfPresent(parameterFilePath, documents.parameters); !s)
        return Result<ProjectDocuments>::failure(s.error());
    if (Status s = loadIfPresent(ruleFilePath, documents.rules); !s)
        return Result<ProjectDocuments>::failure(s.error());
    if (documents.parameters)
        documents.parameterValues = xml::ChildIndex(documents.parameters->root());
    return documents;
}

} // namespace lf
