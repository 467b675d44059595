#pragma once

#include "cli/CliCommand.h"

#include <memory>
#include <vector>

namespace lf::cli {

// Every command of linkforger-cli, in the order of the help. A new command is
// one line in CommandTable.cpp.
std::vector<std::unique_ptr<CliCommand>> allCommands();

// The help of linkforger-cli: every command's synopsis and summary.
QString programHelp();

// What linkforger-cli without arguments prints on standard error: the usage
// lines and the way to the help.
QString shortUsage();

// linkforger-cli with arguments (without the program's name): a command, the
// help, the version, or the completion data or the manual page's sections of
// every command (hidden words for data/make_completion.cmake and
// data/make_manpage.cmake).
int runCommandLine(QStringList arguments, CliStreams &io);

} // namespace lf::cli
