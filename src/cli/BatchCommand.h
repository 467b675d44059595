#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// One configuration per row of a CSV file, from a template configuration:
// created, checked and compiled, and with --update each device updated.
class BatchCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
