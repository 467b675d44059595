#pragma once

#include "cli/CommandDeclaration.h"

#include <QList>
#include <QString>

namespace lf::cli {

// The parts of linkforger-cli's manual page that follow from the commands'
// declarations, as roff: a SYNOPSIS section (one line per command) and a
// COMMANDS section (one subsection per command with its arguments and
// options). data/make_manpage.cmake puts them between the page's written
// sections; the program prints them with its hidden --man-page.
QString manPageSections(const QList<CommandDeclaration> &commands);

// text as roff prints it literally: backslashes, dashes and characters
// outside ASCII escaped, so that no word is read as a request or an escape.
QString roffText(const QString &text);

} // namespace lf::cli
