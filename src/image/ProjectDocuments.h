#pragma once

#include "common/Result.h"
#include "common/XmlDocument.h"

#include <QString>

#include <optional>
#include <string_view>

namespace lf {

// The two project files of a configuration, each loaded once, for everything
// one run does with them (the payload check and the compile of an update
// step, the checkers of `check`): all see the same content even if a file
// changes meanwhile.
struct ProjectDocuments {
    QString parameterFilePath;
    QString ruleFilePath;
    // Empty when the file does not exist (every reader then uses its defaults)
    // or cannot be used.
    std::optional<XmlDocument> parameters;
    std::optional<XmlDocument> rules;
    // The children of the parameter file's root by name, collected once for
    // the compiler, the payload check and the rule check; empty without a
    // parameter file. Built with the documents (projectDocumentsOf), never
    // set on its own.
    xml::ChildIndex parameterValues;
    // Why a file that exists cannot be used: its path, the reason and the
    // line (unreadable, not well-formed XML).
    Status parametersRead;
    Status rulesRead;

    // Whether both files can be used; else the parameter file's fault first.
    const Status &bothRead() const { return parametersRead ? rulesRead : parametersRead; }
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
// The same with Enable's bytes (xml::attributeBytes).
bool compilesAsRule(const xml::Node &node, std::optional<std::string_view> enable);

// Reads the files that exist (an empty path is no file), each on its own: a
// file that cannot be used leaves its fault in parametersRead or rulesRead,
// so that a caller may still use the other one.
ProjectDocuments readProjectDocuments(const QString &parameterFilePath,
                                      const QString &ruleFilePath);

// The same for a caller that needs both: the first fault fails it, the
// parameter file's before the rule file's.
Result<ProjectDocuments> loadProjectDocuments(const QString &parameterFilePath,
                                              const QString &ruleFilePath);

} // namespace lf
