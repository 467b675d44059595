#include "common/IpAddress.h"
#include "support/core/Printers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(SplitIpAddress, CasesGiveResultAndTheTrimmedParts) {
    struct Case {
        const char *address;
        bool valid;
        QStringList parts;
    } cases[] = {
        {"192.168.2.205", true, {"192", "168", "2", "205"}},
        {"  192 . 168 .\t2 . 205  ", true, {"192", "168", "2", "205"}},
        {"010.0.0.255", true, {"010", "0", "0", "255"}}, // leading zeros kept as typed
        {"0.0.0.0", true, {"0", "0", "0", "0"}},
        // Three parts: the third dot is missing, the two parts found are handed out.
        {"1.2.3", false, {"1", "2", "", ""}},
        // Five parts: the fourth part "4.5" is not a whole number.
        {"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},
        {"1..3.4", false, {"1", "", "3", "4"}},
        {"1.2.3.256", false, {"1", "2", "3", "256"}},
        {"256.2.3.4", false, {"256", "2", "3", "4"}},
        {"1.2.3.-1", false, {"1", "2", "3", "-1"}},
        {"1.2.3.4 x", false, {"1", "2", "3", "4 x"}},
        {"", false, {"", "", "", ""}},
    };
    for (const Case &c : cases) {
        QString p1 = "old", p2 = "old", p3 = "old", p4 = "old";
        EXPECT_EQ(Split_IP_Address(c.address, p1, p2, p3, p4), c.valid) << c.address;
        EXPECT_EQ(QStringList({p1, p2, p3, p4}), c.parts) << c.address;
    }
}

} // namespace
} // namespace lf
