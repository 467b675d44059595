#include "cli/StringsCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/LanguageFile.h"
#include "lang/ShownTexts.h"

namespace lf::cli {

namespace {

// One entry of the document: a string-table entry by its index or a message
// by its key, the other null.
QJsonObject textEntry(int index, const QString &text) {
    return QJsonObject{{QLatin1String("index"), index},
                       {QLatin1String("key"), QJsonValue()},
                       {QLatin1String("text"), text}};
}

QJsonObject messageEntry(const QString &key, const QString &text) {
    return QJsonObject{{QLatin1String("index"), QJsonValue()},
                       {QLatin1String("key"), key},
                       {QLatin1String("text"), text}};
}

void setEntries(CliStreams &io, const QString &mode, const QString &path,
                const QJsonArray &entries) {
    if (!io.json)
        return;
    io.json->set(QStringLiteral("mode"), mode);
    io.json->set(QStringLiteral("file"), pathOrNull(displayPath(path)));
    io.json->set(QStringLiteral("entries"), entries);
}

// The shown entries and the tool's messages that the file leaves at the
// built-in text, as lines to paste into it. An entry that the file sets is
// translated, even when its text is the English one ("OK" stays "OK" in many
// languages).
int reportMissing(const QString &path, const LanguageFileTexts &file, CliStreams &io) {
    StringTable english;
    Load_Default_Texts(english);
    int missing = 0;
    int sameAsEnglish = 0;
    QJsonArray entries;
    for (int index : shownTextIndices()) {
        const auto entry = file.entries.constFind(index);
        if (entry == file.entries.cend()) {
            io.out << languageLine(index, english[index]) << '\n';
            entries.append(textEntry(index, english[index]));
            ++missing;
        } else if (entry.value() == english[index]) {
            ++sameAsEnglish;
        }
    }
    for (int id = 0; id < kToolMessagesCount; ++id) {
        const QString key = toolMessageKey(ToolMessage(id));
        const QString text = englishToolMessage(ToolMessage(id));
        const auto message = file.messages.constFind(key);
        if (message == file.messages.cend()) {
            io.out << messageLine(key, text) << '\n';
            entries.append(messageEntry(key, text));
            ++missing;
        } else if (message.value() == text) {
            ++sameAsEnglish;
        }
    }
    io.out.flush();
    const QString missingSummary =
        toolMessage(ToolMessage::CliTextsMissing,
                    {argument(missing), argument(shownTextIndices().size() + kToolMessagesCount),
                     displayPath(path)});
    setEntries(io, QStringLiteral("missing"), path, entries);
    if (missing > 0)
        recordError(io, missingSummary, displayPath(path));
    QString summary = missingSummary;
    if (sameAsEnglish > 0)
        summary += toolMessage(ToolMessage::CliSetToEnglish, {argument(sameAsEnglish)});
    tell(io, summary);
    return missing > 0 ? kExitFaults : kExitOk;
}

// The entries that the file sets and the tool never shows, and the messages
// of keys that name none (misspelt, or of a message the tool no longer has).
// An entry that keeps its built-in text (the blanks of a template made by
// "strings") changes nothing and is left out.
int reportUnused(const QString &path, const LanguageFileTexts &file, CliStreams &io) {
    StringTable builtIn;
    Load_Default_Texts(builtIn);
    int unused = 0;
    QJsonArray entries;
    for (auto entry = file.entries.cbegin(); entry != file.entries.cend(); ++entry) {
        if (isShownText(entry.key()) || entry.value() == builtIn[entry.key()])
            continue;
        io.out << languageLine(entry.key(), entry.value()) << '\n';
        entries.append(textEntry(entry.key(), entry.value()));
        ++unused;
    }
    for (auto message = file.messages.cbegin(); message != file.messages.cend(); ++message) {
        if (toolMessageByKey(message.key()))
            continue;
        io.out << messageLine(message.key(), message.value()) << '\n';
        entries.append(messageEntry(message.key(), message.value()));
        ++unused;
    }
    io.out.flush();
    setEntries(io, QStringLiteral("unused"), path, entries);
    tell(io, toolMessage(ToolMessage::CliNeverShown, {argument(unused), displayPath(path)}));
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
             .asAlternative(),
         jsonOption()},
    };
    return declared;
}

int StringsCommand::run(const CommandLine &line, CliStreams &io) {
    const bool missing = line.isSet(QStringLiteral("missing"));
    if (missing || line.isSet(QStringLiteral("unused"))) {
        const QString path =
            line.value(missing ? QStringLiteral("missing") : QStringLiteral("unused"));
        setEntries(io, missing ? QStringLiteral("missing") : QStringLiteral("unused"), path, {});
        const Result<LanguageFileTexts> file = readLanguageFile(path);
        if (!file)
            return unusable(io, file.error());
        return missing ? reportMissing(path, file.value(), io)
                       : reportUnused(path, file.value(), io);
    }

    const QString languageFile = line.value(QStringLiteral("language-file"));
    setEntries(io, QStringLiteral("table"), languageFile, {});
    StringTable table;
    if (!loadStringTable(table, languageFile, io))
        return kExitUnusable;
    QJsonArray entries;
    for (int index = 0; index < table.size(); ++index) {
        io.out << languageLine(index, table.text(index)) << '\n';
        if (io.json)
            entries.append(textEntry(index, table.text(index)));
    }
    // Then the tool's own messages, each by its key, in the file's language
    // where it has one.
    for (int id = 0; id < kToolMessagesCount; ++id) {
        const std::size_t at = std::size_t(id);
        const QString translated = at < table.messages().size() ? table.messages()[at] : QString();
        const QString text =
            translated.isEmpty() ? englishToolMessage(ToolMessage(id)) : translated;
        io.out << messageLine(toolMessageKey(ToolMessage(id)), text) << '\n';
        if (io.json)
            entries.append(messageEntry(toolMessageKey(ToolMessage(id)), text));
    }
    setEntries(io, QStringLiteral("table"), languageFile, entries);
    return kExitOk;
}

} // namespace lf::cli
