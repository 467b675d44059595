/*
 * Tests the message catalogue: the table kToolMessages and its count, filling of %N placeholders
 * and {%N|one|other} plural choices, the name keys that language files use, replacement texts
 * installed with setToolMessageTexts, and ToolMessageFiller, which must write exactly what
 * toolMessage writes. setToolMessageTexts changes state that every later toolMessage call reads.
 * Each test that installs a language therefore ends by installing an empty list, which brings the
 * English texts back for the tests that follow.
 */
#include "common/ToolMessages.h"

#include "support/core/Printers.h"

#include <QSet>

#include <limits>

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(ToolMessages, TheListHoldsEveryMessageInEnumOrder) {
    // toolMessage looks a message up by its position.
    for (int i = 0; i < kToolMessagesCount; ++i)
        EXPECT_EQ(int(kToolMessages[i].id), i) << kToolMessages[i].text;
    // The enum's Count member must equal the table's length, so that every id indexes an entry and
    // none reaches past the end.
    EXPECT_EQ(kToolMessagesCount, int(ToolMessage::Count));
}

// One pass means text already put in for a placeholder is never searched again. The "%2" inside
// the path stays literal, and "disk full" fills only the real %2.
TEST(ToolMessages, PlaceholdersAreFilledInOnePass) {
    // A path that itself holds "%2" must not receive the second argument.
    EXPECT_EQ(toolMessage(ToolMessage::CannotWrite, {"/tmp/100%2", "disk full"}),
              "Cannot write \"/tmp/100%2\": disk full");
    // argument turns the number into its decimal text, so a count fills a placeholder like any
    // string.
    EXPECT_EQ(toolMessage(ToolMessage::TooManyRules, {"r.xml", "LoRaWAN_Uplink", argument(256)}),
              "\"r.xml\": the list LoRaWAN_Uplink holds more than 256 enabled rules; the "
              "device's table has room for 256");
    // A placeholder without an argument stays visible rather than vanishing.
    EXPECT_EQ(toolMessage(ToolMessage::CannotRead, {"f"}), "Cannot read \"f\": %2");
}

// {%N|one|other}: the first form when argument N counts exactly one.
TEST(ToolMessages, PluralChoicesFollowTheirArgument) {
    // One raw template, its arguments and the text expected after filling, checked without the
    // message table.
    struct Case {
        const char *text;
        QStringList arguments;
        const char *expected;
    } cases[] = {
        {"{%1|%1 entry|%1 entries} of %2", {"1", "f"}, "1 entry of f"},
        {"{%1|%1 entry|%1 entries} of %2", {"2", "f"}, "2 entries of f"},
        {"{%1|%1 entry|%1 entries} of %2", {"0", "f"}, "0 entries of f"},
        {"{%1|%1 entry|%1 entries} of %2", {"11", "f"}, "11 entries of f"},
        {"{%1|%1 entry|%1 entries} of %2", {"-1", "f"}, "-1 entries of f"},
        // The count chosen by its own argument, twice in one text.
        {"%1: {%3|one rule follows|%3 rules follow}, {%2|it is|they are} shown",
         {"Uplink", "1", "4"},
         "Uplink: 4 rules follow, it is shown"},
        // An argument holding a choice or a placeholder stays as it is.
        {"{%1|a|b} %2", {"1", "{%1|x|y} %1"}, "a {%1|x|y} %1"},
        // Braces that open no choice, and a choice without its argument.
        {"{x|y} {%1} {%1|a} {%3|one|other}", {"1"}, "{x|y} {1} {1|a} other"},
    };
    // Taken together, the cases show three rules. A choice is made only for the exact form
    // {%N|one|other}. The first form is used only when the argument is exactly 1, so 0, 11 and -1
    // take the other. A choice whose argument is missing falls to its other form, while %N in
    // non-choice braces is still filled.
    for (const Case &c : cases)
        EXPECT_EQ(fillToolMessage(QString::fromUtf8(c.text), c.arguments), c.expected) << c.text;

    // CliNeverShown's English text holds two choices, both keyed on %1. The one count therefore
    // picks both the noun and the verb: 1 gives "entry … is" and 2 gives "entries … are".
    EXPECT_EQ(toolMessage(ToolMessage::CliNeverShown, {argument(1), "De.lng"}),
              "1 entry of De.lng is never shown");
    EXPECT_EQ(toolMessage(ToolMessage::CliNeverShown, {argument(2), "De.lng"}),
              "2 entries of De.lng are never shown");
    // The third argument, 1, selects the singular "rule follows". "3" is plain text for the rule
    // number and takes part in no choice.
    EXPECT_EQ(toolMessage(ToolMessage::RulesBelowGap, {"LoRaWAN-Uplink", "3", argument(1)}),
              "LoRaWAN-Uplink: rule 3 has no Start Byte, but 1 rule follows it, and saving ends "
              "the table at the first row without Start Byte. Fill in its Start Byte or delete "
              "the row.");
}

// A language file names a message by its id's name; every name is one.
TEST(ToolMessages, EveryIdHasItsOwnKey) {
    QSet<QString> keys;
    for (int id = 0; id < kToolMessagesCount; ++id) {
        const QString key = toolMessageKey(ToolMessage(id));
        // An empty key, or one already given to an earlier id, would make a language file's entry
        // ambiguous.
        EXPECT_FALSE(key.isEmpty() || keys.contains(key)) << id;
        keys.insert(key);
        // Each key must lead back to the id it came from.
        EXPECT_EQ(toolMessageByKey(key), std::optional(ToolMessage(id))) << key.toStdString();
    }
    EXPECT_EQ(toolMessageKey(ToolMessage::CannotRead), "CannotRead");
    // The last real id also has a name, so the table's end is covered by the key list.
    EXPECT_EQ(toolMessageKey(ToolMessage(kToolMessagesCount - 1)).isEmpty(), false);
    // Count only marks the end of the enum, and its name finds no message.
    EXPECT_FALSE(toolMessageByKey("Count").has_value());
    // Keys are matched with their exact case.
    EXPECT_FALSE(toolMessageByKey("cannotread").has_value());
}

