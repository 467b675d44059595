#include "image/BankCodes.h"

#include "params/RegionalRules.h"

#include "support/core/Printers.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// The device's code of each band of the parameter window's list, read from
// the text in any letter case and blanks around it, and named back as the
// list spells it.
TEST(BankCodes, RfBandsBothWays) {
    const struct {
        const char *text;
        std::uint8_t code;
    } bands[] = {{"AS923", 0}, {"AU915", 1}, {"EU868", 5},       {"KR920", 6},
                 {"IN865", 7}, {"US915", 8}, {"US915-Hybrid", 9}};
    ASSERT_EQ(rfBandTexts().size(), qsizetype(std::size(bands)));
    for (qsizetype i = 0; i < rfBandTexts().size(); ++i) {
        const QString text = QLatin1String(bands[i].text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(rfBandTexts().at(i), text);
        EXPECT_EQ(rfBandCode(text), bands[i].code);
        EXPECT_EQ(rfBandCode(QStringLiteral("\t") + text.toLower() + QStringLiteral(" ")),
                  bands[i].code);
        EXPECT_EQ(rfBandTextOfCode(bands[i].code), text);
    }
    for (const char *other : {"", "EU433", "US915 Hybrid", "EU 868"})
        EXPECT_EQ(rfBandCode(QLatin1String(other)), 0) << other;
    for (std::uint8_t code : {2, 3, 4, 10, 255})
        EXPECT_FALSE(rfBandTextOfCode(code).has_value()) << int(code);
}

} // namespace
} // namespace lf::test
