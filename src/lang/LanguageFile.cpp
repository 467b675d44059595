/*
 * Reads language files that replace texts of a string table, and chooses which file to load.
 * Select_Language fills the table with the built-in English texts, finds the file in the language
 * folders, and applies it. Applying decodes the bytes by their byte-order mark or by guessing,
 * splits them into lines, and reads each line as an STR entry, a MSG. message or a LOCALE line.
 * Then it hands the table's messages to the tool messages. languageLine and messageLine write
 * entries in the same form that the parser reads back.
 */
#include "lang/LanguageFile.h"

#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "lang/BuiltinTexts.h"
#include "platform/FileReading.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace lf {

namespace {

// Wraps an entry's text so that its leading and trailing blanks survive trimming: "STR5 = ¶ a ¶"
// reads as " a ".
constexpr char16_t kPilcrow = u'\u00B6';
// Starts a comment on an entry line. It is searched before the pilcrows are unwrapped, so it ends
// the text even between pilcrows.
const QString kCommentMark = QStringLiteral("/#/");

// Written by hand on purpose: Qt decodes Windows-1252 only when it is built
// with ICU, which Debian's Qt may lack. Windows-1252 differs from Latin-1 only
// in 0x80..0x9F; its five unassigned codes pass through as the C1 controls.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up keep their value as the code point, as in Latin-1. Only
// 0x80..0x9F go through the table, at index b - 0x80, so 0x85 reads entry 5.
QString decodeCp1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b)));
    }
    return text;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding);
    return decoder(bytes);
}

// A language is a file name in the LANGUAGE folder, never a path elsewhere.
bool isPlainFileName(const QString &name) {
    // Rejects the empty name, any name with a separator, and "." and "..". This keeps language +
    // ".lng" inside the folder it is joined to.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString languageFilePath(const QString &languageFolder, const QString &language) {
    return QDir(languageFolder).filePath(language + QStringLiteral(".lng"));
}

} // namespace

void Load_Default_Texts(StringTable &table) {
    // Every index starts as the one-blank text, and only the declared indices are then
    // overwritten. Each declared index must be below StringTable::kSize.
    QStringList texts(StringTable::kSize, QString::fromUtf8(kUnusedText));
    for (const IndexedText &entry : builtinTexts())
        texts[entry.index] = QString::fromUtf8(entry.text);
    table.reset(std::move(texts));
    table.setLocale(QStringLiteral("en"));
}

