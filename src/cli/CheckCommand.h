#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Checks a configuration folder (checkConfiguration, the check every compile
// runs first) and prints every fault, one per line, the parameter file's
// first, then the rule file's; then every warning, prefixed "warning: ".
class CheckCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
