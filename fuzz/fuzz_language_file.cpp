// One input as a language file: decoded, split into lines, each STR line
// read into a copy of the built-in table.

#include "FuzzInput.h"

#include "lang/LanguageFile.h"

#include <QRegularExpression>

using namespace lf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const StringTable builtin = [] {
        StringTable t;
        Load_Default_Texts(t);
        return t;
    }();
    const QByteArray bytes = fuzz::inputBytes(data, size);
    StringTable table = builtin;
    applyLanguageFile(table, bytes);
    fuzz::require(table.size() == StringTable::kSize, "a language file never adds an entry");

    // The template that `strings` writes reads back to the same table, so
    // every entry a line of a language file sets must survive its own line.
    // (Lines split as the reader splits them: at CR, LF or CR LF.)
    const QString text = decodeLanguageText(bytes);
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const auto entry = parseLanguageLine(line, table.bound());
        if (!entry)
            continue;
        const auto back = parseLanguageLine(languageLine(entry->index, entry->text), table.bound());
        fuzz::require(back && back->index == entry->index && back->text == entry->text,
                      "a text reads back from its own line");
    }
    return 0;
}
