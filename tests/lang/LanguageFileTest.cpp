/*
 * Tests the language layer. StringTable holds 6400 indexed texts, which Load_Default_Texts fills
 * with built-in English, plus a locale and a list of tool messages. A language file is read line
 * by line: "STR<n> = text" lines replace entries, "MSG.<key> = text" lines set tool messages and a
 * LOCALE line sets the locale. Select_Language loads the defaults and then the chosen file from a
 * directory, falls back to English, and rewrites the language name it was given. Other tests cover
 * byte encodings, line ends, the Windows-1252 fallback, and template lines that must read back
 * unchanged.
 */
#include "lang/LanguageFile.h"
#include "common/ToolMessages.h"
#include "lang/BuiltinTexts.h"
#include "support/core/Fakes.h"

#include <QSet>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace lf {
namespace {

// The pilcrow quotes a text so that leading and trailing blanks, or an empty text, survive
// reading.
const QString kPilcrow = QString(QChar(0x00B6));

TEST(StringTable, BuiltInTableHasEveryIndexAndBlanksBetween) {
    StringTable table;
    Load_Default_Texts(table);
    // Indices without a built-in text hold a single blank, as 86 and 6399 show, so the table is
    // full up to its bound.
    ASSERT_EQ(table.size(), 6400);
    EXPECT_EQ(table.bound(), 6400);
    EXPECT_EQ(table[0], "Begin");
    EXPECT_EQ(table[9], "None Configuration Opened ");
    EXPECT_EQ(table[11], "Opened Configuration of the Converter : ");
    EXPECT_EQ(table[18], "Error! Project not Valid");
    EXPECT_EQ(table[30], "Error in configuration, Num. Byte not conformed with Max Payload Size");
    EXPECT_EQ(table[105], "Error! Name project is not valid");
    EXPECT_EQ(table[106], "Error! Name project is not valid because directory already exists");
    EXPECT_EQ(table[107], "Error! Name Project is not valid");
    EXPECT_EQ(table[1242],
              "Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section");
    EXPECT_EQ(table[1243], "Error row ");
    EXPECT_EQ(table[2919], "Insert Fourth byte of Primary DNS");
    EXPECT_EQ(table[86], " ");
    EXPECT_EQ(table[6399], " ");

    for (const IndexedText &entry : builtinTexts()) {
        // A text that a language file could not express would break the
        // translators' template.
        const QString text = QString::fromUtf8(entry.text);
        // These four marks are the text quote, the note separator and the two line-end characters.
        // A built-in text holding any of them could not be written as one template line that reads
        // back the same.
        EXPECT_FALSE(text.contains(kPilcrow) || text.contains("/#/") || text.contains('\n') ||
                     text.contains('\r'))
            << entry.index;
    }
}

TEST(LanguageFile, LinesSetEntriesAsDocumented) {
    struct Case {
        QString line;
        int index; // -1: the line sets nothing
        QString text;
    } cases[] = {
        {"STR9 = None Configuration Opened", 9, "None Configuration Opened"},
        {"STR9 = " + kPilcrow + "None Configuration Opened " + kPilcrow, 9,
         "None Configuration Opened "},
        {"  STR12 = Information /#/ tool tip of the info button", 12, "Information"},
        {"STR6399 = x", 6399, "x"},
        {"STR6400 = x", -1, {}},
        {"STR-1 = x", -1, {}},
        {"STR5 =", -1, {}},
        {"STR5 = /#/ note", -1, {}},
        {"STR5 = " + kPilcrow + kPilcrow, 5, ""},
        {"STR5 = " + kPilcrow + " a " + kPilcrow, 5, " a "},
        {"STR5 = " + kPilcrow + "a" + kPilcrow + "b", 5, "a"},
        {"STR5 = a = b", 5, "a = b"},
        {"str5 = a", -1, {}},
        {"X STR5 = a", -1, {}},
        {"STR5 a", -1, {}},
        {"STRx = a", -1, {}},
        {"STR = a", -1, {}},
        {"STR12=x", 12, "x"},
        {"STR 7 \t= \tseven\t", 7, "seven"},
        {"STR8 = tab\tinside", 8, "tab\tinside"},
        {"STR8 = " + kPilcrow + "x /#/ y" + kPilcrow, 8, "x"},
        {"; header", -1, {}},
        {"", -1, {}},
    };
    // Blanks and tabs are dropped around the line, around "=" and between STR and its number. The
    // first "=" splits the line, so "a = b" stays whole. Text after "/#/" is a note, and even
    // between pilcrows a "/#/" ends the text. An unquoted text that ends up empty sets nothing,
    // while two pilcrows set an empty text. Inside pilcrows blanks stay, and anything after the
    // closing one is dropped. The prefix must be upper-case STR at the start of the line.
    for (const Case &c : cases) {
        // 6400 is the bound passed in, so STR6399 is accepted and STR6400 is not.
        const auto entry = parseLanguageLine(c.line, 6400);
        if (c.index < 0) {
            EXPECT_FALSE(entry.has_value()) << c.line.toStdString();
        } else {
            ASSERT_TRUE(entry.has_value()) << c.line.toStdString();
            EXPECT_EQ(entry->index, c.index) << c.line.toStdString();
            EXPECT_EQ(entry->text, c.text) << c.line.toStdString();
        }
    }
}

QByteArray encoded(QStringConverter::Encoding encoding, const QString &text) {
    QStringEncoder encoder(encoding);
    // Encodes without a byte-order mark; the cases prepend one by hand where wanted.
    return encoder(text);
}

TEST(LanguageFile, EncodingsAndLineEnds) {
    const QString italian = QString::fromUtf8("Città ¿€");
    // The body mixes CRLF, LF and a lone CR as line ends, and sets STR0 twice.
    const QString body = "STR0 = Inizio\r\nSTR0 = Start\nSTR1 = " + italian +
                         "\rSTR2 = " + kPilcrow + "two " + kPilcrow + "\r\n";
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf-8 with BOM", QByteArray("\xEF\xBB\xBF") + body.toUtf8()},
        {"utf-8 without BOM", body.toUtf8()},
        {"utf-16 LE", QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE, body)},
        {"utf-16 BE", QByteArray("\xFE\xFF") + encoded(QStringConverter::Utf16BE, body)},
    };
    for (const Case &c : cases) {
        test::TempHome home;
        home.write("x.lng", c.bytes);
        StringTable table;
        Load_Default_Texts(table);
        ASSERT_TRUE(Load_Language_File(table, home.file("x.lng")).ok()) << c.name;
        EXPECT_EQ(table[0], "Start") << c.name; // later lines win
        EXPECT_EQ(table[1], italian) << c.name;
        EXPECT_EQ(table[2], "two ") << c.name;
        EXPECT_EQ(table[3], "Step 3") << c.name; // untouched entries stay English
    }
}

