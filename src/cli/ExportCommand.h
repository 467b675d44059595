#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// `export PROJECTS_DIR --format FORMAT`: the configurations of a projects
// folder as one import file for a network server (export/DeviceExport), to
// FILE (0600, it holds keys) or to standard output; refused configurations
// named with their reasons and nothing written.
class ExportCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
