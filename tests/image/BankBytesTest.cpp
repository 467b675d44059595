#include "image/BankBytes.h"

#include "support/core/ProjectFiles.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Each store writes its field only, low byte first, keeping the low-order
// bytes of values that do not fit; the read gives back the stored number.
TEST(BankBytes, NumbersAreStoredInTheirFieldWidthLittleEndian) {
    const struct {
        int size;
        qint64 value;
        const char *bytes;
        std::uint32_t readBack;
    } cases[] = {
        {1, 44, "2C", 44},
        {1, 300, "2C", 44},
        {1, -1, "FF", 255},
        {2, 0x1234, "34 12", 0x1234},
        {2, 70000, "70 11", 4464},
        {2, -1, "FF FF", 0xFFFF},
        {4, 100000, "A0 86 01 00", 100000},
        {4, 0xFEDCBA98, "98 BA DC FE", 0xFEDCBA98},
        {4, -1, "FF FF FF FF", 0xFFFFFFFF},
        {4, 0x100000001, "01 00 00 00", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, " << c.value);
        QByteArray buffer(c.size + 2, char(0xAA));
        auto *field = reinterpret_cast<std::uint8_t *>(buffer.data()) + 1;
        switch (c.size) {
        case 1:
            bank::put8(field, c.value);
            break;
        case 2:
            bank::put16(field, c.value);
            break;
        default:
            bank::put32(field, c.value);
            break;
        }
        EXPECT_EQ(hexOf(buffer), "AA " + hexOf(hexBytes(c.bytes)) + " AA");
        EXPECT_EQ(bank::numberAt(field, c.size), c.readBack);
    }
}

} // namespace
} // namespace lf::test
