// The built-in English string table, collected from the windows' declarations
// in lang/texts/. A language file may replace any of its texts.
#include "lang/BuiltinTexts.h"

#include "lang/TextIds.h"

#include <algorithm>

namespace lf {

const std::vector<IndexedText> &builtinTexts() {
    static const std::vector<IndexedText> texts = [] {
        std::vector<IndexedText> all;
        for (const TextDeclaration &declaration : txt::kTextDeclarations)
            all.insert(all.end(), declaration.entries.begin(), declaration.entries.end());
        std::stable_sort(all.begin(), all.end(), [](const IndexedText &a, const IndexedText &b) {
            return a.index < b.index;
        });
        return all;
    }();
    return texts;
}

} // namespace lf
