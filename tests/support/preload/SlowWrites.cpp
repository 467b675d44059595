// Preloaded (LD_PRELOAD) into a program started by a kill test: every write to
// a regular file pauses first and takes at most 256 bytes, and every rename and
// sync pauses too, so that a kill at a random moment often lands in the
// middle of a save. The pause in microseconds comes from LF_SLOW_WRITE_US;
// without it nothing is slowed.

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

namespace {

long pauseMicroseconds() {
    static const long pause = [] {
        const char *text = std::getenv("LF_SLOW_WRITE_US");
        return text ? std::strtol(text, nullptr, 10) : 0L;
    }();
    return pause;
}

template <typename Function> Function *next(const char *name) {
    return reinterpret_cast<Function *>(dlsym(RTLD_NEXT, name));
}

bool slowed(int fd) {
    struct stat info {};
    return pauseMicroseconds() > 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

void holdOn() {
    if (pauseMicroseconds() > 0)
        usleep(useconds_t(pauseMicroseconds()));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *data, std::size_t size) {
    static auto *const real = next<ssize_t(int, const void *, std::size_t)>("write");
    if (slowed(fd)) {
        holdOn();
        if (size > 256)
            size = 256;
    }
    return real(fd, data, size);
}

int rename(const char *from, const char *to) noexcept {
    static auto *const real = next<int(const char *, const char *)>("rename");
    holdOn();
    return real(from, to);
}

int fsync(int fd) {
    static auto *const real = next<int(int)>("fsync");
    holdOn();
    return real(fd);
}
}
