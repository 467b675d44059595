#include "cli/CliCommand.h"

#include "lang/ULanguage.h"

namespace lf::cli {

bool takeOptionValue(QStringList &arguments, const QString &option, QString &value,
                     CliStreams &io) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == option) {
            if (i + 1 >= arguments.size()) {
                io.err << option << " needs a value\n";
                return false;
            }
            value = arguments.at(i + 1);
            arguments.remove(i, 2);
            return true;
        }
        if (argument.startsWith(option + u'=')) {
            value = argument.mid(option.size() + 1);
            arguments.remove(i);
            return true;
        }
    }
    return true;
}

bool expectPositionals(const QStringList &arguments, int count, const CliCommand &command,
                       CliStreams &io) {
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--"))) {
            io.err << "unknown option " << argument << "\nusage: linkforger-cli "
                   << command.synopsis() << '\n';
            return false;
        }
    }
    if (arguments.size() != count) {
        io.err << "usage: linkforger-cli " << command.synopsis() << '\n';
        return false;
    }
    return true;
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

} // namespace lf::cli
