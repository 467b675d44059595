// Checks that need a network of their own: which way the pinger picks when
// the system allows less, a host that never answers, a name refused without a
// lookup, forged replies. A copy of this program runs them inside a
// private network namespace made with `unshare -rn`, where only the loopback
// interface exists, so nothing can leave the machine whatever is sent.

#ifdef __linux__

#include "platform/posix/IcmpEcho.h"
#include "platform/posix/PosixPinger.h"
#include "support/core/PingerWait.h"
#include "support/core/Printers.h"
#include "support/core/StandInPrograms.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/capability.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lf {
namespace {

using namespace std::chrono_literals;
using Way = PosixPinger::Way;

// Set only in the environment of the copy that PassesInside starts; the copy registers the inside
// cases only when this is present.
constexpr char kInsideVariable[] = "LF_PINGER_INSIDE_PRIVATE_NETWORK";
// The suite the inside cases are registered under, which is also the first half of the
// --gtest_filter given to the copy.
constexpr char kInsideSuite[] = "PingerInsidePrivateNetwork";
constexpr auto kReplyLimit = 2s;
// Longer than a caller waits for one try.
constexpr auto kSilenceLimit = 1s;
constexpr quint32 kLoopback = 0x7f000001;   // 127.0.0.1
// The source of the forged reply that matches the request but does not come from the pinged
// address.
constexpr quint32 kSecondAddr = 0x7f000002; // 127.0.0.2

// ---- Setting up the private network (inside) ----

QString systemReason() {
    // Reads errno as it stands, so it must be called straight after the failing call, before
    // anything can overwrite errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Empty when done, else why not.
QString bringLoopbackUp() {
    // Any IPv4 socket will do as a handle for the interface ioctls.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return "no socket for the interface flags: " + systemReason();
    ifreq request{};
    // Copies at most IFNAMSIZ - 1 bytes into the zeroed request, so the name stays
    // null-terminated.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    QString problem;
    // The flags are read first and written back with IFF_UP added, so the interface's other flags
    // keep their values.
    if (::ioctl(fd, SIOCGIFFLAGS, &request) < 0)
        problem = "cannot read the loopback flags: " + systemReason();
    request.ifr_flags |= IFF_UP;
    // The write is tried only if the read worked, and the first problem is returned; the socket is
    // closed on every path.
    if (problem.isEmpty() && ::ioctl(fd, SIOCSIFFLAGS, &request) < 0)
        problem = "cannot bring the loopback interface up: " + systemReason();
    ::close(fd);
    return problem;
}

QString setIpv4Setting(const char *name, const QByteArray &value) {
    QFile file(QStringLiteral("/proc/sys/net/ipv4/") + name);
    // The open, a write of every byte, and the flush must all succeed; otherwise the message names
    // the setting, the value and the file's error.
    if (!file.open(QIODevice::WriteOnly) || file.write(value) != value.size() || !file.flush())
        return QStringLiteral("cannot set net.ipv4.%1 to %2 in the private network: %3")
            .arg(name, QString::fromLatin1(value), file.errorString());
    return {};
}

// Aggregate-initialized in field order, so {false} refuses datagram sockets but keeps echoes
// answered, and {true, false} allows datagram sockets but silences echoes.
struct NetworkSetup {
    // Whether this program may open ICMP datagram sockets.
    bool datagramSockets = true;
    bool answerEchoes = true;
};

// Steps run in order and stop at the first problem: loopback up, the group range, a check that
// datagram sockets are really refused, then whether echoes are answered. An empty result means
// success.
QString setUpNetwork(const NetworkSetup &setup) {
    QString problem = bringLoopbackUp();
    // The namespace's root group, which this program runs as. Where they are
    // not wanted, a new network's own range stays: it includes no group (and
    // only the root group could be written here).
    if (problem.isEmpty() && setup.datagramSockets)
        problem = setIpv4Setting("ping_group_range", "0 0");
    // When datagram sockets are not wanted, the case depends on the new namespace refusing them;
    // if one opens anyway, this is reported so the case skips instead of testing the wrong
    // fallback.
    if (problem.isEmpty() && !setup.datagramSockets) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            problem = QStringLiteral("a new network allows ICMP datagram sockets here");
        }
    }
    if (problem.isEmpty())
        problem = setIpv4Setting("icmp_echo_ignore_all", setup.answerEchoes ? "0" : "1");
    return problem;
}

