#include "cli/StringsCommand.h"

#include "lang/ULanguage.h"

namespace lf::cli {

int StringsCommand::run(const QStringList &arguments, CliStreams &io) {
    QStringList rest = arguments;
    QString languageFile;
    if (!takeOptionValue(rest, QStringLiteral("--language-file"), languageFile, io) ||
        !expectPositionals(rest, 0, *this, io))
        return kExitUnusable;

    StringTable table;
    if (!loadStringTable(table, languageFile, io))
        return kExitUnusable;
    for (int index = 0; index < table.size(); ++index)
        io.out << languageLine(index, table.text(index)) << '\n';
    return kExitOk;
}

} // namespace lf::cli
