#include "cli/StringsCommand.h"
#include "cli/CommandLine.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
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
    io.err << toolMessage(
        ToolMessage::CliTextsMissing,
        {argument(missing), argument(shownTextIndices().size()), displayPath(path)});
    if (sameAsEnglish > 0)
        io.err << toolMessage(ToolMessage::CliSetToEnglish, {argument(sameAsEnglish)});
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
    io.err << toolMessage(ToolMessage::CliNeverShown, {argument(unused), displayPath(path)})
           << '\n';
    return kExitOk;
}

} // namespace

const CommandDeclaration &StringsCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("strings"),
        QStringLiteral("print the string table (patched by FILE) as a language file, or what a "
                       "translation lacks or sets in vain"),
        {},
        {languageFileOption().asAlternative(),
         valueOption(QStringLiteral("missing"), QStringLiteral("FILE"), ValueKind::File,
                     QStringLiteral("print the shown texts that FILE leaves in English; exit 1 "
                                    "when there is one"))
             .asAlternative(),
         valueOption(QStringLiteral("unused"), QStringLiteral("FILE"), ValueKind::File,
                     QStringLiteral("print the entries that FILE sets and the tool never shows"))
             .asAlternative()},
    };
    return declared;
}

int StringsCommand::run(const CommandLine &line, CliStreams &io) {
    const bool missing = line.isSet(QStringLiteral("missing"));
    if (missing || line.isSet(QStringLiteral("unused"))) {
        const QString path =
            line.value(missing ? QStringLiteral("missing") : QStringLiteral("unused"));
        const Result<QMap<int, QString>> entries = readLanguageEntries(path);
        if (!entries)
            return unusable(io, entries.error());
        return missing ? reportMissing(path, entries.value(), io)
                       : reportUnused(path, entries.value(), io);
    }

    StringTable table;
    if (!loadStringTable(table, line.value(QStringLiteral("language-file")), io))
        return kExitUnusable;
    for (int index = 0; index < table.size(); ++index)
        io.out << languageLine(index, table.text(index)) << '\n';
    return kExitOk;
}

} // namespace lf::cli
