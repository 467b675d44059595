#pragma once

// The numbers of a bank, stored and read in their fields. The compiler and the
// decoder both go through these, so a bank reads back as it was written.

#include <QtEndian>

#include <cstdint>

namespace lf::bank {

// Numbers are stored in their field width, keeping the low-order bytes: a
// value of 300 in a one-byte field stores 44, -1 stores 255.
inline void put8(std::uint8_t *at, qint64 value) {
    at[0] = std::uint8_t(value);
}
inline void put16(std::uint8_t *at, qint64 value) {
    qToLittleEndian(std::uint16_t(value), at);
}
inline void put32(std::uint8_t *at, qint64 value) {
    qToLittleEndian(std::uint32_t(value), at);
}

// The unsigned number of a field of 1, 2 or 4 bytes.
inline std::uint32_t numberAt(const std::uint8_t *at, int size) {
    switch (size) {
    case 1:
        return at[0];
    case 2:
        return qFromLittleEndian<std::uint16_t>(at);
    default:
        Q_ASSERT(size == 4);
        return qFromLittleEndian<std::uint32_t>(at);
    }
}

} // namespace lf::bank
