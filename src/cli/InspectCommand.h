#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Decodes a bank file into its named fields: what a device will receive.
class InspectCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
