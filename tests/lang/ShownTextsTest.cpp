#include "lang/ShownTexts.h"
#include "common/ToolMessages.h"
#include "lang/BuiltinTexts.h"
#include "lang/LanguageFile.h"
#include "lang/TextIds.h"
#include "support/core/Fakes.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace lf {
namespace {

const QString kGerman = QStringLiteral(LF_SHIPPED_LANGUAGE_DIR "/Deutsch.lng");

// Each window declares its entries in a file of its own; two files that claim
// the same index would leave one of their texts unseen.
TEST(TextDeclarations, DeclareEveryIndexOnceWithinTheTable) {
    QMap<int, QString> declaredBy;
    for (const TextDeclaration &declaration : txt::kTextDeclarations) {
        const QString file = QString::fromLatin1(declaration.file);
        EXPECT_FALSE(declaration.entries.empty()) << declaration.file;
        for (const IndexedText &entry : declaration.entries) {
            EXPECT_TRUE(entry.index >= 0 && entry.index < StringTable::kSize)
                << declaration.file << ": " << entry.index;
            EXPECT_FALSE(declaredBy.contains(entry.index))
                << entry.index << " in " << declaration.file << " and "
                << declaredBy.value(entry.index).toStdString();
            declaredBy.insert(entry.index, file);
        }
    }
    EXPECT_EQ(declaredBy.value(txt::mainWindow::kBegin), "MainWindowTexts");
    EXPECT_EQ(declaredBy.value(txt::parameterWindow::kTcpPort), "ParameterWindowTexts");
    EXPECT_EQ(declaredBy.value(txt::grid::kNothingCopied), "RuleTablesWindowTexts");
}

TEST(ShownTexts, EveryShownEntryHasATextAndTheOthersAreHiddenOrUnused) {
    const QList<int> &shown = shownTextIndices();
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(QSet<int>(shown.begin(), shown.end()).size(), shown.size());
    const QSet<int> hidden(hiddenTextIndices().begin(), hiddenTextIndices().end());

    StringTable table;
    Load_Default_Texts(table);
    for (int index : shown) {
        EXPECT_NE(table[index].trimmed(), QString()) << "shown without a text: " << index;
        EXPECT_FALSE(hidden.contains(index)) << index;
    }
    // The steps and port rows of other models are read but never seen; the
    // rest of the table is a blank that nothing reads.
    struct Case {
        int index;
        bool isShown;
        bool isHidden;
    } cases[] = {{0, true, false},   {4, true, false},    {5, false, true},    {8, false, true},
                 {459, false, true}, {462, false, true},  {1255, true, false}, {2935, true, false},
                 {86, false, false}, {6399, false, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(isShownText(c.index), c.isShown) << c.index;
        EXPECT_EQ(hidden.contains(c.index), c.isHidden) << c.index;
    }
    for (int index = 0; index < table.size(); ++index) {
        if (!isShownText(index) && !hidden.contains(index)) {
            EXPECT_EQ(table[index], QString::fromUtf8(kUnusedText)) << index;
        }
    }
}

// The entries that stay as in English in German: names of the field, symbols.
const QSet<int> kSameInGerman = {12,  103, 203, 306,  312,  318,  402,  406,  415, 436,
                                 447, 492, 744, 1016, 1202, 1216, 1233, 1250, 1252};

int count(const QString &text, QChar c) {
    return int(text.count(c));
}
int leading(const QString &text) {
    int n = 0;
    while (n < text.size() && text.at(n) == u' ')
        ++n;
    return n;
}
int trailing(const QString &text) {
    int n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n) == u' ')
        ++n;
    return n;
}