TEST(ToolMessages, ALanguageReplacesTheTextsItHasAndKeepsEnglishForTheRest) {
    // The list only needs to reach CannotWrite's index. Messages it gives no text for keep their
    // English wording, as the next lines check.
    std::vector<QString> texts(std::size_t(ToolMessage::CannotWrite) + 1);
    // Only the quotation marks and the "Cannot write" wording change; the placeholders still mark
    // where the path and the reason go.
    texts[std::size_t(ToolMessage::CannotWrite)] = QStringLiteral("\u201E%1\u201C: %2");
    setToolMessageTexts(texts);
    EXPECT_EQ(toolMessage(ToolMessage::CannotWrite, {"f", "voll"}), "\u201E"
                                                                    "f\u201C: voll");
    EXPECT_EQ(toolMessage(ToolMessage::CannotRead, {"f", "r"}), "Cannot read \"f\": r");
    EXPECT_EQ(toolMessage(ToolMessage::NoConfigurationOpen), "No configuration is open");
    // An empty list brings English back for every message, and it leaves the shared state as the
    // other tests expect it.
    setToolMessageTexts({});
    EXPECT_EQ(toolMessage(ToolMessage::CannotWrite, {"f", "full"}), "Cannot write \"f\": full");
    // englishToolMessage gives the template itself, placeholders and choices unfilled, whatever
    // language is installed.
    EXPECT_EQ(englishToolMessage(ToolMessage::CliNeverShown),
              "{%1|%1 entry|%1 entries} of %2 {%1|is|are} never shown");
}

// A report fills one message hundreds of times through a filler: it must
// give toolMessage's text in every language, plural choices and placeholders
// that look like arguments included.
TEST(ToolMessages, AFillerWritesWhatToolMessageWrites) {
    // A message id with the arguments a report would pass to it.
    struct Case {
        ToolMessage id;
        QStringList arguments;
    };
    const Case cases[] = {
        {ToolMessage::MapOverlap, {"LoRaWAN Uplink", "0", "12", "1, 2, 255"}},
        {ToolMessage::CannotWrite, {"/tmp/100%2", "disk full"}},
        {ToolMessage::CannotRead, {"f"}}, // %2 stays
        {ToolMessage::CliNeverShown, {"1", "f"}},
        {ToolMessage::CliNeverShown, {"3", "f"}},
        {ToolMessage::NoConfigurationOpen, {}},
    };
    // The German list has room for every message, but only three texts are set. The others are
    // empty and must give English.
    std::vector<QString> german(std::size_t(ToolMessage::Count));
    // The translation repeats %2 and puts %4 after it. The filler must follow the installed text's
    // placeholders, not the English ones.
    german[std::size_t(ToolMessage::MapOverlap)] = QStringLiteral("%1: Bytes %2 bis %3 %2: N %4");
    german[std::size_t(ToolMessage::CannotWrite)] = QStringLiteral("\u201E%1\u201C: %2");
    german[std::size_t(ToolMessage::CliNeverShown)] =
        QStringLiteral("{%1|%1 Eintrag|%1 Eintr\u00E4ge} aus %2");
    // Every case runs twice: first with no language installed, then with the German texts.
    for (const std::vector<QString> &language : {std::vector<QString>(), german}) {
        setToolMessageTexts(language);
        for (const Case &c : cases) {
            const QString expected = toolMessage(c.id, c.arguments);
            // The filler is made after the language is set, for one id and one count of arguments.
            // Both fill and appendTo are then compared with toolMessage.
            const ToolMessageFiller filler(c.id, int(c.arguments.size()));
            QString report = QStringLiteral("before ");
            const QStringList &a = c.arguments;
            QString filled;
            // fill and appendTo take their arguments as a braced list, so each count of arguments
            // present in the cases is written out.
            switch (a.size()) {
            case 0:
                filled = filler.fill({});
                filler.appendTo(report, {});
                break;
            case 1:
                filled = filler.fill({a[0]});
                filler.appendTo(report, {a[0]});
                break;
            case 2:
                filled = filler.fill({a[0], a[1]});
                filler.appendTo(report, {a[0], a[1]});
                break;
            default:
                // The cases hold only 0, 1, 2 or 4 arguments, so any other count is a fault of the
                // table.
                ASSERT_EQ(a.size(), 4);
                filled = filler.fill({a[0], a[1], a[2], a[3]});
                filler.appendTo(report, {a[0], a[1], a[2], a[3]});
            }
            EXPECT_EQ(filled, expected) << a.join(u'|').toStdString();
            // appendTo must add after the text already in the report and keep what was there.
            EXPECT_EQ(report, "before " + expected);
        }
    }
    // English is back for the number checks and for the tests that run after this one.
    setToolMessageTexts({});
    // Twenty UTF-16 units hold the longest qint64, the minimum "-9223372036854775808" (a sign and
    // 19 digits). decimalArgument writes its digits into this caller-owned buffer.
    char16_t digits[20];
    for (const qint64 n : {qint64(0), qint64(7), qint64(-42), qint64(2147483647),
                           std::numeric_limits<qint64>::min()})
        EXPECT_EQ(decimalArgument(n, digits).toString(), argument(n));
}

} // namespace
} // namespace lf
