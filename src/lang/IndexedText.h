#pragma once

#include <span>

namespace lf {

// Whether a window shows an entry, or reads it into a control that always
// stays hidden (rows and steps of other models of the family).
enum class Seen : bool { Shown, Hidden };

// One English text of the built-in string table at its fixed index.
struct IndexedText {
    int index;
    const char *text; // UTF-8
    Seen seen = Seen::Shown;
};

// The entries that one file of lang/texts/ declares.
struct TextDeclaration {
    const char *file; // its name without ".h"
    std::span<const IndexedText> entries;
};

} // namespace lf
