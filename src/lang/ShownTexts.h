#pragma once

#include <QList>

namespace lf {

// The string-table entries that this configurator shows: every caption, hint,
// list item, column title and message that a window or a message box takes
// from the table, ascending. The other 6400 - n entries serve other models
// and are never seen; a translation is complete when it sets all of these.
const QList<int> &shownTextIndices();
bool isShownText(int index);

// Entries that the windows read into controls that always stay hidden (the
// step labels 5 to 8, the port rows of other models): read, never seen.
const QList<int> &hiddenTextIndices();

} // namespace lf
