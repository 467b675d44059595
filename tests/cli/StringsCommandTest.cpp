/*
 * Runs the tool's "strings" command as a separate process and checks what it prints: the template
 * of every numbered entry and tool message, a language file read back in, and the --missing and
 * --unused reports that compare a language file with the texts the tool shows. Each test writes
 * any language file into a TempHome and passes it by path, then checks exit code, standard output
 * and standard error together. The last two tests check the shipped German file and the argument
 * errors of the command line.
 */
#include "common/ToolMessages.h"
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::runCli;

TEST(CliStrings, PrintsEveryEntryAsATemplateLine) {
    // With no option the built-in table is printed; a failed run stops here, so the checks below
    // never index into short output.
    const test::ProcessResult result = runCli({"strings"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Lines end in LF alone; a CR would stay inside each split line and break the endsWith checks
    // below.
    EXPECT_FALSE(result.out.contains('\r'));
    // Because the output ends with LF, splitting gives one more piece than there are lines, and
    // that last piece is empty.
    const QList<QByteArray> lines = result.out.split('\n');
    // 6400 entries, then one line per message of the tool, each ended by LF.
    ASSERT_EQ(lines.size(), 6400 + kToolMessagesCount + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    // Entries come in index order with no gap, so line i must be entry i. Each text sits between
    // two copies of the two-byte delimiter, which keeps blanks at its ends.
    for (int i = 0; i < 6400; ++i) {
        const QByteArray prefix = "STR" + QByteArray::number(i) + " = \xC2\xB6";
        ASSERT_TRUE(lines[i].startsWith(prefix) && lines[i].endsWith("\xC2\xB6"))
            << lines[i].toStdString();
    }
    // Message lines follow the entries in the order of the ToolMessage values, each named by its
    // key after "MSG."; only the start of each line is checked.
    for (int id = 0; id < kToolMessagesCount; ++id) {
        const QByteArray prefix = "MSG." + toolMessageKey(ToolMessage(id)).toUtf8() + " = \xC2\xB6";
        ASSERT_TRUE(lines[6400 + id].startsWith(prefix)) << lines[6400 + id].toStdString();
    }
    // A message's line breaks are written as backslash and n, so each message stays on one
    // template line; %1 is left in place.
    EXPECT_EQ(lines[6400 + int(ToolMessage::KeysAskBeforeSave)],
              QByteArray("MSG.KeysAskBeforeSave = \xC2\xB6%1\\n\\nSave anyway?\xC2\xB6"));
    // The trailing space of this text is kept inside the closing delimiter.
    EXPECT_EQ(lines[9], QByteArray("STR9 = \xC2\xB6None Configuration Opened \xC2\xB6"));
    // The literal is split after the delimiter because a hex escape directly followed by a letter
    // such as C would take that letter as one more hex digit.
    EXPECT_EQ(lines[100], QByteArray("STR100 = \xC2\xB6"
                                     "Create New Configuration\xC2\xB6"));
    // The last index is 6399, and its text is a single space.
    EXPECT_EQ(lines[6399], QByteArray("STR6399 = \xC2\xB6 \xC2\xB6"));
}

TEST(CliStrings, TemplateFedBackReproducesTheTable) {
    test::TempHome home;
    // A translator's file in Windows-1252 with CR LF line ends and blanks to keep.
    home.write("Mine.lng",
               "; my language\r\nSTR0 = Inizio\r\nSTR9 = \xB6Nessuna \xB6\r\nSTR2592 = \xB6\xB6\r\n"
               "STR30 = Citt\xE0 /#/ note\r\n");
    // --language-file applies the file over the built-in table and prints the whole template, in
    // UTF-8, with LF line ends.
    const test::ProcessResult patched =
        runCli({"strings", "--language-file", home.file("Mine.lng")});
    ASSERT_EQ(patched.exitCode, 0) << patched.err.toStdString();
    // The LFs around the search text make it match a whole line only.
    EXPECT_TRUE(patched.out.contains("\nSTR9 = \xC2\xB6Nessuna \xC2\xB6\n"));
    // Text after "/#/", and the blank before it, is dropped; the file's Windows-1252 letter comes
    // out in its UTF-8 form.
    EXPECT_TRUE(patched.out.contains("\nSTR30 = \xC2\xB6"
                                     "Citt\xC3\xA0\xC2\xB6\n"));
    // An empty text between two delimiters stays empty and does not fall back to English.
    EXPECT_TRUE(patched.out.contains("\nSTR2592 = \xC2\xB6\xC2\xB6\n"));

    // Printing a template that was itself read in must give the same bytes back, for the patched
    // table here and for the built-in one below.
    home.write("Template.lng", patched.out);
    const test::ProcessResult again =
        runCli({"strings", "--language-file", home.file("Template.lng")});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, patched.out);

    const test::ProcessResult builtIn = runCli({"strings"});
    home.write("English.lng", builtIn.out);
    EXPECT_EQ(runCli({"strings", "--language-file", home.file("English.lng")}).out, builtIn.out);
}

// A translator's file: a few entries translated, "OK" kept as in English, a
// hidden step label and an entry of another model set, the template's blank
// of an unused entry left as it was.
const QByteArray kPartialTranslation = "STR0 = Start\n"
                                       "STR9 = \xC2\xB6Keine Konfiguration ge\xC3\xB6"
                                       "ffnet \xC2\xB6\n"
                                       "STR103 = OK\n"
                                       "STR5 = Schritt 5\n"
                                       "STR1300 = Fremdes Modell\n"
                                       "STR2000 = \xC2\xB6 \xC2\xB6\n";

TEST(CliStrings, MissingListsTheShownEntriesTheFileLeavesAtTheEnglishText) {
    test::TempHome home;
    home.write("Mine.lng", kPartialTranslation);
    const test::ProcessResult all = runCli({"strings"});
    // --missing exits 1 as soon as any shown entry is left at English or not set.
    const test::ProcessResult missing = runCli({"strings", "--missing", home.file("Mine.lng")});
    EXPECT_EQ(missing.exitCode, 1) << missing.err.toStdString();
    // mid drops the empty piece after the last LF, so each element is one whole reported line.
    const QList<QByteArray> lines = missing.out.split('\n').mid(0, missing.out.count('\n'));
    // Each line is the template's line for its entry: English text beside the index.
    for (const QByteArray &line : lines)
        EXPECT_TRUE(all.out.startsWith(line + '\n') || all.out.contains('\n' + line + '\n'))
            << line.toStdString();
    // The " = " after the index keeps "1" from matching lines of 10, 104 and the like.
    const auto listed = [&lines](const char *index) {
        return std::any_of(lines.begin(), lines.end(), [index](const QByteArray &line) {
            return line.startsWith(QByteArray("STR") + index + " = ");
        });
    };
    // Translated, or set to the English text on purpose: not missing.
    for (const char *set : {"0", "9", "103"})
        EXPECT_FALSE(listed(set)) << set;
    // Shown and not set; never shown (hidden step, other model, unused blank).
    for (const char *left : {"1", "104", "1255", "2935"})
        EXPECT_TRUE(listed(left)) << left;
    // Entries the tool never shows are never reported, whether the file sets them or not.
    for (const char *never : {"5", "27", "459", "1300", "2000", "6399"})
        EXPECT_FALSE(listed(never)) << never;
    // A missing entry is printed as the template prints it, with its English text, ready to be
    // pasted into the file.
    EXPECT_TRUE(missing.out.contains("STR15 = \xC2\xB6New Configuration\xC2\xB6\n"));
    // The total is three more than the lines listed: the three shown entries the file sets, 0, 9
    // and 103. E.g. with 500 lines listed, the summary reads "500 of 503".
    EXPECT_TRUE(missing.err.contains(QByteArray::number(lines.size()) + " of " +
                                     QByteArray::number(lines.size() + 3) + " shown texts missing"))
        << missing.err.toStdString();
    // STR103 = OK is counted as set to the English text, not as missing.
    EXPECT_TRUE(missing.err.contains("1 set to the English text")) << missing.err.toStdString();

    // The lines pasted into the file complete it.
    home.write("Mine.lng", kPartialTranslation + missing.out);
    // With the listed lines appended, nothing is missing: exit 0, no output, and a count of 0.
    const test::ProcessResult complete = runCli({"strings", "--missing", home.file("Mine.lng")});
    EXPECT_EQ(complete.exitCode, 0) << complete.out.toStdString();
    EXPECT_TRUE(complete.out.isEmpty());
    EXPECT_TRUE(complete.err.contains("0 of ")) << complete.err.toStdString();
}

TEST(CliStrings, UnusedListsWhatTheFileSetsAndTheToolNeverShows) {
    test::TempHome home;
    home.write("Mine.lng", kPartialTranslation);
    // --unused exits 0 even when it lists entries, unlike --missing.
    const test::ProcessResult unused = runCli({"strings", "--unused", home.file("Mine.lng")});
    EXPECT_EQ(unused.exitCode, 0) << unused.err.toStdString();
    // The unused blank kept from a template changes nothing and is left out.
    EXPECT_EQ(unused.out, QByteArray("STR5 = \xC2\xB6Schritt 5\xC2\xB6\n"
                                     "STR1300 = \xC2\xB6"
                                     "Fremdes Modell\xC2\xB6\n"));
    EXPECT_TRUE(unused.err.contains("2 entries")) << unused.err.toStdString();

    // A whole template, as "strings" writes it, sets nothing in vain and lacks nothing.
    home.write("Template.lng", runCli({"strings"}).out);
    // The trailing underscore is needed because template is a C++ keyword.
    const test::ProcessResult template_ =
        runCli({"strings", "--unused", home.file("Template.lng")});
    EXPECT_EQ(template_.exitCode, 0);
    EXPECT_TRUE(template_.out.isEmpty()) << template_.out.left(200).toStdString();
    EXPECT_EQ(runCli({"strings", "--missing", home.file("Template.lng")}).exitCode, 0);
}

TEST(CliStrings, MessagesAreMissingOrUnusedByTheirKeys) {
    test::TempHome home;
    // One message translated, one written in English, and one key the tool does not have.
    home.write("Mine.lng", "MSG.CannotRead = \xC2\xB6Nicht lesbar: %1\xC2\xB6\n"
                           "MSG.DiscardEdits = The changes made in this window are not saved. "
                           "Discard them?\n"
                           "MSG.CannotReed = Tippfehler\n");
    const test::ProcessResult missing = runCli({"strings", "--missing", home.file("Mine.lng")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.out.contains("MSG.CannotRead ="));
    EXPECT_FALSE(missing.out.contains("MSG.DiscardEdits =")); // set to English on purpose
    // A missing message is listed with its English text, quoted like an entry.
    EXPECT_TRUE(missing.out.contains("\nMSG.CannotWrite = \xC2\xB6"
                                     "Cannot write \"%1\": %2\xC2\xB6\n"));
    EXPECT_TRUE(missing.err.contains("1 set to the English text")) << missing.err.toStdString();
    const test::ProcessResult unused = runCli({"strings", "--unused", home.file("Mine.lng")});
    // The key the tool does not know is reported by --unused only.
    EXPECT_EQ(unused.out, QByteArray("MSG.CannotReed = \xC2\xB6Tippfehler\xC2\xB6\n"));
    EXPECT_TRUE(unused.err.contains("1 entry of")) << unused.err.toStdString();
    EXPECT_TRUE(unused.err.contains("is never shown")) << unused.err.toStdString();
}

// A message added to the tool without its German fails here with the lines
// to translate and add to data/LANGUAGE/Deutsch.lng, English as they stand.
TEST(CliStrings, ShippedGermanIsCompleteAndSetsNothingInVain) {
    // The macro must expand to a string literal, since it is joined to the file name at compile
    // time.
    const QString german = QStringLiteral(LF_SHIPPED_LANGUAGE_DIR "/Deutsch.lng");
    const test::ProcessResult missing = runCli({"strings", "--missing", german});
    // On failure the message carries the lines to translate, as --missing prints them.
    EXPECT_EQ(missing.exitCode, 0) << "Deutsch.lng lacks (translate and add):\n"
                                   << missing.out.toStdString() << missing.err.toStdString();
    EXPECT_TRUE(missing.out.isEmpty());
    const test::ProcessResult unused = runCli({"strings", "--unused", german});
    EXPECT_EQ(unused.exitCode, 0);
    EXPECT_TRUE(unused.out.isEmpty()) << unused.out.toStdString();
}

TEST(Cli, ArgumentsAndUnreadableInput) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *inOut; // expected in standard output
        const char *inErr; // expected in standard error
    } cases[] = {
        {{"--version"}, 0, "linkforger-cli 1.000", ""},
        {{"--help"}, 0, "strings [--language-file FILE | --missing FILE | --unused FILE]", ""},
        {{}, 2, "", "usage"},
        {{"frobnicate"}, 2, "", "unknown command frobnicate"},
        {{"strings", "--language-file", "/nonexistent/x.lng"}, 2, "", "/nonexistent/x.lng"},
        {{"strings", "--language-file"}, 2, "", "needs a value"},
        {{"strings", "extra"}, 2, "", "unexpected argument extra"},
        {{"strings", "--bogus"}, 2, "", "unknown option --bogus"},
        {{"strings", "--missing", "/nonexistent/x.lng"}, 2, "", "/nonexistent/x.lng"},
        {{"strings", "--unused", "/nonexistent/x.lng"}, 2, "", "/nonexistent/x.lng"},
        {{"strings", "--missing"}, 2, "", "needs a value"},
        {{"strings", "--missing", "/a.lng", "--unused", "/b.lng"}, 2, "", "one of"},
        {{"strings", "--language-file", "/a.lng", "--missing", "/b.lng"}, 2, "", "one of"},
    };
    // Each case gives an exit code and a text that must appear in each stream; an empty expected
    // text matches any output.
    for (const Case &c : cases) {
        const test::ProcessResult result = runCli(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << what;
        EXPECT_TRUE(result.out.contains(c.inOut))
            << what << ": " << result.out.left(200).toStdString();
        EXPECT_TRUE(result.err.contains(c.inErr)) << what << ": " << result.err.toStdString();
        // A refused strings command must print nothing on standard output, so no partial template
        // ends up in a file it was redirected to.
        if (c.exitCode == 2 && !c.arguments.isEmpty() && c.arguments[0] == "strings") {
            EXPECT_TRUE(result.out.isEmpty()) << what;
        }
    }
}

} // namespace
} // namespace lf
