#include "update/DevicePing.h"

#include "support/core/Fakes.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using Try = test::ScriptedPinger::Try;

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
        PingState state = PingState::Answered;
        const qint64 start = clock.nowMs();
        const PingResult result = pingDevice(pinger, clock, "127.0.0.7", state);
        EXPECT_EQ(result.answered, c.answered) << c.what;
        EXPECT_EQ(state, c.state) << c.what;
        EXPECT_TRUE(result.error.isEmpty()) << c.what;
        EXPECT_EQ(pinger.sent.size(), c.sends) << c.what;
        EXPECT_GE(clock.nowMs() - start, c.minMs) << c.what;
        EXPECT_LE(clock.nowMs() - start, c.maxMs) << c.what;
    }
}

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
        const PingResult result = pingDevice(pinger, clock, "host", state);
        EXPECT_FALSE(result.answered) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what;
        EXPECT_EQ(state, c.state) << c.what;
        EXPECT_EQ(pinger.sent.size(), c.sends) << c.what;
    }
}

} // namespace
} // namespace lf
