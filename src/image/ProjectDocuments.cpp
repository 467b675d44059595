#include "image/ProjectDocuments.h"

#include "common/AtomicFile.h"
#include "common/TextUtil.h"

namespace lf {

namespace {

Status loadIfPresent(const QString &path, std::optional<XmlDocument> &document) {
    if (path.isEmpty())
        return {};
    const Result<bool> present = fileIsPresent(path);
    if (!present)
        return Status::failure(present.error());
    if (!present.value())
        return {};
    Result<XmlDocument> loaded = XmlDocument::load(path);
    if (!loaded)
        return Status::failure(loaded.error());
    document = std::move(loaded.value());
    return {};
}

} // namespace

bool compilesAsRule(const QDomNode &node, const std::optional<QString> &enable) {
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
    return documents;
}

} // namespace lf
