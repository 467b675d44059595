/*
 * Drives pingDevice with a scripted pinger and a fake clock, so each echo's reply size and delay
 * come from a table and no real time or network is used. Each case checks the result, the
 * PingState left in the caller's variable, how many echoes were sent and how far the clock moved.
 * The address tests also check that text which is not a dotted IPv4 address is refused before any
 * echo. They check as well that pingFailureText and addressRefusal both give the same message
 * built from the loaded texts.
 */
#include "update/DevicePing.h"

#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "support/core/Fakes.h"
#include "support/core/Printers.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using Try = test::ScriptedPinger::Try;

// The time bounds fit a reply costing its own delay and a silent or late try costing 400 ms. One
// answer of 10 ms then silence sends 14 echoes and takes 10 + 13 × 400 = 5210 ms, inside 5001 to
// 5400. A 500 ms reply then two of 10 ms takes 400 + 10 + 10 = 420 ms. One answer alone never ends
// the ping; two in a row do.
TEST(DevicePing, TriesRepliesAndTheStateLeftBehind) {
    struct Case {
        const char *what;
        QList<Try> tries;
        bool answered;
        PingState state;
        int sends;
        qint64 minMs; // time the ping took, at least
        qint64 maxMs; // and at most
    } cases[] = {
        {"two answers end it at the second",
         {{64, 20}, {64, 30}},
         true,
         PingState::Answered,
         2,
         50,
         60},
        {"silence gives up past 5000 ms", {}, false, PingState::TimedOut, 13, 5001, 5400},
        {"a reply without data counts as none",
         {{0, 10}, {64, 10}, {64, 10}},
         true,
         PingState::Answered,
         3,
         30,
         40},
        {"a reply later than 400 ms is a silent try",
         {{64, 500}, {64, 10}, {64, 10}},
         true,
         PingState::Answered,
         3,
         420,
         440},
        {"the last report decides: an answer, then silence to the end",
         {{64, 10}},
         false,
         PingState::TimedOut,
         14,
         5001,
         5400},
        {"a reply at exactly 400 ms still counts",
         {{64, 400}, {64, 400}},
         true,
         PingState::Answered,
         2,
         800,
         800},
    };
    for (const Case &c : cases) {
        test::FakeClock clock;
        test::ScriptedPinger pinger(clock);
        pinger.tries = c.tries;
        // Starting from Answered means the TimedOut cases only pass if pingDevice overwrote the
        // state.
        PingState state = PingState::Answered;
        const qint64 start = clock.nowMs();
        const PingResult result = pingDevice(pinger, clock, "127.0.0.7", state);
        EXPECT_EQ(result.answered, c.answered) << c.what;
        EXPECT_EQ(state, c.state) << c.what;
        // Silence and timing out are not errors: the error text stays empty in every case here.
        EXPECT_TRUE(result.error.isEmpty()) << c.what;
        EXPECT_EQ(pinger.sent.size(), c.sends) << c.what;
        EXPECT_GE(clock.nowMs() - start, c.minMs) << c.what;
        EXPECT_LE(clock.nowMs() - start, c.maxMs) << c.what;
    }
}

// Each entry of sent pairs where the echo went with what it carried; the first echo must carry the
// address text itself.
TEST(DevicePing, EachEchoCarriesTheAddressTextToThatAddress) {
    test::FakeClock clock;
    test::ScriptedPinger pinger(clock);
    pinger.tries = {{64, 10}, {64, 10}};
    PingState state;
    pingDevice(pinger, clock, "127.0.0.9", state);
    ASSERT_EQ(pinger.sent.size(), 2);
    EXPECT_EQ(pinger.sent[0].first, "127.0.0.9");
    EXPECT_EQ(pinger.sent[0].second, "127.0.0.9");
}

// The state starts as TimedOut, yet an error at the first echo expects NoReply. So the state is
// set before echoing, and an error keeps whatever the last finished echo left.
TEST(DevicePing, AnErrorEndsThePingAndLeavesTheStateAsItWas) {
    struct Case {
        const char *what;
        QList<Try> tries;
        PingState state;
        int sends;
    } cases[] = {
        {"at the first echo", {{std::nullopt, 0, "cannot resolve"}}, PingState::NoReply, 1},
        {"after an answer", {{64, 10}, {std::nullopt, 0, "socket gone"}}, PingState::Answered, 2},
    };
    for (const Case &c : cases) {
        test::FakeClock clock;
        test::ScriptedPinger pinger(clock);
        pinger.tries = c.tries;
        PingState state = PingState::TimedOut;
        const PingResult result = pingDevice(pinger, clock, "127.0.0.3", state);
        // Even after an answer, a later error makes the whole ping unanswered.
        EXPECT_FALSE(result.answered) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what;
        EXPECT_EQ(state, c.state) << c.what;
        EXPECT_EQ(pinger.sent.size(), c.sends) << c.what;
    }
}

// A typo in the address is refused before any echo: nothing is sent, so no
// pinger gets the chance to look a name up, and no time passes.
TEST(DevicePing, ATextThatIsNoAddressIsRefusedWithoutAnEcho) {
    // The default texts supply the header line that both failure texts put before the reason.
    StringTable strings;
    Load_Default_Texts(strings);
    const struct Case {
        const char *address;
        const char *reason;
    } cases[] = {
        {"abc.0.0.2", "\"abc.0.0.2\" is not a dotted IPv4 address: part 1, \"abc\", is not a whole "
                      "number from 0 to 255"},
        {"l92.168.1.1", "\"l92.168.1.1\" is not a dotted IPv4 address: part 1, \"l92\", is not a "
                        "whole number from 0 to 255"},
        {"127..0.1", "\"127..0.1\" is not a dotted IPv4 address: part 2, \"\", is not a whole "
                     "number from 0 to 255"},
        {"127.0.0.256", "\"127.0.0.256\" is not a dotted IPv4 address: part 4, \"256\", is not a "
                        "whole number from 0 to 255"},
        {"localhost", "\"localhost\" is not a dotted IPv4 address: the device's address is four "
                      "whole numbers from 0 to 255 with a dot between them, such as "
                      "192.168.2.205 (host names are not looked up)"},
    };
    for (const Case &c : cases) {
        test::FakeClock clock;
        test::ScriptedPinger pinger(clock);
        pinger.tries = {{64, 10}, {64, 10}}; // a pinger that would answer anything
        PingState state = PingState::Answered;
        const PingResult result = pingDevice(pinger, clock, c.address, state);
        EXPECT_FALSE(result.answered) << c.address;
        EXPECT_EQ(result.error, c.reason) << c.address;
        // A refused address reports NoReply even though the state started as Answered.
        EXPECT_EQ(state, PingState::NoReply) << c.address;
        EXPECT_TRUE(pinger.sent.isEmpty()) << c.address;
        // No wait on the clock shows the refusal came before any echo or timeout.
        EXPECT_EQ(clock.waits, 0) << c.address;
        // The told text is the loaded header, a line break, then the refusal reason unchanged.
        const QString told = "Error!!! Check the Ip Address\n" + QString::fromUtf8(c.reason);
        EXPECT_EQ(pingFailureText(result, state, strings), told) << c.address;
        EXPECT_EQ(addressRefusal(c.address, strings), told) << c.address;
    }
    // A valid dotted address gets no refusal at all.
    EXPECT_EQ(addressRefusal("127.0.0.1", strings), std::nullopt);
}

} // namespace
} // namespace lf
