/*
 * Ignores SIGPIPE, so writing to a closed pipe fails with EPIPE instead of ending the process.
 */
#include "platform/StandardStreams.h"

#include <csignal>

namespace lf {

void prepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace lf