// Takes CAP_NET_RAW away from this thread, the one that opens the sockets.
QString dropRawSocketCapability() {
    // Version 3 of the header takes _LINUX_CAPABILITY_U32S_3 data words; pid 0 means the calling
    // thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return "cannot read the capabilities: " + systemReason();
    // Capability n sits in word n / 32 at bit n % 32. The bit is cleared from the effective,
    // permitted and inheritable sets alike.
    const quint32 bit = 1u << (CAP_NET_RAW % 32);
    data[CAP_NET_RAW / 32].effective &= ~bit;
    data[CAP_NET_RAW / 32].permitted &= ~bit;
    data[CAP_NET_RAW / 32].inheritable &= ~bit;
    if (::syscall(SYS_capset, &header, data) != 0)
        return "cannot drop CAP_NET_RAW: " + systemReason();
    return {};
}

// Runs a setup step that returns a problem text, and skips the test when the text is not empty.
// GTEST_SKIP returns from the enclosing void function, so nothing after it runs.
#define SET_UP_OR_SKIP(expression)                                                                 \
    do {                                                                                           \
        const QString problem = (expression);                                                      \
        if (!problem.isEmpty())                                                                    \
            GTEST_SKIP() << problem.toStdString();                                                 \
    } while (false)

// A ping program that answers at once without sending anything.
class AnsweringPingProgram {
public:
    // The script exits 0 whatever its arguments, which the pinger takes as an answer.
    AnsweringPingProgram() { test::writeShellProgram(m_folder.filePath("ping"), "exit 0\n"); }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// ---- The cases (inside) ----

void datagramSocketComesFirst() {
    SET_UP_OR_SKIP(setUpNetwork({true}));
    PosixPinger pinger;
    ASSERT_TRUE(pinger.send("127.0.0.1", "hello").ok());
    EXPECT_EQ(pinger.way(), Way::DatagramSocket);
    EXPECT_EQ(test::waitForReply(pinger, kReplyLimit), 5);
    // A name is refused, not resolved, even one the hosts file knows; the
    // pinger still answers the next address.
    const Status byName = pinger.send("localhost", "hello!");
    // The refused name leaves the pinger usable: the next send to an address succeeds, and its
    // 6-byte reply is the one waited for.
    ASSERT_FALSE(byName.ok());
    EXPECT_TRUE(byName.error().contains("host names are not looked up"))
        << byName.error().toStdString();
    ASSERT_TRUE(pinger.send("127.0.0.1", "hello!").ok());
    EXPECT_EQ(test::waitForReply(pinger, kReplyLimit), 6);
}

// Datagram sockets are refused, but the namespace's root still holds CAP_NET_RAW, so the default
// order falls through to the raw socket.
void rawSocketWhereTheGroupRangeRefuses() {
    SET_UP_OR_SKIP(setUpNetwork({false}));
    PosixPinger pinger;
    ASSERT_TRUE(pinger.send("127.0.0.1", "hello").ok());
    EXPECT_EQ(pinger.way(), Way::RawSocket);
    EXPECT_EQ(test::waitForReply(pinger, kReplyLimit), 5);
}

void pingProgramWhereNoSocketIsAllowed() {
    SET_UP_OR_SKIP(setUpNetwork({false}));
    // With CAP_NET_RAW gone as well, only the program way is left; the folder list points at the
    // program that answers at once.
    SET_UP_OR_SKIP(dropRawSocketCapability());
    AnsweringPingProgram program;
    PosixPinger::Options options = PosixPinger::defaultOptions();
    options.programFolders = {program.folder()};
    PosixPinger pinger(options);
    ASSERT_TRUE(pinger.send("127.0.0.1", "hello").ok());
    EXPECT_EQ(pinger.way(), Way::PingProgram);
    EXPECT_EQ(test::waitForReply(pinger, kReplyLimit), 5);
}

void noWayAtAllIsExplained() {
    SET_UP_OR_SKIP(setUpNetwork({false}));
    SET_UP_OR_SKIP(dropRawSocketCapability());
    QTemporaryDir empty;
    PosixPinger::Options options = PosixPinger::defaultOptions();
    options.programFolders = {empty.path()};
    PosixPinger pinger(options);
    const Status sent = pinger.send("127.0.0.1", "hello");
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error(), pinger.unavailableReason());
    // The three reasons must fit on one line.
    EXPECT_FALSE(sent.error().contains('\n'));
    for (const char *clause : {"net.ipv4.ping_group_range", "CAP_NET_RAW", "no ping program"})
        EXPECT_TRUE(sent.error().contains(clause)) << sent.error().toStdString();
    EXPECT_FALSE(pinger.way());
}

