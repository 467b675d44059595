#pragma once

namespace lf {

// One English text of the built-in string table at its fixed index.
struct IndexedText {
    int index;
    const char *text; // UTF-8
};

// Every text that this configurator's windows and messages use, ascending by
// index, each index once. Positions not listed hold a single blank.
extern const IndexedText kBuiltinTexts[];
extern const int kBuiltinTextsCount;

} // namespace lf
