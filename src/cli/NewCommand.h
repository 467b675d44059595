#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// A new, empty configuration folder (with its bin folder) under PROJECTS_DIR,
// refused for the same reasons as in the configurator's dialog.
class NewCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