void aSilentHostIsNeverAnswered() {
    // Datagram sockets are allowed but echoes are ignored, so nothing on loopback answers
    // 127.0.0.2.
    SET_UP_OR_SKIP(setUpNetwork({true, false}));
    // Each socket way is tried alone; the program way is not tried here.
    for (const Way way : {Way::DatagramSocket, Way::RawSocket}) {
        PosixPinger pinger({{way}, {}});
        const Status sent = pinger.send("127.0.0.2", "hello");
        ASSERT_TRUE(sent.ok()) << sent.error().toStdString();
        EXPECT_EQ(test::waitForReply(pinger, kSilenceLimit), std::nullopt) << int(way);
    }
}

// Refused before any lookup: a name server that never answers would hold the
// caller for seconds.
void aNameIsRefusedWithoutALookup() {
    SET_UP_OR_SKIP(setUpNetwork({true}));
    PosixPinger pinger;
    const Status sent = pinger.send("nonexistent.invalid", "hello");
    ASSERT_FALSE(sent.ok());
    EXPECT_TRUE(sent.error().contains("\"nonexistent.invalid\" is not a dotted IPv4 address"))
        << sent.error().toStdString();
    EXPECT_TRUE(sent.error().contains("host names are not looked up"))
        << sent.error().toStdString();
}

