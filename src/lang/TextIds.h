#pragma once

// The string-table indices that the code reads, named and grouped by the
// window that shows them. Each window declares its names beside its entries
// (index, English text, shown or hidden) in its own file of lang/texts/; the
// build collects every such file into kTextDeclarations. The numbers are the
// contract with translators' language files: never renumber one.
#include "lang/TextDeclarations.h"
