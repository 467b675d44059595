#include "cli/CliCommand.h"

#include "lang/StringTable.h"
#include "lang/ULanguage.h"

namespace lf::cli {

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
