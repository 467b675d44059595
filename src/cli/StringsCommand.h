#pragma once

#include "cli/CliCommand.h"

namespace lf::cli {

// Prints the whole string table, one "STR<index> = ¶<text>¶" line per entry:
// a complete template for translators that reads back to the same table.
// --missing FILE prints, in the same form, the English text of every entry
// that the tool shows and FILE does not set (exit 1 when there is one);
// --unused FILE the entries that FILE sets and the tool never shows.
class StringsCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
