#include "cli/CliCommand.h"

#include "common/Paths.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"

#include <QFileInfo>

namespace lf::cli {

void sayUsage(const CliCommand &command, const QString &why, CliStreams &io) {
    if (!why.isEmpty())
        io.err << why << '\n';
    io.err << "usage: linkforger-cli " << command.synopsis() << '\n';
}

bool isConfigurationFolderOrSay(const QString &folder, CliStreams &io) {
    if (QFileInfo(folder).isDir())
        return true;
    io.err << "\"" << displayPath(folder) << "\" is not a configuration folder\n";
    return false;
}

bool loadStringTable(StringTable &table, const QString &languageFile, CliStreams &io) {
    Load_Default_Texts(table);
    if (languageFile.isEmpty())
        return true;
    const Status loaded = Load_Language_File(table, languageFile);
    if (!loaded)
        io.err << loaded.error() << '\n';
    return loaded.ok();
}

QString englishText(int index) {
    StringTable strings;
    Load_Default_Texts(strings);
    return strings[index];
}

} // namespace lf::cli
