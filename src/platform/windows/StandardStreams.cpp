#include "platform/StandardStreams.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace lf {

void prepareStandardStreams() {
    // The C library would turn every LF into CRLF.
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace lf
