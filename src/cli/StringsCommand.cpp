#include "cli/StringsCommand.h"
#include "cli/CommandLine.h"

#include "common/Paths.h"
#include "lang/LanguageFile.h"
#include "lang/ShownTexts.h"

namespace lf::cli {

namespace {

// The shown entries that the file leaves at the built-in text, as lines to
// paste into it. An entry that the file sets is translated, even when its
// text is the English one ("OK" stays "OK" in many languages).
int reportMissing(const QString &path, const QMap<int, QString> &entries, CliStreams &io) {
    StringTable english;
    Load_Default_Texts(english);
    int missing = 0;
    int sameAsEnglish = 0;
    for (int index : shownTextIndices()) {
        const auto entry = entries.constFind(index);
        if (entry == entries.cend()) {
            io.out << languageLine(index, english[index]) << '\n';
            ++missing;
        } else if (entry.value() == english[index]) {
            ++sameAsEnglish;
        }
    }
    io.out.flush();
    io.err << missing << " of " << shownTextIndices().size() << " shown texts missing in "
           << displayPath(path);
    if (sameAsEnglish > 0)
        io.err << "; " << sameAsEnglish << " set to the English text, counted as translated";
    io.err << '\n';
    return missing > 0 ? kExitFaults : kExitOk;
}

// The entries that the file sets and the tool never shows. An entry that
// keeps its built-in text (the blanks of a template made by "strings")
// changes nothing and is left out.
int reportUnused(const QString &path, const QMap<int, QString> &entries, CliStreams &io) {
    StringTable builtIn;
    Load_Default_Texts(builtIn);
    int unused = 0;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        if (isShownText(entry.key()) || entry.value() == builtIn[entry.key()])
            continue;
        io.out << languageLine(entry.key(), entry.value()) << '\n';
        ++unused;
    }
    io.out.flush();
    io.err << unused << " entries of " << displayPath(path) << " are never shown\n";
    return kExitOk;
}

} // namespace

int StringsCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    const QCommandLineOption languageFile =
        line.addValueOption(QStringLiteral("language-file"), QStringLiteral("FILE"));
    const QCommandLineOption missing =
        line.addValueOption(QStringLiteral("missing"), QStringLiteral("FILE"));
    const QCommandLineOption unused =
        line.addValueOption(QStringLiteral("unused"), QStringLiteral("FILE"));
    if (!line.parse(arguments, 0, io))
        return kExitUnusable;
    const int given =
        int(line.isSet(languageFile)) + int(line.isSet(missing)) + int(line.isSet(unused));
    if (given > 1) {
        sayUsage(*this,
                 QStringLiteral("strings takes one of --language-file, --missing and --unused"),
                 io);
        return kExitUnusable;
    }

    if (line.isSet(missing) || line.isSet(unused)) {
        const QString path = line.value(line.isSet(missing) ? missing : unused);
        const Result<QMap<int, QString>> entries = readLanguageEntries(path);
        if (!entries) {
            io.err << entries.error() << '\n';
            return kExitUnusable;
        }
        return line.isSet(missing) ? reportMissing(path, entries.value(), io)
                                   : reportUnused(path, entries.value(), io);
    }

    StringTable table;
    if (!loadStringTable(table, line.value(languageFile), io))
        return kExitUnusable;
    for (int index = 0; index < table.size(); ++index)
        io.out << languageLine(index, table.text(index)) << '\n';
    return kExitOk;
}

} // namespace lf::cli
