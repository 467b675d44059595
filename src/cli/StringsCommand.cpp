#include "cli/StringsCommand.h"
#include "cli/CommandLine.h"

#include "lang/ULanguage.h"

namespace lf::cli {

int StringsCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    const QCommandLineOption languageFile =
        line.addValueOption(QStringLiteral("language-file"), QStringLiteral("FILE"));
    if (!line.parse(arguments, 0, io))
        return kExitUnusable;

    StringTable table;
    if (!loadStringTable(table, line.value(languageFile), io))
        return kExitUnusable;
    for (int index = 0; index < table.size(); ++index)
        io.out << languageLine(index, table.text(index)) << '\n';
    return kExitOk;
}

} // namespace lf::cli
