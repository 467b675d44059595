#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Step 4 without windows: payload check, compile, bank1.bin and bank2.bin into
// CONFIG_DIR/bin (or --out DIR).
class CompileCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
