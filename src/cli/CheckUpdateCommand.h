#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Asks the version service, as the options window does, whether a newer
// version of the tool exists, and prints the window's answer.
class CheckUpdateCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
