#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Step 4 without windows: payload check, compile, bank1.bin and bank2.bin into
// CONFIG_DIR/bin (or --out DIR).
class CompileCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("compile"); }
    QString synopsis() const override { return QStringLiteral("compile CONFIG_DIR [--out DIR]"); }
    QString summary() const override {
        return QStringLiteral("check the uplink rules against the payload size and write bank1.bin "
                              "and bank2.bin into CONFIG_DIR/bin (or DIR)");
    }
    int run(const QStringList &arguments, CliStreams &io) override;
};

} // namespace lf::cli
