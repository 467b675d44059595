#pragma once

#include "lang/IndexedText.h"

#include <vector>

namespace lf {

// The text of every index that no declaration of lang/texts/ names: the rest
// of the 6400 entries serves other models of the family and is never read
// here. A single blank, so that language files written for the full table
// keep lining up.
inline constexpr const char *kUnusedText = " ";

// Every entry that the windows declare, ascending by index.
const std::vector<IndexedText> &builtinTexts();

} // namespace lf