// A raw socket that sees what goes over loopback and sends forged messages.
class Forger {
public:
    // A raw ICMP socket that sees the pinger's requests on loopback. It needs CAP_NET_RAW, and
    // ok() reports whether it opened.
    Forger() { m_fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP); }
    ~Forger() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

    // The identifier and sequence of a request seen, so that replies can be forged to match it
    // exactly or to differ in one field.
    struct Request {
        quint16 identifier = 0;
        quint16 sequence = 0;
    };
    // The next echo request carrying dataSize bytes.
    std::optional<Request> seeRequest(int dataSize) {
        // Big enough for any IPv4 packet, so no datagram is cut short.
        char buffer[65536];
        for (;;) {
            // Each wait lasts at most kReplyLimit; a timeout or a poll error gives nullopt.
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, int(std::chrono::milliseconds(kReplyLimit).count())) <= 0)
                return std::nullopt;
            const ssize_t size = ::recv(m_fd, buffer, sizeof buffer, 0);
            // A raw socket delivers the IP header as well, and anything shorter than a minimal
            // 20-byte header is skipped.
            if (size < 20)
                continue;
            // The low four bits of the first byte give the IP header length in 32-bit words; for
            // example 0x45 gives 5 * 4 = 20 bytes.
            const qsizetype header = (quint8(buffer[0]) & 0x0f) * 4;
            // Only an echo request whose ICMP part is exactly the ICMP header plus dataSize bytes
            // is taken. Replies and requests of other sizes are skipped.
            if (size - header != icmp::kHeaderSize + dataSize ||
                quint8(buffer[header]) != icmp::kEchoRequest)
                continue;
            // Identifier and sequence come after type, code and checksum, at offsets 4 and 6, in
            // network byte order.
            return Request{qFromBigEndian<quint16>(buffer + header + 4),
                           qFromBigEndian<quint16>(buffer + header + 6)};
        }
    }

    // Sends an ICMP message from the address from to 127.0.0.1.
    bool send(quint32 from, quint8 type, quint16 identifier, quint16 sequence,
              const QByteArray &data) {
        // A fresh socket for each message, so that it can be bound to the chosen source address.
        const int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
        if (fd < 0)
            return false;
        sockaddr_in source{};
        source.sin_family = AF_INET;
        source.sin_addr.s_addr = htonl(from);
        QByteArray message = icmp::echoRequest(identifier, sequence, data);
        // The type byte is overwritten after echoRequest builds the message. The checksum is then
        // zeroed and computed again over the changed bytes, so it matches the new type.
        message[0] = char(type);
        message[2] = message[3] = 0;
        qToBigEndian<quint16>(icmp::checksum(message), message.data() + 2);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(kLoopback);
        // Succeeds only if the bind works and the whole message goes out in one sendto.
        const bool sent =
            ::bind(fd, reinterpret_cast<const sockaddr *>(&source), sizeof source) == 0 &&
            ::sendto(fd, message.constData(), std::size_t(message.size()), 0,
                     reinterpret_cast<const sockaddr *>(&to), sizeof to) == message.size();
        ::close(fd);
        return sent;
    }

private:
    int m_fd = -1;
};

// Each forged reply matches the latest request in all but one respect, and none may be taken; then
// the exact one must be.
void forgedRepliesAreNotTaken() {
    // No echo is answered by the system here: every reply comes from the forger.
    SET_UP_OR_SKIP(setUpNetwork({true, false}));
    for (const Way way : {Way::DatagramSocket, Way::RawSocket}) {
        SCOPED_TRACE(int(way));
        Forger forger;
        ASSERT_TRUE(forger.ok()) << systemReason().toStdString();
        PosixPinger pinger({{way}, {}});
        // The identifiers the requests went out with: the datagram socket's
        // is the kernel's.
        const QByteArray earlierData = "first";
        ASSERT_TRUE(pinger.send("127.0.0.1", earlierData).ok());
        // The first request gives a real identifier and sequence, which no longer match once the
        // second request has gone out.
        const std::optional<Forger::Request> earlier = forger.seeRequest(earlierData.size());
        ASSERT_TRUE(earlier);
        const QByteArray data(9, 'd');
        ASSERT_TRUE(pinger.send("127.0.0.1", data).ok());
        const std::optional<Forger::Request> request = forger.seeRequest(data.size());
        ASSERT_TRUE(request);
        // The datagram socket's identifier is chosen by the kernel, so it is read from the wire
        // rather than predicted.
        const quint16 id = request->identifier;
        const quint16 seq = request->sequence;
        // Each wrong one carries a size of its own, so that taking it shows.
        ASSERT_TRUE(forger.send(kLoopback, icmp::kEchoReply, earlier->identifier, earlier->sequence,
                                earlierData));
        // The identifier is off by one.
        ASSERT_TRUE(forger.send(kLoopback, icmp::kEchoReply, id + 1, seq, "other"));
        // The identifier and sequence are right, but the reply comes from an address that was not
        // pinged.
        ASSERT_TRUE(forger.send(kSecondAddr, icmp::kEchoReply, id, seq, "elsewhere"));
        // The type is a request, not a reply.
        ASSERT_TRUE(forger.send(kLoopback, icmp::kEchoRequest, id, seq, "a request"));
        // None of the four forgeries may count, and poll returns without waiting.
        EXPECT_EQ(pinger.poll(), std::nullopt);
        ASSERT_TRUE(forger.send(kLoopback, icmp::kEchoReply, id, seq, data));
        EXPECT_EQ(test::waitForReply(pinger, kReplyLimit), data.size());
    }
}

