#pragma once

#include "common/Result.h"
#include "lang/StringTable.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace lf {

// Empties the table and fills it with the 6400 built-in English texts and
// the English messages (locale "en").
void Load_Default_Texts(StringTable &table);

// Replaces the entries, messages and locale that the language file at path
// names. A file that cannot be read leaves the table as it was and says why.
Status Load_Language_File(StringTable &table, const QString &path);
// The same for the bytes of a language file.
void applyLanguageFile(StringTable &table, const QByteArray &bytes);

// What a language file sets: string-table entries below a bound (STR lines),
// the tool's own messages by key as written (MSG.<key> lines, keys that name
// no message included) and the locale (a LOCALE line); later lines win.
struct LanguageFileTexts {
    QMap<int, QString> entries;
    QMap<QString, QString> messages;
    QString locale;
};
LanguageFileTexts parseLanguageFile(const QByteArray &bytes, int bound = StringTable::kSize);
Result<LanguageFileTexts> readLanguageFile(const QString &path, int bound = StringTable::kSize);

// From now on toolMessage gives the messages of the table's language.
void useToolMessagesOf(const StringTable &table);

// The locale of a language known by its name ("Deutsch", "Français",
// "German" give "de"), ignoring case; empty for a name not known.
QString knownLanguageLocale(const QString &language);

// The entries that the language file at path sets below bound, each with the
// text of its last line (later lines win), as Load_Language_File applies them.
Result<QMap<int, QString>> readLanguageEntries(const QString &path, int bound = StringTable::kSize);

// Rebuilds the table for language from languageFolder/<language>.lng; without
// that file the language becomes "English" (patched by English.lng when it
// exists). The failure, if any, is that of an unreadable language file: the
// built-in texts then stay. The language becomes the process's: the table's
// locale is the file's LOCALE, else the one its name is known by, and
// toolMessage follows the table's messages.
Status Select_Language(StringTable &table, QString &language, const QString &languageFolder);

// The same over several LANGUAGE folders, the user's own first and the
// installed ones after it: a file is taken from the first folder that holds
// it, so a user's file wins over an installed one of the same name.
Status Select_Language(StringTable &table, QString &language, const QStringList &languageFolders);

// The language files of the folders (names with ".lng"), sorted ignoring
// case: regular files, symbolic links followed; a file's write permission
// never hides it. A name in several folders counts once.
QStringList languageFileNames(const QStringList &languageFolders);

// The built-in language's name, offered whether or not a file of that name
// exists.
inline constexpr const char *kBuiltinLanguage = "English";
// The languages the options offer: the files' names with ".lng", and
// "English.lng" for the built-in language when no file of that name (in any
// letter case) is there; sorted ignoring case.
QStringList offeredLanguageFiles(const QStringList &languageFolders);

// The flag picture of a language: <language>.bmp, else .png, else
// DefaultFlag.bmp or .png, each from the first folder that holds it; empty
// when there is none.
QString flagPicturePath(const QStringList &languageFolders, const QString &language);
// The language's file in the first folder that holds it; empty when none does.
QString findLanguageFile(const QStringList &languageFolders, const QString &language);

// The text of a language file: a UTF-8 or UTF-16 byte-order mark decides;
// without one, UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString decodeLanguageText(const QByteArray &bytes);

// One line of a language file: the index and text it sets, or nothing when the
// line sets no entry (not an STR line, no "=", bad index, empty text).
struct LanguageEntry {
    int index;
    QString text;
};
std::optional<LanguageEntry> parseLanguageLine(const QString &line, int bound);

// The line that sets index to text so that reading it back gives text exactly.
QString languageLine(int index, const QString &text);

// One MSG line: the message's key and text, or nothing when the line sets no
// message. "\n" in the text is a line break, "\\" a backslash.
struct MessageEntry {
    QString key;
    QString text;
};
std::optional<MessageEntry> parseMessageLine(const QString &line);

// The line that sets the message of key to text, line breaks written "\n".
QString messageLine(const QString &key, const QString &text);

} // namespace lf
