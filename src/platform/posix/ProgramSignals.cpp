#include "platform/ProgramStarter.h"

#include <cstring>

#include <signal.h>

namespace lf {

QString signalName(int signal) {
    // sigabbrev_np is the one name list of glibc that does not depend on the
    // locale ("TERM", not "Terminated").
    const char *name = signal > 0 ? ::sigabbrev_np(signal) : nullptr;
    if (name == nullptr)
        return {};
    return QStringLiteral("SIG") + QString::fromLatin1(name);
}

} // namespace lf
