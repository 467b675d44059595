// The POSIX pinger is not built on Windows.
#ifndef _WIN32

#include "platform/posix/PingHost.h"
#include "support/core/Printers.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

// Each row goes through readPingHost, and only the field its kind makes meaningful is checked: the
// address for Address, the trimmed text for Name, and for Invalid only that some reason is
// present.
TEST(PingHost, TextsAreAddressesNamesOrRefused) {
    using Kind = PingHost::Kind;
    // One row holds the input, the kind expected, and the address or name expected; fields the
    // kind does not use are zero or empty.
    struct Case {
        const char *text;
        Kind kind;
        quint32 address;
        const char *name;
    } cases[] = {
        {"127.0.0.1", Kind::Address, 0x7f000001, ""},
        {" 127.1.2.3\t", Kind::Address, 0x7f010203, ""},
        // Decimal as the address fields read it; inet_aton would read octal 8.
        {"127.010.0.1", Kind::Address, 0x7f0a0001, ""},
        {"255.255.255.255", Kind::Address, 0xffffffff, ""},
        {"localhost", Kind::Name, 0, "localhost"},
        {" gateway-1.example. ", Kind::Name, 0, "gateway-1.example."},
        {"nonexistent.invalid", Kind::Name, 0, "nonexistent.invalid"},
        // Numeric, but not four numbers 0..255: never for a resolver.
        {"1.2.3", Kind::Invalid, 0, ""},
        {"256.1.1.1", Kind::Invalid, 0, ""},
        {"1.2.3.4.5", Kind::Invalid, 0, ""},
        {"1..3.4", Kind::Invalid, 0, ""},
        {"127.1", Kind::Invalid, 0, ""},
        {"2130706433", Kind::Invalid, 0, ""},
        {"017700000001", Kind::Invalid, 0, ""},
        {"1.2.3.4.", Kind::Invalid, 0, ""},
        // inet_aton's other lenient forms.
        {"0x7f.0.0.1", Kind::Invalid, 0, ""},
        {"0x7f000001", Kind::Invalid, 0, ""},
        {"127.0.0.1 junk", Kind::Invalid, 0, ""},
        // Not a host name.
        {"::1", Kind::Invalid, 0, ""},
        {"two words", Kind::Invalid, 0, ""},
        {"host..example", Kind::Invalid, 0, ""},
        {"", Kind::Invalid, 0, ""},
        {" \t", Kind::Invalid, 0, ""},
    };
    // Texts are decoded from UTF-8 before parsing, and each expectation streams the input so that
    // a failing row names itself.
    for (const Case &c : cases) {
        const PingHost host = readPingHost(QString::fromUtf8(c.text));
        EXPECT_EQ(host.kind, c.kind) << c.text;
        switch (c.kind) {
        case Kind::Address:
            EXPECT_EQ(host.address, c.address) << c.text;
            break;
        case Kind::Name:
            EXPECT_EQ(host.text, QString::fromUtf8(c.name)) << c.text;
            break;
        case Kind::Invalid:
            // The reason for the user.
            EXPECT_FALSE(host.text.isEmpty()) << c.text;
            break;
        }
    }
}

// pingAddress returns the parse as a Result, and its failure text must quote the input in double
// quotes.
TEST(PingHost, AnInvalidTextIsNamedInTheFailure) {
    const Result<quint32> address = pingAddress("256.1.1.1");
    ASSERT_FALSE(address.ok());
    EXPECT_TRUE(address.error().contains("\"256.1.1.1\"")) << address.error().toStdString();
}

// The most significant byte is written first, so 0x7f010203 becomes 127.1.2.3.
TEST(PingHost, AddressesAreWrittenDotted) {
    EXPECT_EQ(dottedAddress(0x7f010203), "127.1.2.3");
    EXPECT_EQ(dottedAddress(0xffffffff), "255.255.255.255");
}

} // namespace
} // namespace lf

#endif