TEST(LanguageFile, BytesThatAreNotUtf8AreWindows1252) {
    // The lone \xE0 is not valid UTF-8, so the whole text is read as Windows-1252, as the euro
    // sign, curly quotes and pilcrow in the expected string show.
    EXPECT_EQ(decodeLanguageText("Citt\xE0 \x80 \x93q\x94 \xB6"),
              QString::fromUtf8("Città € “q” ¶"));
    // A text that is valid UTF-8 is read as UTF-8, so here the same à comes from two bytes.
    EXPECT_EQ(decodeLanguageText("Citt\xC3\xA0"), QString::fromUtf8("Città"));
}

TEST(LanguageFile, UnreadableFileSaysWhichAndKeepsTheTable) {
    test::TempHome home;
    StringTable table;
    Load_Default_Texts(table);
    const Status status = Load_Language_File(table, home.file("missing.lng"));
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().contains("missing.lng"));
    // A failed load leaves the defaults in place.
    EXPECT_EQ(table[0], "Begin");
}

TEST(LanguageFile, RoundTripOfTheTemplateLines) {
    const QString texts[] = {
        " ", "", "a", " lead", "trail ", "tab\tin", QString::fromUtf8("Grüße")};
    for (const QString &text : texts) {
        // The texts include ones that read back only when quoted: a blank, an empty text, and
        // leading or trailing blanks. So languageLine must quote them.
        const auto entry = parseLanguageLine(languageLine(42, text), 6400);
        ASSERT_TRUE(entry.has_value()) << text.toStdString();
        EXPECT_EQ(entry->index, 42);
        EXPECT_EQ(entry->text, text);
    }
}

