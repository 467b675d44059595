#pragma once

// The numbers of a bank, stored in their fields.

#include <QtGlobal>

#include <cstdint>

namespace lf::bank {

// Numbers are stored in their field width, keeping the low-order bytes: a
// value of 300 in a one-byte field stores 44, -1 stores 255.
inline void put8(std::uint8_t *at, qint64 value) {
    at[0] = std::uint8_t(value);
}
inline void put16(std::uint8_t *at, qint64 value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}
inline void put32(std::uint8_t *at, qint64 value) {
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

} // namespace lf::bank
