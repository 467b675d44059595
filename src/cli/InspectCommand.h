#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Decodes a bank file into its named fields: what a device will receive.
class InspectCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("inspect"); }
    QString synopsis() const override { return QStringLiteral("inspect FILE [--json]"); }
    QString summary() const override {
        return QStringLiteral(
            "decode bank1.bin or bank2.bin (told apart by size) into named fields; "
            "1 when the checksum does not match or the size is wrong");
    }
    int run(const QStringList &arguments, CliStreams &io) override;
};

} // namespace lf::cli
