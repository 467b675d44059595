#pragma once

// What every fuzz target shares: the input as bytes that are not copied (and
// not terminated, so that a reader relying on a terminator is caught), and a
// check that ends the run like a crash when a reader breaks its promise.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace lf::fuzz {

inline QByteArray inputBytes(const std::uint8_t *data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// libFuzzer keeps the input that got here as a crash artifact.
inline void require(bool promise, const char *what) {
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace lf::fuzz
