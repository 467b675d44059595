#include "support/core/Fakes.h"
#include "support/core/LocalHttpServer.h"
#include "support/core/ProgramRun.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

constexpr char kNewVersion[] = "New Version Available. Click Here for more Details\n";
constexpr char kNoUpdate[] = "No Update Available\n";

QString refusedOrigin() {
    return QStringLiteral("http://127.0.0.1:%1").arg(refusedLocalPort());
}

TEST(CliCheckUpdate, PrintsTheVerdictOfTheService) {
    struct Case {
        const char *what;
        int status;
        QByteArray body;
        bool refused;
        const char *printed;
    } cases[] = {
        {"a newer version", 200, "Ver. 1.001", false, kNewVersion},
        {"the same version", 200, "Ver. 1.000", false, kNoUpdate},
        {"an unknown software", 200, "Ver. 0.000", false, kNoUpdate},
        {"a page not found", 404, "Ver. 9.999", false, kNoUpdate},
        {"no server", 200, "", true, kNoUpdate},
    };
    for (const Case &c : cases) {
        LocalHttpServer server;
        server.answer = {c.status, c.body, {}, false};
        const ProcessResult result =
            runCli({QStringLiteral("check-update")},
                   withEnvironment({{QStringLiteral("LINKFORGER_UPDATE_URL"),
                                     c.refused ? refusedOrigin() : server.origin()}}));
        EXPECT_EQ(result.exitCode, 0) << c.what << '\n' << result.err.toStdString();
        EXPECT_EQ(result.out, QByteArray(c.printed)) << c.what;
        EXPECT_EQ(result.err, QByteArray()) << c.what;
        if (c.refused)
            continue;
        ASSERT_EQ(server.requests.size(), 1) << c.what;
        EXPECT_EQ(server.requests[0].target, "/home/download/GetversionSW.asp?nomesw=VOR8A31")
            << c.what;
        EXPECT_EQ(server.requests[0].headers.value("accept"),
                  "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")
            << c.what;
    }
}

TEST(CliCheckUpdate, TakesNoArguments) {
    LocalHttpServer server;
    struct Case {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{"now"}, "usage: linkforger-cli check-update"},
        {{"--now"}, "unknown option --now"},
        // --help alone is the command's help; with anything else it is no option of it.
        {{"--help", "now"}, "unknown option --help"},
    };
    for (const Case &c : cases) {
        const ProcessResult result =
            runCli(QStringList{QStringLiteral("check-update")} + c.arguments,
                   withEnvironment({{QStringLiteral("LINKFORGER_UPDATE_URL"), server.origin()}}));
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    EXPECT_EQ(server.connections, 0);
}

} // namespace
} // namespace lf::test
