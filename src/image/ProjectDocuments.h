#pragma once

#include "common/Result.h"
#include "common/XmlDocument.h"

#include <QString>

#include <optional>

namespace lf {

// The two project files of a configuration, each loaded once, for the payload
// check and the compile of the same update step: both see the same content
// even if a file changes meanwhile.
struct ProjectDocuments {
    QString parameterFilePath;
    QString ruleFilePath;
    // Empty when the file does not exist (every reader then uses its defaults).
    std::optional<XmlDocument> parameters;
    std::optional<XmlDocument> rules;
    // The children of the parameter file's root by name, collected once for
    // the compiler and the payload check; empty without a parameter file.
    // Built with the documents (projectDocumentsOf), never set on its own.
    xml::ChildIndex parameterValues;
};

// The documents of a configuration with their index.
ProjectDocuments projectDocumentsOf(const QString &parameterFilePath, const QString &ruleFilePath,
                                    std::optional<XmlDocument> parameters,
                                    std::optional<XmlDocument> rules);

// Whether a node of a rule list compiles into the device's table: an element
// whose Enable attribute is missing or set (isYesFlag). Comments and stray
// text in a hand-edited list are no rules. The payload check uses the same
// rule, so every rule the device receives has been checked.
bool compilesAsRule(const xml::Node &node, const std::optional<QString> &enable);

// Loads the files that exist. A file that exists but cannot be read or is not
// well-formed XML fails with its path, the reason and the line.
Result<ProjectDocuments> loadProjectDocuments(const QString &parameterFilePath,
                                              const QString &ruleFilePath);

} // namespace lf
