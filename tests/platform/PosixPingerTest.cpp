// The POSIX pinger is not built on Windows.
#ifndef _WIN32

#include "platform/posix/PosixPinger.h"
#include "support/core/PingerWait.h"
#include "support/core/Printers.h"
#include "support/core/StandInPrograms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <vector>

namespace lf {
namespace {

using namespace std::chrono_literals;
using Way = PosixPinger::Way;

constexpr auto kReplyLimit = 2s;
// Longer than a caller waits for one try.
constexpr auto kSilenceLimit = 1s;

const char *wayName(Way way) {
    switch (way) {
    case Way::DatagramSocket:
        return "datagram socket";
    case Way::RawSocket:
        return "raw socket";
    case Way::PingProgram:
        return "ping program";
    }
    return "?";
}

// The ways to let a pinger try: all in their order, or one alone.
struct WayChoice {
    const char *name;
    QList<Way> ways;
};
void PrintTo(const WayChoice &choice, std::ostream *os) {
    *os << choice.name;
}

class PosixPingerLoopback : public testing::TestWithParam<WayChoice> {};

TEST_P(PosixPingerLoopback, EachRequestIsAnsweredWithItsDataSize) {
    PosixPinger pinger({GetParam().ways, {}});
    const Status first = pinger.send("127.0.0.1", "hello");
    if (!first && !pinger.unavailableReason().isEmpty())
        GTEST_SKIP() << pinger.unavailableReason().toStdString();
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    ASSERT_TRUE(pinger.way());
    EXPECT_TRUE(GetParam().ways.contains(*pinger.way()));
    std::cout << "sent by the " << wayName(*pinger.way()) << '\n';
    EXPECT_EQ(test::waitForReply(pinger, kReplyLimit), 5);

    // The next request is answered with its own size, also where it follows
    // the first without a wait.
    ASSERT_TRUE(pinger.send("127.0.0.1", QByteArray(32, 'x')).ok());
    ASSERT_TRUE(pinger.send("127.0.0.1", QByteArray(9, 'y')).ok());
    EXPECT_EQ(test::waitForReply(pinger, kReplyLimit), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PosixPingerLoopback,
    testing::Values(WayChoice{"InTheirOrder", PosixPinger::defaultOptions().ways},
                    WayChoice{"DatagramSocket", {Way::DatagramSocket}},
                    WayChoice{"RawSocket", {Way::RawSocket}},
                    WayChoice{"PingProgram", {Way::PingProgram}}),
    [](const testing::TestParamInfo<WayChoice> &info) { return std::string(info.param.name); });

TEST(PosixPinger, TextsThatAreNoHostFailBeforeAnythingIsSent) {
    for (const char *text : {"1.2.3", "256.1.1.1", "127.1", "0x7f.0.0.1", "", "::1"}) {
        PosixPinger pinger;
        const Status sent = pinger.send(text, "hello");
        EXPECT_FALSE(sent.ok()) << text;
        EXPECT_FALSE(sent.error().isEmpty()) << text;
        // Not even a socket was opened.
        EXPECT_FALSE(pinger.way()) << text;
        EXPECT_EQ(pinger.poll(), std::nullopt) << text;
    }
}

// A stand-in for the system's ping: it notes its arguments and answers by the
// data size asked for, so that no packet is sent.
class FakePingProgram {
public:
    FakePingProgram() {
        test::writeShellProgram(m_folder.filePath("ping"),
                                "echo \"$*\" >> \"$(dirname \"$0\")/calls\"\n"
                                "case \"$*\" in\n"
                                "*\" -s 5 \"*) exit 0 ;;\n"
                                "*\" -s 6 \"*) exit 1 ;;\n"
                                "*\" -s 7 \"*) sleep 0.3; exit 0 ;;\n"
                                "esac\n"
                                "exit 2\n");
    }
    QString folder() const { return m_folder.path(); }
    QByteArray calls() const {
        QFile file(m_folder.filePath("calls"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
};

TEST(PosixPingerProgram, ExitCodeZeroOfTheLastRunIsTheAnswer) {
    constexpr const char *kNoHost = "256.1.1.1";
    struct Send {
        const char *host;
        int dataSize;
    };
    struct Case {
        const char *what;
        std::vector<Send> sends; // one after the other
        std::optional<int> answer;
    } cases[] = {
        {"answered", {{"127.0.0.1", 5}}, 5},
        {"not answered", {{"127.0.0.1", 6}}, std::nullopt},
        // The first run would answer later; the second request ends it.
        {"an earlier run answers late", {{"127.0.0.1", 7}, {"127.0.0.1", 6}}, std::nullopt},
        {"an earlier run did not answer", {{"127.0.0.1", 6}, {"127.0.0.1", 5}}, 5},
        // A request that fails ends the earlier run as well.
        {"a later request fails", {{"127.0.0.1", 7}, {kNoHost, 5}}, std::nullopt},
    };
    for (const Case &c : cases) {
        FakePingProgram program;
        PosixPinger pinger({{Way::PingProgram}, {program.folder()}});
        for (const Send &send : c.sends) {
            const Status sent = pinger.send(send.host, QByteArray(send.dataSize, 'x'));
            EXPECT_EQ(sent.ok(), send.host != kNoHost) << c.what;
        }
        EXPECT_EQ(pinger.way(), Way::PingProgram) << c.what;
        // A run that answers does so well within the limit; where none should,
        // the wait outlasts the late one by far.
        EXPECT_EQ(test::waitForReply(pinger, c.answer ? kReplyLimit : kSilenceLimit), c.answer)
            << c.what;
    }
}

TEST(PosixPingerProgram, OneEchoOfTheDataSizeToTheDottedAddress) {
    FakePingProgram program;
    PosixPinger pinger({{Way::PingProgram}, {program.folder()}});
    ASSERT_TRUE(pinger.send("127.000.0.1", "hello").ok());
    ASSERT_EQ(test::waitForReply(pinger, kReplyLimit), 5);
    EXPECT_EQ(program.calls(), "-n -c 1 -W 1 -s 5 127.0.0.1\n");
}

TEST(PosixPingerProgram, NoProgramLeavesNoWayAndSaysSo) {
    QTemporaryDir empty;
    PosixPinger pinger({{Way::PingProgram}, {empty.path()}});
    EXPECT_TRUE(pinger.unavailableReason().isEmpty());
    const Status sent = pinger.send("127.0.0.1", "hello");
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error(), pinger.unavailableReason());
    EXPECT_TRUE(sent.error().contains("no ping program was found in " +
                                      QDir::toNativeSeparators(empty.path())))
        << sent.error().toStdString();
    EXPECT_FALSE(pinger.way());
    EXPECT_EQ(pinger.poll(), std::nullopt);
}

} // namespace
} // namespace lf

#endif