TEST(SelectLanguage, FallsBackToEnglishAndEnglishFileOverrides) {
    struct Case {
        const char *language;
        bool withEnglishFile;
        const char *expectedLanguage;
        const char *entry15;
    } cases[] = {
        {"Italiano", false, "Italiano", "Nuova Configurazione"},
        {"Deutsch", false, "English", "New Configuration"},
        {"Deutsch", true, "English", "New Configuration (EN file)"},
        {"English", true, "English", "New Configuration (EN file)"},
        {"", true, "English", "New Configuration (EN file)"},
        {"../Italiano", false, "English", "New Configuration"},
    };
    for (const Case &c : cases) {
        test::TempHome home;
        // Italiano.lng exists both inside LANGUAGE and one level up. The "../Italiano" case must
        // not reach the outer file, so it falls back to English with the built-in text.
        home.write("LANGUAGE/Italiano.lng", "STR15 = Nuova Configurazione\n");
        home.write("Italiano.lng", "STR15 = outside\n");
        if (c.withEnglishFile)
            home.write("LANGUAGE/English.lng", "STR15 = New Configuration (EN file)\n");
        StringTable table;
        // Select_Language writes back the language it actually used, so a modifiable copy is
        // passed.
        QString language = c.language;
        ASSERT_TRUE(Select_Language(table, language, home.file("LANGUAGE")).ok());
        EXPECT_EQ(language, c.expectedLanguage) << c.language;
        EXPECT_EQ(table[15], c.entry15) << c.language;
        // The table starts empty, so the full size shows that Select_Language loads the defaults
        // before the file.
        EXPECT_EQ(table.size(), 6400);
    }
}

// The bytes twin (what the fuzz target reads) is the file's reading.
TEST(LanguageFile, BytesReadExactlyAsTheFile) {
    test::TempHome home;
    // The lone 0xB6 bytes make the text invalid UTF-8, so they read as Windows-1252 pilcrows that
    // quote " Ende ". The empty STR2 line sets nothing.
    const QByteArray bytes = "STR0 = Anfang\r\nSTR1 = \xB6 Ende \xB6\nSTR2 =\n";
    home.write("x.lng", bytes);
    StringTable fromFile;
    Load_Default_Texts(fromFile);
    // Copied after the defaults load, so both tables start equal.
    StringTable fromBytes = fromFile;
    ASSERT_TRUE(Load_Language_File(fromFile, home.file("x.lng")).ok());
    applyLanguageFile(fromBytes, bytes);
    // Every index is compared, not only the three the bytes name.
    for (int i = 0; i < StringTable::kSize; ++i)
        ASSERT_EQ(fromBytes[i], fromFile[i]) << i;
    EXPECT_EQ(fromBytes[1], " Ende ");
}

// The tool's own messages: "MSG." and the id's name, the same text rules as
// an STR line, and "\n" for a line break.
TEST(LanguageFile, MessageLinesSetMessagesByKey) {
    struct Case {
        QString line;
        QString key; // empty: the line sets no message
        QString text;
    } cases[] = {
        {"MSG.CannotRead = Nicht lesbar: %1", "CannotRead", "Nicht lesbar: %1"},
        {"  MSG.CannotRead=" + kPilcrow + " x " + kPilcrow + " /#/ note", "CannotRead", " x "},
        {"MSG.KeysAskBeforeSave = %1\\n\\nTrotzdem?", "KeysAskBeforeSave", "%1\n\nTrotzdem?"},
        {"MSG.X = a\\\\nb \\t", "X", "a\\nb \\t"}, // "\\" is one backslash; "\t" stays
        {"MSG.NoSuchId = y", "NoSuchId", "y"},     // read; the table ignores it
        {"MSG. = y", {}, {}},
        {"MSG.CannotRead =", {}, {}},
        {"MSGCannotRead = y", {}, {}},
        {"STR5 = y", {}, {}},
    };
    for (const Case &c : cases) {
        // "\n" becomes a line break, a doubled backslash becomes one, and other pairs such as "\t"
        // stay as written. The key must follow "MSG." directly and be non-empty, and an empty text
        // sets nothing.
        const auto entry = parseMessageLine(c.line);
        EXPECT_EQ(entry.has_value(), !c.key.isEmpty()) << c.line.toStdString();
        if (entry) {
            EXPECT_EQ(entry->key, c.key) << c.line.toStdString();
            EXPECT_EQ(entry->text, c.text) << c.line.toStdString();
            // The line written for it reads back the same.
            const auto again = parseMessageLine(messageLine(entry->key, entry->text));
            ASSERT_TRUE(again.has_value());
            EXPECT_EQ(again->text, entry->text);
        }
    }
}

