#pragma once

#include "cli/CliCommand.h"
#include "common/Result.h"
#include "image/ProjectDocuments.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace lf {
class StringTable;
}

namespace lf::cli {

// What `check` found in one project file. Faults refuse the save and make
// the exit code; warnings are told, since they may be intended.
struct CheckFindings {
    QStringList faults;
    QStringList warnings;
};

// One project file of a configuration that `check` inspects.
class ConfigurationChecker {
public:
    virtual ~ConfigurationChecker() = default;
    // The findings, in the order the configurator reports them; a failure
    // when a file cannot be used at all (unreadable, malformed XML). Both
    // files are read once, for all checkers.
    virtual Result<CheckFindings> check(const ProjectDocuments &files,
                                        const StringTable &strings) const = 0;
};

// ParGen.xml, read as the parameter window reads it (missing file: defaults),
// checked with the window's validation rules; identifiers and keys that the
// device would receive padded or zeroed are warnings.
class ParameterFileChecker : public ConfigurationChecker {
public:
    Result<CheckFindings> check(const ProjectDocuments &files,
                                const StringTable &strings) const override;
};

// Checks a configuration folder and prints every fault, one per line, the
// parameter file's first, then those of the checkers that follow; then every
// warning, prefixed "warning: ".
class CheckCommand : public CliCommand {
public:
    CheckCommand();
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;

private:
    std::vector<std::unique_ptr<ConfigurationChecker>> m_checkers;
};

} // namespace lf::cli
