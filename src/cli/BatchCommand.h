#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// One configuration per row of a CSV file, from a template configuration:
// created, checked and compiled, and with --update each device updated.
class BatchCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("batch"); }
    QString synopsis() const override {
        return QStringLiteral("batch TEMPLATE_DIR DEVICES.csv --out PROJECTS_DIR [--keys-out FILE] "
                              "[--update [--keep-going] [--option 0|1|2] [--read-back yes|no] "
                              "[--home DIR]] [--language-file FILE]");
    }
    QString summary() const override {
        return QStringLiteral("create, check and compile one configuration per CSV row from the "
                              "template's project files, and with --update update each device; "
                              "one line per row");
    }
    int run(const QStringList &arguments, CliStreams &io) override;
};

} // namespace lf::cli
