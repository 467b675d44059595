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

// A device address is four decimal numbers; every other text is refused
// with its reason and never goes to a resolver.
TEST(DeviceAddress, DottedNumbersAreAddressesEverythingElseIsRefused) {
    struct Case {
        const char *text;
        quint32 address; // when reason is null
        const char *reason;
    } cases[] = {
        {"127.0.0.1", 0x7f000001, nullptr},
        {" 127.1.2.3\t", 0x7f010203, nullptr},
        {"127 . 0 .\t0 . 9", 0x7f000009, nullptr}, // the window's fields, blanks typed
        // Decimal as the address fields read it; inet_aton would read octal 8.
        {"127.010.0.1", 0x7f0a0001, nullptr},
        {"0.0.0.0", 0, nullptr},
        {"255.255.255.255", 0xffffffff, nullptr},
        // Typos in the window's fields.
        {"abc.0.0.2", 0,
         "\"abc.0.0.2\" is not a dotted IPv4 address: part 1, \"abc\", is not a "
         "whole number from 0 to 255"},
        {"l92.168.1.1", 0, "part 1, \"l92\","},
        {"192.168.1.O", 0, "part 4, \"O\","},
        {"1..3.4", 0, "part 2, \"\","},
        {"...", 0, "part 1, \"\","},
        {"256.1.1.1", 0, "part 1, \"256\","},
        {"1.2.3.1000", 0, "part 4, \"1000\","},
        {"+1.2.3.4", 0, "part 1, \"+1\","},
        {"1.2.-0.4", 0, "part 3, \"-0\","},
        {"1.2.3.4 x", 0, "part 4, \"4 x\","},
        {"0x7f.0.0.1", 0, "part 1, \"0x7f\","},
        {"1.2.3.4.", 0, "four whole numbers"},
        // Not four parts: inet_aton's short forms, names, other families.
        {"1.2.3", 0,
         "\"1.2.3\" is not a dotted IPv4 address: the device's address is four whole "
         "numbers from 0 to 255 with a dot between them, such as 192.168.2.205 (host "
         "names are not looked up)"},
        {"1.2.3.4.5", 0, "four whole numbers"},
        {"127.1", 0, "four whole numbers"},
        {"2130706433", 0, "four whole numbers"},
        {"0x7f000001", 0, "four whole numbers"},
        {"localhost", 0, "\"localhost\" is not a dotted IPv4 address: the device's address"},
        {"gateway-1.example", 0, "four whole numbers"},
        {"::1", 0, "four whole numbers"},
        {"", 0, "No device address was given"},
        {" \t", 0, "No device address was given"},
    };
    for (const Case &c : cases) {
        const Result<quint32> read = readDeviceAddress(QString::fromUtf8(c.text));
        if (!c.reason) {
            ASSERT_TRUE(read.ok()) << c.text << ": " << read.error().toStdString();
            EXPECT_EQ(read.value(), c.address) << c.text;
        } else {
            ASSERT_FALSE(read.ok()) << c.text;
            EXPECT_TRUE(read.error().contains(QString::fromUtf8(c.reason)))
                << c.text << ": " << read.error().toStdString();
        }
    }
}

TEST(DeviceAddress, AddressesAreWrittenDotted) {
    EXPECT_EQ(dottedAddress(0x7f010203), "127.1.2.3");
    EXPECT_EQ(dottedAddress(0xffffffff), "255.255.255.255");
    EXPECT_EQ(dottedAddress(0), "0.0.0.0");
}

} // namespace
} // namespace lf
