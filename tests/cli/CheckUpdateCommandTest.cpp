/*
 * Runs the check-update command against local HTTP servers named through LINKFORGER_UPDATE_URL,
 * then checks its exit code, its two output streams and what the servers received. A
 * LocalHttpServer gives a set status and body or stays silent, and a HostileHttpServer sends
 * oversized bodies, endless headers or a redirect. Each failure to ask the service gives exit 3,
 * with "No Update Available" still printed and one reason line on standard error. An update
 * address of the wrong form gives exit 2 before any connection is made.
 */
#include "support/core/Fakes.h"
#include "support/core/HostileHttpServer.h"
#include "support/core/LocalHttpServer.h"
#include "support/core/ProgramRun.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Printed on exit 1 and followed by the download address; the no-update text is printed for both
// exit 0 and exit 3.
constexpr char kNewVersion[] = "New Version Available. Click Here for more Details\n";
constexpr char kNoUpdate[] = "No Update Available\n";
// Appended to whatever origin the command is given, so the request target and every reason line
// carry this path.
const QString kServicePath = QStringLiteral("/home/download/GetversionSW.asp?nomesw=VOR8A31");

// An origin on the local port that refusedLocalPort() returns; the "no server" case expects
// "Connection refused" from it.
QString refusedOrigin() {
    return QStringLiteral("http://127.0.0.1:%1").arg(refusedLocalPort());
}

// The only change from a plain run is the environment variable, which points the command at the
// test's server.
ProcessResult checkUpdate(const QString &updateUrl) {
    return runCli({QStringLiteral("check-update")},
                  withEnvironment({{QStringLiteral("LINKFORGER_UPDATE_URL"), updateUrl}}));
}

// Exit 0: no newer version; 1: a newer one, with its download address; 3: the
// service could not be asked, the reason on standard error and the window's
// "No Update Available" still on standard output.
TEST(CliCheckUpdate, EachOutcomeHasItsExitCode) {
    // status and body are what the server answers; refused sends the question to refusedOrigin()
    // instead; exitCode is the expected result, and a null reason means standard error stays
    // empty.
    struct Case {
        const char *what;
        int status;
        QByteArray body;
        bool refused;
        int exitCode;
        const char *reason; // the end of the line on standard error
    } cases[] = {
        {"a newer version", 200, "Ver. 1.001", false, 1, nullptr},
        {"the same version", 200, "Ver. 1.000", false, 0, nullptr},
        {"an older version", 200, "Ver. 0.999", false, 0, nullptr},
        {"an unknown software", 200, "Ver. 0.000", false, 0, nullptr},
        {"a page not found", 404, "Ver. 9.999", false, 3, "the server answered 404 Not Found"},
        {"a server error", 500, "", false, 3, "the server answered 500 Internal Server Error"},
        {"an answer that is no version", 200, "<html>busy</html>", false, 3,
         "the answer is no version: \"<html>busy</html>\""},
        {"an empty answer", 200, "", false, 3, "the answer is no version: \"\""},
        {"no server", 200, "", true, 3, "Connection refused"},
    };
    // A new server for every case, so its requests hold only that case's question.
    for (const Case &c : cases) {
        LocalHttpServer server;
        server.answer = {c.status, c.body, {}, false};
        const QString origin = c.refused ? refusedOrigin() : server.origin();
        const ProcessResult result = checkUpdate(origin);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << '\n' << result.err.toStdString();
        // The download address is built on the same origin as the question, so a run against the
        // test server never names another site.
        const QByteArray printed = c.exitCode == 1 ? kNewVersion + origin.toUtf8() +
                                                         "/Home/download/download.asp#HDQ8N31\n"
                                                   : QByteArray(kNoUpdate);
        EXPECT_EQ(result.out, printed) << c.what;
        // Every reason line names the full address asked: the origin followed by kServicePath.
        const QByteArray reason = c.reason ? "linkforger-cli: cannot ask the version service at " +
                                                 (origin + kServicePath).toUtf8() + ": " +
                                                 c.reason + '\n'
                                           : QByteArray();
        EXPECT_EQ(result.err, reason) << c.what;
        // With the refused origin the local server was never asked, so there are no requests to
        // inspect.
        if (c.refused)
            continue;
        ASSERT_EQ(server.requests.size(), 1) << c.what;
        EXPECT_EQ(server.requests[0].target, kServicePath.toUtf8()) << c.what;
        // The same Accept header is sent on every outcome, including 404 and 500.
        EXPECT_EQ(server.requests[0].headers.value("accept"),
                  "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")
            << c.what;
    }
}

// A service that takes the question and never answers: given up after 10 s.
TEST(CliCheckUpdate, AServiceThatNeverAnswersIsGivenUpAfterTenSeconds) {
    LocalHttpServer server;
    // The server takes the question and never answers.
    server.answer.silent = true;
    QElapsedTimer elapsed;
    elapsed.start();
    const ProcessResult result = checkUpdate(server.origin());
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    // At least 9900 ms, 100 ms of slack under the 10 s limit, and well under 30 s, so the wait
    // ends at the limit and not at some other timeout.
    EXPECT_GE(elapsed.elapsed(), 9900);
    EXPECT_LT(elapsed.elapsed(), 30000);
    EXPECT_EQ(result.out, QByteArray(kNoUpdate));
    EXPECT_EQ(result.err, "linkforger-cli: cannot ask the version service at " +
                              (server.origin() + kServicePath).toUtf8() +
                              ": no answer within 10 s\n");
    // The question was sent once and not repeated during the wait.
    EXPECT_EQ(server.requests.size(), 1);
}