TEST(ShippedGerman, TranslatesEveryShownTextAndKeepsItsShape) {
    QFile file(kGerman);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The mark keeps the umlauts intact where the system code page is not UTF-8.
    EXPECT_TRUE(file.read(3) == "\xEF\xBB\xBF");

    const Result<QMap<int, QString>> entries = readLanguageEntries(kGerman);
    ASSERT_TRUE(entries.ok()) << entries.error().toStdString();
    StringTable english;
    Load_Default_Texts(english);
    for (int index : shownTextIndices()) {
        ASSERT_TRUE(entries->contains(index)) << "missing: " << index;
        const QString &german = entries->value(index);
        const QString &original = english[index];
        const std::string what = std::to_string(index) + ": " + german.toStdString();
        EXPECT_EQ(german == original, kSameInGerman.contains(index)) << what;
        // Pieces that are joined to others keep their blanks; placeholders,
        // TABs and line breaks stay.
        EXPECT_EQ(leading(german), leading(original)) << what;
        EXPECT_EQ(trailing(german), trailing(original)) << what;
        EXPECT_EQ(german.count(QStringLiteral("%d")), original.count(QStringLiteral("%d"))) << what;
        EXPECT_EQ(count(german, u'%'), count(original, u'%')) << what;
        EXPECT_EQ(count(german, u'\t'), count(original, u'\t')) << what;
        EXPECT_EQ(count(german, u'\n'), count(original, u'\n')) << what;
    }

    StringTable table;
    QString language = QStringLiteral("Deutsch");
    ASSERT_TRUE(Select_Language(table, language, QStringLiteral(LF_SHIPPED_LANGUAGE_DIR)).ok());
    EXPECT_EQ(language, "Deutsch");
    EXPECT_EQ(table[14], QStringLiteral("Konfigurator schlie\u00DFen"));
    EXPECT_EQ(table[746], QStringLiteral("Parit\u00E4t"));
    EXPECT_EQ(table[316] + "English" + table[317] + "Deutsch" + table[318],
              QStringLiteral("M\u00F6chten Sie die Sprache wechseln von English zu Deutsch?"));
}

// The placeholders a message's text uses, choices included ("%1", "%3").
QSet<QString> placeholders(const QString &text) {
    QSet<QString> found;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == u'%' && text.at(i + 1).isDigit())
            found.insert(text.mid(i, 2));
    }
    return found;
}

// Every message of the tool in German, keeping what the code fills in. A
// message added without its German fails here with the lines to translate
// and add to data/LANGUAGE/Deutsch.lng.
TEST(ShippedGerman, TranslatesEveryMessageOfTheToolAndKeepsItsPlaceholders) {
    const Result<LanguageFileTexts> file = readLanguageFile(kGerman);
    ASSERT_TRUE(file.ok()) << file.error().toStdString();
    EXPECT_EQ(file->locale, "de");
    QStringList missing;
    for (int id = 0; id < kToolMessagesCount; ++id) {
        const QString key = toolMessageKey(ToolMessage(id));
        const QString original = englishToolMessage(ToolMessage(id));
        const auto found = file->messages.constFind(key);
        if (found == file->messages.cend()) {
            missing << messageLine(key, original);
            continue;
        }
        const QString &german = found.value();
        const std::string what = key.toStdString() + ": " + german.toStdString();
        EXPECT_EQ(placeholders(german), placeholders(original)) << what;
        EXPECT_EQ(leading(german), leading(original)) << what;
        EXPECT_EQ(trailing(german), trailing(original)) << what;
        EXPECT_EQ(count(german, u'\n'), count(original, u'\n')) << what;
        // Filled with words, nothing of the message's syntax is left over.
        QStringList words;
        for (int n = 1; n <= 9; ++n)
            words << QStringLiteral("w%1").arg(n);
        const QString filled = fillToolMessage(german, words);
        EXPECT_FALSE(filled.contains(QLatin1String("{%")) || filled.contains(u'%')) << what;
    }
    EXPECT_TRUE(missing.isEmpty()) << "Deutsch.lng lacks these messages (translate and add):\n"
                                   << missing.join(u'\n').toStdString();
}

} // namespace
} // namespace lf