TEST(LanguageFile, AFileSetsMessagesAndLocaleBesideTheEntries) {
    StringTable table;
    Load_Default_Texts(table);
    EXPECT_EQ(table.locale(), "en");
    // The unknown key is read from the text but changes no message.
    applyLanguageFile(table, "STR0 = Anfang\nLOCALE = de_AT\nMSG.CannotRead = Nicht lesbar: %1\n"
                             "MSG.Unknown = z\n");
    EXPECT_EQ(table[0], "Anfang");
    EXPECT_EQ(table.locale(), "de_AT");
    ASSERT_GT(table.messages().size(), std::size_t(ToolMessage::CannotRead));
    EXPECT_EQ(table.messages()[std::size_t(ToolMessage::CannotRead)], "Nicht lesbar: %1");
    // Every message from index 1 on is empty while CannotRead's is set, which places CannotRead at
    // index 0. Messages the file does not name stay empty.
    EXPECT_TRUE(std::all_of(table.messages().begin() + 1, table.messages().end(),
                            [](const QString &text) { return text.isEmpty(); }));
    // Loading the defaults again clears the messages and resets the locale to "en".
    Load_Default_Texts(table);
    EXPECT_TRUE(table.messages().empty());
    EXPECT_EQ(table.locale(), "en");
}

// The language becomes the process's: its messages and its locale, from the
// file's LOCALE line or else from its name; back to English, back to the
// built-in messages.
TEST(SelectLanguage, MessagesAndLocaleFollowTheLanguage) {
    test::TempHome home;
    home.write("Deutsch.lng", "STR0 = Anfang\nMSG.NoConfigurationOpen = Keine Konfiguration\n");
    home.write("Klingon.lng", "MSG.NoConfigurationOpen = tlhIngan\n");
    // The file name is written in UTF-8 so the non-ASCII language name can find it.
    home.write("Schwyzerd\xC3\xBCtsch.lng", "LOCALE = de_CH\n");
    struct Case {
        QString language;
        QString locale;
        QString message;
    } cases[] = {
        {"Deutsch", "de", "Keine Konfiguration"},
        {"Klingon", "", "tlhIngan"},
        {QStringLiteral("Schwyzerd\u00FCtsch"), "de_CH", "No configuration is open"},
        {"English", "en", "No configuration is open"},
        {"Missing", "en", "No configuration is open"},
    };
    // Deutsch takes "de" from its name. Klingon has neither a LOCALE line nor a known name, so its
    // locale is empty. Schwyzerdütsch takes de_CH from its LOCALE line but has no message line, so
    // it shows the built-in English text. Missing has no file and falls back to English.
    for (const Case &c : cases) {
        StringTable table;
        QString language = c.language;
        ASSERT_TRUE(Select_Language(table, language, home.path()).ok());
        EXPECT_EQ(table.locale(), c.locale) << c.language.toStdString();
        // toolMessage takes no table, so it reads the messages that the latest Select_Language
        // made current for the process.
        EXPECT_EQ(toolMessage(ToolMessage::NoConfigurationOpen), c.message)
            << c.language.toStdString();
    }
    // The name match ignores case: FRANÇAIS and Français both give "fr".
    EXPECT_EQ(knownLanguageLocale(QStringLiteral("FRAN\u00C7AIS")), "fr");
    EXPECT_EQ(knownLanguageLocale(QStringLiteral("Klingon")), "");
    EXPECT_EQ(knownLanguageLocale(QStringLiteral("Fran\u00E7ais")), "fr");
    for (const char *name : {"Italiano", "Espa\xC3\xB1ol", "German", "english"})
        EXPECT_FALSE(knownLanguageLocale(QString::fromUtf8(name)).isEmpty()) << name;
}

} // namespace
} // namespace lf
