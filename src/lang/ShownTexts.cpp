/*
 * Builds, once per process on first call, the shown and the hidden index lists from the built-in
 * declarations. Shown-ness is then tested by binary search on the shown list.
 */
#include "lang/ShownTexts.h"

#include "lang/BuiltinTexts.h"

#include <algorithm>

namespace lf {

namespace {

// The declared entries seen so, ascending.
QList<int> indicesSeen(Seen seen) {
    QList<int> indices;
    for (const IndexedText &entry : builtinTexts()) {
        // An index that repeats the one just kept is skipped, so two declarations of the same
        // index in a row count once.
        if (entry.seen == seen && (indices.isEmpty() || indices.last() != entry.index))
            indices << entry.index;
    }
    return indices;
}

} // namespace

const QList<int> &shownTextIndices() {
    static const QList<int> shown = indicesSeen(Seen::Shown);
    return shown;
}

bool isShownText(int index) {
    const QList<int> &shown = shownTextIndices();
    // std::binary_search gives a right answer only if the list is ascending, so it relies on the
    // order of builtinTexts().
    return std::binary_search(shown.begin(), shown.end(), index);
}

const QList<int> &hiddenTextIndices() {
    static const QList<int> hidden = indicesSeen(Seen::Hidden);
    return hidden;
}

} // namespace lf
