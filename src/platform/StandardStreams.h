#pragma once

namespace lf {

// Readies the standard output and error of a command-line program: they
// carry exact bytes (UTF-8 with LF line ends on every system), and a closed
// pipe is an output that cannot be written, reported like any other, rather
// than a silent end by signal.
void prepareStandardStreams();

} // namespace lf
