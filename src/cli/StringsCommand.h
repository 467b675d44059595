#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Prints the whole string table, one "STR<index> = ¶<text>¶" line per entry:
// a complete template for translators that reads back to the same table.
class StringsCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("strings"); }
    QString synopsis() const override { return QStringLiteral("strings [--language-file FILE]"); }
    QString summary() const override {
        return QStringLiteral("print the string table (patched by FILE) as a language file");
    }
    int run(const QStringList &arguments, CliStreams &io) override;
};

} // namespace lf::cli