struct InsideCase {
    const char *name;
    void (*run)();
};

// One table serves both sides: inside the copy its rows are registered as tests, and outside they
// are PassesInside's parameters.
const InsideCase kInsideCases[] = {
    {"DatagramSocketComesFirst", datagramSocketComesFirst},
    {"RawSocketWhereTheGroupRangeRefuses", rawSocketWhereTheGroupRangeRefuses},
    {"PingProgramWhereNoSocketIsAllowed", pingProgramWhereNoSocketIsAllowed},
    {"NoWayAtAllIsExplained", noWayAtAllIsExplained},
    {"ASilentHostIsNeverAnswered", aSilentHostIsNeverAnswered},
    {"ANameIsRefusedWithoutALookup", aNameIsRefusedWithoutALookup},
    {"ForgedRepliesAreNotTaken", forgedRepliesAreNotTaken},
};

// Wraps a plain function as a test body, so cases can be registered at run time with RegisterTest.
class InsideTest : public testing::Test {
public:
    explicit InsideTest(void (*run)()) : m_run(run) {}
    void TestBody() override { m_run(); }

private:
    void (*m_run)();
};

// The cases exist only in the copy started inside the private network.
[[maybe_unused]] const bool kInsideCasesRegistered = [] {
    if (qEnvironmentVariableIsEmpty(kInsideVariable))
        return false;
    // Runs during static initialization, before main, so the tests exist when the filter is
    // applied. Each run gets a new InsideTest from the factory.
    for (const InsideCase &c : kInsideCases)
        testing::RegisterTest(kInsideSuite, c.name, nullptr, nullptr, __FILE__, __LINE__,
                              [run = c.run]() -> testing::Test * { return new InsideTest(run); });
    return true;
}();

// ---- Starting the copy (outside) ----

void PrintTo(const InsideCase &c, std::ostream *os) {
    *os << c.name;
}

class PosixPingerPrivateNetwork : public testing::TestWithParam<InsideCase> {};

// Runs one inside case in a copy of this program under unshare -rn, and passes, skips or fails as
// that copy does.
TEST_P(PosixPingerPrivateNetwork, PassesInside) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare program in PATH, so no private network can be made";
    // A dry run with true shows whether a user and network namespace can be made here at all; if
    // not, the case is skipped rather than failed.
    QProcess probe;
    probe.start(unshare, {QStringLiteral("-rn"), QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "no private network can be made here (unshare -rn): "
                     << probe.readAllStandardError().trimmed().toStdString();

    // The copy inherits this environment plus kInsideVariable, so it registers the inside cases.
    QProcess inside;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kInsideVariable, QStringLiteral("1"));
    inside.setProcessEnvironment(environment);
    inside.setProcessChannelMode(QProcess::MergedChannels);
    inside.start(unshare,
                 {QStringLiteral("-rn"), QCoreApplication::applicationFilePath(),
                  QStringLiteral("--gtest_filter=%1.%2").arg(kInsideSuite, GetParam().name)});
    ASSERT_TRUE(inside.waitForFinished(60000));
    const std::string output = inside.readAll().toStdString();
    // A skip inside is read from gtest's summary line and reported here as a skip.
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << output;
    EXPECT_EQ(inside.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(inside.exitCode(), 0) << output;
    // A zero exit is not enough: the copy must report one passed test, so a filter that matched
    // nothing cannot pass.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, PosixPingerPrivateNetwork, testing::ValuesIn(kInsideCases),
                         [](const testing::TestParamInfo<InsideCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace lf

#endif
