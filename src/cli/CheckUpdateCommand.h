#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Asks the version service, as the options window does, whether a newer
// version of the tool exists, and prints the window's answer.
class CheckUpdateCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("check-update"); }
    QString synopsis() const override { return QStringLiteral("check-update"); }
    QString summary() const override {
        return QStringLiteral("ask the version service whether a newer version exists; exit 0 "
                              "whatever the answer, no answer within 10 s meaning no update");
    }
    int run(const QStringList &arguments, CliStreams &io) override;
};

} // namespace lf::cli