// Services that send more than a version text, or send the question
// elsewhere: each is cut off by its bound of bytes at once (far within the
// 10 s limit), counted as a service that could not be asked, and the place
// a redirect names is never asked.
TEST(CliCheckUpdate, HostileServicesAreCutOffByTheirBounds) {
    using Kind = HostileHttpServer::Kind;
    LocalHttpServer elsewhere;
    // The redirect points at this server, and its body would mean a newer version, so a followed
    // redirect would show in the result as well as in its connection count.
    elsewhere.answer.body = "Ver. 9.999";
    struct Case {
        const char *what;
        HostileHttpServer::Behaviour behaviour;
        const char *reason;
    } cases[] = {
        {"a body of 1 GB",
         {Kind::LongBody, {}, 1000LL * 1000 * 1000, 0},
         "the answer is longer than 4096 bytes"},
        {"an endless body", {Kind::EndlessBody, {}, 0, 0}, "the answer is longer than 4096 bytes"},
        {"an endless chunked body",
         {Kind::EndlessChunked, {}, 0, 0},
         "the answer is longer than 4096 bytes"},
        {"endless headers",
         {Kind::EndlessHeaders, {}, 0, 0},
         "the answer's headers are longer than 16384 bytes"},
        {"a redirect to another port",
         {Kind::Answer,
          "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + elsewhere.origin().toUtf8() +
              kServicePath.toUtf8() + "\r\nContent-Length: 0\r\n\r\n",
          0, 0},
         "the server answered 307 Temporary Redirect, a redirect, which is not followed"},
    };
    for (const Case &c : cases) {
        // Each behaviour gets a server of its own.
        HostileHttpServer server(c.behaviour);
        QElapsedTimer elapsed;
        elapsed.start();
        const ProcessResult result = checkUpdate(server.origin());
        // Under 5 s, half the 10 s limit, shows the answer was cut off by its byte bound and not
        // by the timeout.
        EXPECT_LT(elapsed.elapsed(), 5000) << c.what;
        EXPECT_EQ(result.exitCode, 3) << c.what << '\n' << result.err.toStdString();
        EXPECT_EQ(result.out, QByteArray(kNoUpdate)) << c.what;
        EXPECT_EQ(result.err, "linkforger-cli: cannot ask the version service at " +
                                  (server.origin() + kServicePath).toUtf8() + ": " + c.reason +
                                  '\n')
            << c.what;
        // One connection: the command does not retry after a cut-off.
        EXPECT_EQ(server.connections(), 1) << c.what;
    }
    // The redirect named this server, and it was never connected to.
    EXPECT_EQ(elsewhere.connections, 0);
}

// An update address that is not http://HOST[:PORT] is refused before any
// question is asked: it must never fall back to the real site.
TEST(CliCheckUpdate, AnUpdateAddressThatIsNoServerIsRefused) {
    LocalHttpServer server;
    // A live server on this port, so any setting that slipped through would reach it and be
    // counted by the final check.
    const QString hostAndPort = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const QString settings[] = {
        hostAndPort,
        "https://" + hostAndPort,
        "http://" + hostAndPort + "/elsewhere",
        "http://" + hostAndPort + "?nomesw=OTHER",
        "http://user@" + hostAndPort,
        QStringLiteral("http://"),
    };
    for (const QString &setting : settings) {
        const ProcessResult result = checkUpdate(setting);
        // Exit 2 with nothing on standard output, unlike exit 3, where the no-update text is still
        // printed.
        EXPECT_EQ(result.exitCode, 2) << setting.toStdString();
        EXPECT_EQ(result.out, QByteArray()) << setting.toStdString();
        EXPECT_EQ(result.err, "linkforger-cli: LINKFORGER_UPDATE_URL \"" + setting.toUtf8() +
                                  "\" is no http://HOST[:PORT] address\n")
            << setting.toStdString();
    }
    EXPECT_EQ(server.connections, 0);
}

TEST(CliCheckUpdate, TakesNoArguments) {
    LocalHttpServer server;
    struct Case {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{"now"},
         "linkforger-cli: unexpected argument now\nTry 'linkforger-cli check-update --help'."},
        {{"--now"}, "unknown option --now"},
        // --help alone is the command's help; with anything else it is no option of it.
        {{"--help", "now"}, "unknown option --help"},
    };
    for (const Case &c : cases) {
        // The update address points at the live server, so a run that went ahead despite the bad
        // arguments would show up as a connection.
        const ProcessResult result =
            runCli(QStringList{QStringLiteral("check-update")} + c.arguments,
                   withEnvironment({{QStringLiteral("LINKFORGER_UPDATE_URL"), server.origin()}}));
        EXPECT_EQ(result.exitCode, 2) << c.message;
        // Only part of the message is matched: the first case spells out both lines, the others
        // just the option named.
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    EXPECT_EQ(server.connections, 0);
}

} // namespace
} // namespace lf::test