// A name found in several folders is listed once. The comparison is case-sensitive, so "A.lng" and
// "a.lng" are both kept. Hidden and system files count too.
QStringList languageFileNames(const QStringList &languageFolders) {
    QStringList names;
    for (const QString &languageFolder : languageFolders) {
        const QFileInfoList entries = QDir(languageFolder)
                                          .entryInfoList({QStringLiteral("*.lng")},
                                                         QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (entry.isFile() && !names.contains(entry.fileName()))
                names << entry.fileName();
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString flagPicturePath(const QStringList &languageFolders, const QString &language) {
    // Candidates are tried in order, and each one through all folders. So a language's own .bmp in
    // a later folder beats DefaultFlag.bmp in the first folder, and .bmp beats .png. The result is
    // empty when nothing exists.
    for (const QString &candidate :
         {language + QStringLiteral(".bmp"), language + QStringLiteral(".png"),
          QStringLiteral("DefaultFlag.bmp"), QStringLiteral("DefaultFlag.png")}) {
        for (const QString &languageFolder : languageFolders) {
            const QString path = QDir(languageFolder).filePath(candidate);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return QString();
}

QString findLanguageFile(const QStringList &languageFolders, const QString &language) {
    // The first folder holding the file wins.
    if (!isPlainFileName(language))
        return QString();
    for (const QString &languageFolder : languageFolders) {
        const QString path = languageFilePath(languageFolder, language);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString decodeLanguageText(const QByteArray &bytes) {
    // A byte-order mark picks the encoding and is stripped: 3 bytes for UTF-8, 2 for UTF-16.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
#ifdef Q_OS_WIN
    // Without a mark, Windows uses the system code page.
    return decodeWith(QStringConverter::System, bytes);
#else
    QStringDecoder utf8(QStringConverter::Utf8);
    // Elsewhere, text is UTF-8 when it decodes without error. Otherwise every byte is read again
    // as Windows-1252, which never fails.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes);
#endif
}

namespace {

// The text after a line's "=": trimmed, without a comment, unwrapped from
// its pilcrows; nothing when it is empty.
std::optional<QString> entryText(const QString &afterEquals) {
    // Example: "  ¶ Hi ¶ /#/ note" trims and loses its comment to "¶ Hi ¶". The first pilcrow is
    // dropped, and the text ends at the next one, giving " Hi ". A blank value or a bare comment
    // yields nothing, but "¶¶" yields an empty text, so a file can blank an entry.
    QString text = trimControl(afterEquals);
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype comment = text.indexOf(kCommentMark);
    if (comment >= 0) {
        text = trimControl(text.left(comment));
        if (text.isEmpty())
            return std::nullopt;
    }
    if (text.startsWith(QChar(kPilcrow)))
        text.remove(0, 1);
    const qsizetype pilcrow = text.indexOf(QChar(kPilcrow));
    if (pilcrow >= 0)
        text.truncate(pilcrow);
    return text;
}

const QString kMessagePrefix = QStringLiteral("MSG.");
const QString kLocalePrefix = QStringLiteral("LOCALE");

QString unescapeMessage(const QString &text) {
    QString result;
    result.reserve(text.size());
    // Only "\n" and "\\" are escapes. Any other backslash is kept as it stands, so "a\tb" stays
    // unchanged and "C:\\x" becomes "C:\x".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\\' && i + 1 < text.size() &&
            (text.at(i + 1) == u'n' || text.at(i + 1) == u'\\')) {
            result += text.at(i + 1) == u'n' ? u'\n' : u'\\';
            ++i;
        } else {
            result += text.at(i);
        }
    }
    return result;
}

QString escapeMessage(const QString &text) {
    QString result = text;
    // Backslashes must be doubled before newlines become "\n". In the other order, the backslash
    // of each "\n" would be doubled too, and it would read back as "\" followed by "n".
    result.replace(u'\\', QLatin1String("\\\\"));
    result.replace(u'\n', QLatin1String("\\n"));
    return result;
}

// The locale of a LOCALE line ("LOCALE = de"), or nothing.
std::optional<QString> parseLocaleLine(const QString &line) {
    const QString trimmed = trimControl(line);
    if (!trimmed.startsWith(kLocalePrefix))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(u'=');
    // 6 is the length of "LOCALE". Only blanks may stand between it and "=", so "LOCALES = x" is
    // not a LOCALE line. An empty value yields nothing.
    if (equals < 0 || !trimControl(trimmed.mid(6, equals - 6)).isEmpty())
        return std::nullopt;
    return entryText(trimmed.mid(equals + 1));
}

} // namespace

std::optional<LanguageEntry> parseLanguageLine(const QString &line, int bound) {
    const QString trimmed = trimControl(line);
    // The prefix is case-sensitive, so "str5 = x" is ignored.
    if (!trimmed.startsWith(QLatin1String("STR")))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    // The index is everything between "STR" and the first "=", so "STR12=x"
    // sets entry 12 just as "STR12 = x" does.
    const std::optional<int> index = parseDecimal(trimControl(trimmed.mid(3, equals - 3)));
    // An index that does not parse, is negative, or is not below bound drops the whole line.
    if (!index || *index < 0 || *index >= bound)
        return std::nullopt;
    const std::optional<QString> text = entryText(trimmed.mid(equals + 1));
    if (!text)
        return std::nullopt;
    return LanguageEntry{*index, *text};
}

std::optional<MessageEntry> parseMessageLine(const QString &line) {
    const QString trimmed = trimControl(line);
    if (!trimmed.startsWith(kMessagePrefix))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString key =
        trimControl(trimmed.mid(kMessagePrefix.size(), equals - kMessagePrefix.size()));
    // The key is not checked here. Unknown keys are dropped only when the file is applied to a
    // table.
    if (key.isEmpty())
        return std::nullopt;
    const std::optional<QString> text = entryText(trimmed.mid(equals + 1));
    if (!text)
        return std::nullopt;
    return MessageEntry{key, unescapeMessage(*text)};
}

QString languageLine(int index, const QString &text) {
    // %1 takes the index, and the second arg fills %2 with the pilcrow and %3 with the text. STR12
    // with " a" becomes "STR12 = ¶ a¶", which reads back as " a".
    return QStringLiteral("STR%1 = %2%3%2").arg(index).arg(QChar(kPilcrow), text);
}

QString messageLine(const QString &key, const QString &text) {
    // The message is escaped, so a multi-line text stays on one line and unescapeMessage restores
    // it.
    return QStringLiteral("MSG.%1 = %2%3%2").arg(key, QChar(kPilcrow), escapeMessage(text));
}

LanguageFileTexts parseLanguageFile(const QByteArray &bytes, int bound) {
    const QString text = decodeLanguageText(bytes);
    LanguageFileTexts found;
    qsizetype start = 0;
    // The "<=" makes the last line count even without a line break. An empty text gives one empty
    // line, which matches nothing.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QString line = text.mid(start, end - start);
        // A line is tried as STR, then MSG., then LOCALE. A later line for the same index or key
        // replaces an earlier one, and the last LOCALE line wins.
        if (const auto entry = parseLanguageLine(line, bound))
            found.entries.insert(entry->index, entry->text);
        else if (const auto message = parseMessageLine(line))
            found.messages.insert(message->key, message->text);
        else if (const auto locale = parseLocaleLine(line))
            found.locale = *locale;
        // A "\r\n" pair is one line break. A lone "\r" or "\n" also ends a line.
        if (end + 1 < text.size() && text.at(end) == u'\r' && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return found;
}

Result<LanguageFileTexts> readLanguageFile(const QString &path, int bound) {
    // Only reading the file can fail. Parsing always succeeds and skips lines it cannot read.
    const Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return Result<LanguageFileTexts>::failure(bytes.error());
    return parseLanguageFile(bytes.value(), bound);
}

Result<QMap<int, QString>> readLanguageEntries(const QString &path, int bound) {
    const Result<LanguageFileTexts> read = readLanguageFile(path, bound);
    if (!read)
        return Result<QMap<int, QString>>::failure(read.error());
    return read.value().entries;
}

void applyLanguageFile(StringTable &table, const QByteArray &bytes) {
    const LanguageFileTexts found = parseLanguageFile(bytes, table.bound());
    // Entries replace only the indices the file names. All other texts stay as the table held
    // them.
    for (auto entry = found.entries.cbegin(); entry != found.entries.cend(); ++entry)
        table.replace(entry.key(), entry.value());
    for (auto message = found.messages.cbegin(); message != found.messages.cend(); ++message) {
        // Messages whose key names no tool message are ignored.
        if (const std::optional<ToolMessage> id = toolMessageByKey(message.key()))
            table.replaceMessage(int(*id), message.value());
    }
    // The locale changes only when the file has a LOCALE line. Select_Language relies on this to
    // tell whether the file named one.
    if (!found.locale.isEmpty())
        table.setLocale(found.locale);
}

void useToolMessagesOf(const StringTable &table) {
    setToolMessageTexts(table.messages());
}

QString knownLanguageLocale(const QString &language) {
    // A language file is named by its language, in its own words or in English.
    static const QHash<QString, QString> locales = {
        {QStringLiteral("english"), QStringLiteral("en")},
        {QStringLiteral("deutsch"), QStringLiteral("de")},
        {QStringLiteral("german"), QStringLiteral("de")},
        {QStringLiteral("fran\u00E7ais"), QStringLiteral("fr")},
        {QStringLiteral("francais"), QStringLiteral("fr")},
        {QStringLiteral("french"), QStringLiteral("fr")},
        {QStringLiteral("italiano"), QStringLiteral("it")},
        {QStringLiteral("italian"), QStringLiteral("it")},
        {QStringLiteral("espa\u00F1ol"), QStringLiteral("es")},
        {QStringLiteral("espanol"), QStringLiteral("es")},
        {QStringLiteral("spanish"), QStringLiteral("es")},
        {QStringLiteral("portugu\u00EAs"), QStringLiteral("pt")},
        {QStringLiteral("portuguese"), QStringLiteral("pt")},
        {QStringLiteral("nederlands"), QStringLiteral("nl")},
        {QStringLiteral("dutch"), QStringLiteral("nl")},
        {QStringLiteral("polski"), QStringLiteral("pl")},
        {QStringLiteral("polish"), QStringLiteral("pl")},
        {QStringLiteral("\u010De\u0161tina"), QStringLiteral("cs")},
        {QStringLiteral("czech"), QStringLiteral("cs")},
        {QStringLiteral("dansk"), QStringLiteral("da")},
        {QStringLiteral("danish"), QStringLiteral("da")},
        {QStringLiteral("svenska"), QStringLiteral("sv")},
        {QStringLiteral("swedish"), QStringLiteral("sv")},
        {QStringLiteral("norsk"), QStringLiteral("nb")},
        {QStringLiteral("norwegian"), QStringLiteral("nb")},
        {QStringLiteral("suomi"), QStringLiteral("fi")},
        {QStringLiteral("finnish"), QStringLiteral("fi")},
        {QStringLiteral("magyar"), QStringLiteral("hu")},
        {QStringLiteral("hungarian"), QStringLiteral("hu")},
        {QStringLiteral("t\u00FCrk\u00E7e"), QStringLiteral("tr")},
        {QStringLiteral("turkish"), QStringLiteral("tr")},
        {QStringLiteral("\u0440\u0443\u0441\u0441\u043A\u0438\u0439"), QStringLiteral("ru")},
        {QStringLiteral("russian"), QStringLiteral("ru")},
    };
    // The lookup ignores case, so "Deutsch" gives "de". An unknown name gives an empty string.
    return locales.value(language.toLower());
}

Status Load_Language_File(StringTable &table, const QString &path) {
    const Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return Status::failure(bytes.error());
    // The bytes reach applyLanguageFile only after a successful read, so a failed read leaves the
    // table unchanged.
    applyLanguageFile(table, bytes.value());
    return {};
}

Status Select_Language(StringTable &table, QString &language, const QString &languageFolder) {
    // Searches a single folder.
    return Select_Language(table, language, QStringList{languageFolder});
}

Status Select_Language(StringTable &table, QString &language, const QStringList &languageFolders) {
    // Defaults come first, so a file that sets only some entries leaves English in the rest.
    Load_Default_Texts(table);
    QString path = findLanguageFile(languageFolders, language);
    if (path.isEmpty()) {
        // The caller's language is rewritten to the built-in one when its own file is missing. If
        // that file is missing too, the table keeps the defaults with locale "en" and a default
        // Status is returned.
        language = QString::fromLatin1(kBuiltinLanguage);
        path = findLanguageFile(languageFolders, language);
    }
    Status read;
    if (!path.isEmpty()) {
        // A file without a LOCALE line is known by its name.
        table.setLocale(QString());
        read = Load_Language_File(table, path);
        if (table.locale().isEmpty())
            table.setLocale(knownLanguageLocale(language));
        if (!read)
            Load_Default_Texts(table);
    }
    // The messages are published in every case, from the table as it finally stands.
    useToolMessagesOf(table);
    return read;
}

QStringList offeredLanguageFiles(const QStringList &languageFolders) {
    QStringList names = languageFileNames(languageFolders);
    const QString builtin = QString::fromLatin1(kBuiltinLanguage) + QStringLiteral(".lng");
    // The built-in language is offered even without a file for it, matching the fallback of
    // Select_Language. The case-insensitive check avoids listing it twice.
    if (!names.contains(builtin, Qt::CaseInsensitive)) {
        names << builtin;
        names.sort(Qt::CaseInsensitive);
    }
    return names;
}

} // namespace lf
