#include "session/VersionCheck.h"

#include "platform/HttpGetter.h"
#include "support/core/Fakes.h"
#include "support/core/HostileHttpServer.h"
#include "support/core/LocalHttpServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace lf {
namespace {

using test::LocalHttpServer;
using test::ScopedEnvironment;
using test::ScriptedHttpGetter;

constexpr char kOverride[] = "LINKFORGER_UPDATE_URL";
const QString kServicePath = QStringLiteral("/home/download/GetversionSW.asp?nomesw=VOR8A31");

TEST(VersionNumber, ReadsFourDigitsAroundTheSeparator) {
    struct Case {
        QString text;
        int expected;
    } cases[] = {
        {"1.000", 1000},
        {"Ver. 1.001", 1001},
        {"0.000", 0},
        {"9.999", 9999},
        {"1.0", -1},
        {"x 1.a01", -1},
        {"", -1},
        {"Ver. ", -1},
        {"Ver. 1.0", -1},
        // The separator is never looked at, and what follows the fifth
        // character is not either.
        {"1,234", 1234},
        {"1x234", 1234},
        {"x 1a001", 1001},
        {"1.0019", 1001},
        // Only the text after the first blank counts, trimmed.
        {"Ver.  1.002 \r\n", 1002},
        {"a b 1.001", -1},
        {"Ver.1.001", -1},
        {"\t1.003\r\n", 1003},
        // Two-digit majors do not fit the reading.
        {"Ver. 12.345", -1},
        // Decimal digits only: no sign, no other script's digits.
        {"1.+12", -1},
        {"1.00a", -1},
        {"\u0661.000", -1},
        {"1.00\u0661", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(versionNumber(c.text), c.expected) << c.text.toStdString();
}

TEST(IsNewerVersion, OnlyAGreaterValidVersionIsNewer) {
    struct Case {
        QString answer;
        QString own;
        bool newer;
    } cases[] = {
        {"Ver. 1.001", "1.000", true},
        {"Ver. 2.000", "1.000", true},
        {"1.001", "1.000", true},
        {"  Ver. 1.001\r\n", "1.000", true},
        {"Ver. 1.000", "1.000", false},
        {"Ver. 0.999", "1.000", false},
        // The service's answer for an unknown software, in any case.
        {" ver. 0.000 ", "1.000", false},
        {"VER. 0.000", "1.000", false},
        {"", "1.000", false},
        {" \r\n", "1.000", false},
        // Anything that is no version text.
        {"Ver. x.yyy", "1.000", false},
        {"<html><body>Not here</body></html>", "1.000", false},
        {"Ver. 1.001", "bad", false},
        {"Ver. 1.001", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isNewerVersion(c.answer, c.own), c.newer)
            << c.answer.toStdString() << " vs " << c.own.toStdString();
}

TEST(VersionServiceUrl, TheSiteOrTheServerTheEnvironmentNames) {
    struct Case {
        QByteArray setting; // null: not set
        QString service;
        QString download;
    } cases[] = {
        {QByteArray(),
         "http://www.linkforger.example/home/download/GetversionSW.asp?nomesw=VOR8A31",
         "http://www.linkforger.example/Home/download/download.asp#HDQ8N31"},
        {"", "http://www.linkforger.example/home/download/GetversionSW.asp?nomesw=VOR8A31",
         "http://www.linkforger.example/Home/download/download.asp#HDQ8N31"},
        {"http://127.0.0.1:8080",
         "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=VOR8A31",
         "http://127.0.0.1:8080/Home/download/download.asp#HDQ8N31"},
        {"http://127.0.0.1:8080/",
         "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=VOR8A31",
         "http://127.0.0.1:8080/Home/download/download.asp#HDQ8N31"},
        {"http://localhost", "http://localhost/home/download/GetversionSW.asp?nomesw=VOR8A31",
         "http://localhost/Home/download/download.asp#HDQ8N31"},
        // Anything but http://HOST[:PORT] reaches no server, least of all the
        // site: another scheme, a user, a path, a query, a fragment, no host.
        {"https://127.0.0.1", "", ""},
        {"http://user:secret@127.0.0.1:9/elsewhere?nomesw=OTHER#top", "", ""},
        {"http://user@127.0.0.1:9", "", ""},
        {"http://127.0.0.1:9/elsewhere", "", ""},
        {"http://127.0.0.1:9?nomesw=OTHER", "", ""},
        {"http://127.0.0.1:9#top", "", ""},
        {"http://127.0.0.1:99999", "", ""},
        {"127.0.0.1:8080", "", ""},
        {"not a url", "", ""},
        {"http://", "", ""},
    };
    for (const Case &c : cases) {
        const ScopedEnvironment setting(kOverride, c.setting);
        const std::string what = c.setting.toStdString();
        EXPECT_EQ(versionServiceUrl().toString(), c.service) << what;
        EXPECT_EQ(downloadPageUrl().toString(), c.download) << what;
        // Refused exactly when it reaches no server, with the value named.
        const QString problem = updateUrlProblem();
        EXPECT_EQ(problem.isEmpty(), !c.service.isEmpty()) << what;
        if (!problem.isEmpty()) {
            EXPECT_EQ(problem, "LINKFORGER_UPDATE_URL \"" + QString::fromUtf8(c.setting) +
                                   "\" is no http://HOST[:PORT] address")
                << what;
        }
    }
}

// ---- The check over a getter that answers when told ----

struct Outcome {
    std::vector<VersionVerdict> verdicts;
    std::function<void(const VersionVerdict &)> recorder() {
        return [this](const VersionVerdict &verdict) { verdicts.push_back(verdict); };
    }
    // "newer", "not newer" or "failed: <reason>", one per verdict.
    std::vector<std::string> told() const {
        std::vector<std::string> lines;
        for (const VersionVerdict &v : verdicts)
            lines.push_back(!v.answered() ? "failed: " + v.failure.toStdString()
                                          : (v.newer ? "newer" : "not newer"));
        return lines;
    }
};

using Told = std::vector<std::string>;

// A check over a scripted getter of its own that the test keeps a hand on.
struct ScriptedCheck {
    explicit ScriptedCheck(int limitMs) {
        auto owned = std::make_unique<ScriptedHttpGetter>();
        getter = owned.get();
        check = std::make_unique<VersionCheck>(std::move(owned), limitMs);
    }
    ScriptedHttpGetter *getter;
    std::unique_ptr<VersionCheck> check;
};

TEST(VersionCheck, AsksTheServiceOnceAndTellsTheVerdictOnce) {
    struct Case {
        QString answer;
        bool failed;
        std::string told;
    } cases[] = {
        {"Ver. 1.001", false, "newer"},
        {"Ver. 1.000", false, "not newer"},
        {"Ver. 0.000", false, "not newer"},
        {"", false, "failed: the answer is no version: \"\""},
        {"<html>\r\n busy </html>", false,
         "failed: the answer is no version: \"<html> busy </html>\""},
        {"Connection refused", true, "failed: Connection refused"},
    };
    constexpr int kLimitMs = 100;
    std::vector<ScriptedCheck> checks;
    Outcome outcomes[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        checks.emplace_back(kLimitMs);
        checks[i].check->start(outcomes[i].recorder());
        EXPECT_TRUE(checks[i].check->isRunning());
        if (cases[i].failed)
            checks[i].getter->fail(cases[i].answer);
        else
            checks[i].getter->answer(cases[i].answer);
        EXPECT_FALSE(checks[i].check->isRunning());
    }
    // Past the limit: an answered check stays answered.
    test::spinFor(2 * kLimitMs);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string what = cases[i].answer.toStdString();
        EXPECT_EQ(outcomes[i].told(), Told{cases[i].told}) << what;
        const ScriptedHttpGetter &getter = *checks[i].getter;
        ASSERT_EQ(getter.asked.size(), 1) << what;
        EXPECT_EQ(getter.asked[0].url.toString(), "http://www.linkforger.example" + kServicePath)
            << what;
        EXPECT_EQ(getter.asked[0].accept,
                  "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")
            << what;
        EXPECT_EQ(getter.cancels, 0) << what;
        // The getter is held to the check's limit and to a version text's size.
        EXPECT_EQ(getter.asked[0].limits.totalMs, kLimitMs) << what;
        EXPECT_EQ(getter.asked[0].limits.bodyBytes, 4096) << what;
        EXPECT_EQ(getter.asked[0].limits.headBytes, 16384) << what;
    }
}

TEST(VersionCheck, CancelReportsNoNewerVersionOnce) {
    ScriptedCheck scripted(100);
    VersionCheck &check = *scripted.check;
    Outcome outcome;
    check.cancel(); // nothing running: nothing reported
    EXPECT_TRUE(outcome.verdicts.empty());

    check.start(outcome.recorder());
    check.cancel();
    EXPECT_FALSE(check.isRunning());
    EXPECT_FALSE(scripted.getter->isRunning());
    EXPECT_EQ(scripted.getter->cancels, 1);
    check.cancel();
    scripted.getter->answer(QStringLiteral("Ver. 9.999")); // too late: dropped
    test::spinFor(200);
    EXPECT_EQ(outcome.told(), Told{"failed: the check was cancelled"});
}

TEST(VersionCheck, ANewStartEndsTheCheckBeforeIt) {
    ScriptedCheck scripted(200);
    Outcome first;
    Outcome second;
    scripted.check->start(first.recorder());
    scripted.check->start(second.recorder());
    EXPECT_EQ(first.told(), Told{"failed: the check was cancelled"});
    EXPECT_TRUE(second.verdicts.empty());
    EXPECT_EQ(scripted.getter->asked.size(), 2);
    scripted.getter->answer(QStringLiteral("Ver. 1.001"));
    EXPECT_EQ(first.verdicts.size(), 1u);
    EXPECT_EQ(second.told(), Told{"newer"});
}

// A caller may check again from its done; the new check keeps its own limit.
TEST(VersionCheck, DoneMayStartTheNextCheck) {
    constexpr int kLimitMs = 150;
    ScriptedCheck scripted(kLimitMs);
    VersionCheck &check = *scripted.check;
    Outcome again;
    Outcome first;
    check.start([&](const VersionVerdict &verdict) {
        first.verdicts.push_back(verdict);
        check.start(again.recorder());
    });
    scripted.getter->answer(QStringLiteral("Ver. 1.001"));
    EXPECT_EQ(first.told(), Told{"newer"});
    EXPECT_TRUE(check.isRunning());
    EXPECT_TRUE(test::spinUntil([&] { return !again.verdicts.empty(); }, 20 * kLimitMs));
    EXPECT_EQ(again.told(), Told{"failed: no answer within 0.15 s"});
    EXPECT_EQ(scripted.getter->cancels, 1);
}

// Checks over getters of one client never touch each other's request: a
// check that starts, ends at its limit or is cancelled leaves the others
// running to their own answers.
TEST(VersionCheck, ChecksOfOneClientAreIndependent) {
    constexpr int kShortLimitMs = 100;
    ScriptedCheck quick(kShortLimitMs);
    ScriptedCheck patient(5000);
    ScriptedCheck cancelled(5000);
    Outcome quickOutcome;
    Outcome patientOutcome;
    Outcome cancelledOutcome;
    patient.check->start(patientOutcome.recorder());
    quick.check->start(quickOutcome.recorder());
    cancelled.check->start(cancelledOutcome.recorder());
    cancelled.check->cancel();
    ASSERT_TRUE(test::spinUntil([&] { return !quickOutcome.verdicts.empty(); }));
    EXPECT_EQ(quickOutcome.told(), Told{"failed: no answer within 0.1 s"});
    EXPECT_TRUE(patient.check->isRunning());
    EXPECT_EQ(patient.getter->cancels, 0);
    patient.getter->answer(QStringLiteral("Ver. 1.001"));
    EXPECT_EQ(patientOutcome.told(), Told{"newer"});
    EXPECT_EQ(cancelledOutcome.told(), Told{"failed: the check was cancelled"});
}

// ---- The check over the network, against a service on 127.0.0.1 ----

TEST(VersionCheckOverTheNetwork, WhatTheServiceAnswers) {
    struct Case {
        const char *what;
        int status;
        QByteArray body;
        bool refused;
        std::string told;
    } cases[] = {
        {"a newer version", 200, "Ver. 1.001", false, "newer"},
        {"the same version", 200, "Ver. 1.000", false, "not newer"},
        {"an unknown software", 200, "Ver. 0.000", false, "not newer"},
        {"an answer that is no version", 200, "<html>busy</html>", false,
         "failed: the answer is no version: \"<html>busy</html>\""},
        {"a page not found, whatever it says", 404, "Ver. 9.999", false,
         "failed: the server answered 404 Not Found"},
        {"a server error", 500, "Ver. 9.999", false,
         "failed: the server answered 500 Internal Server Error"},
        {"no server", 200, "", true, "failed: Connection refused"},
    };
    for (const Case &c : cases) {
        LocalHttpServer server;
        server.answer = {c.status, c.body, {}, false};
        const QString origin =
            c.refused ? QStringLiteral("http://127.0.0.1:%1").arg(test::refusedLocalPort())
                      : server.origin();
        const ScopedEnvironment setting(kOverride, origin.toUtf8());
        const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
        VersionCheck check(client->newGetter(), 5000);
        Outcome outcome;
        check.start(outcome.recorder());
        EXPECT_TRUE(outcome.verdicts.empty()) << c.what << ": answered inside start()";
        ASSERT_TRUE(test::spinUntil([&] { return !outcome.verdicts.empty(); }, 6000)) << c.what;
        test::spinFor(50);
        EXPECT_EQ(outcome.told(), Told{c.told}) << c.what;
        if (c.refused) {
            EXPECT_EQ(server.connections, 0) << c.what;
            continue;
        }
        ASSERT_EQ(server.requests.size(), 1) << c.what;
        EXPECT_EQ(server.requests[0].method, "GET") << c.what;
        EXPECT_EQ(server.requests[0].target, kServicePath.toUtf8()) << c.what;
        EXPECT_EQ(server.requests[0].headers.value("accept"), kVersionServiceAccept) << c.what;
    }
}

// A service that takes the request and never answers: the check gives up at
// its limit, reports no newer version and drops the connection, and the event
// loop keeps running meanwhile (a window would keep painting).
TEST(VersionCheckOverTheNetwork, AServiceThatNeverAnswersEndsAtTheLimit) {
    constexpr int kLimitMs = 300;
    LocalHttpServer server;
    server.answer.silent = true;
    const ScopedEnvironment setting(kOverride, server.origin().toUtf8());
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    VersionCheck check(client->newGetter(), kLimitMs);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer elapsed;
    elapsed.start();
    Outcome outcome;
    qint64 doneAtMs = -1;
    check.start([&](const VersionVerdict &verdict) {
        doneAtMs = elapsed.elapsed();
        outcome.verdicts.push_back(verdict);
    });
    ASSERT_TRUE(test::spinUntil([&] { return doneAtMs >= 0; }, 5000));
    const int ticksWhileWaiting = ticks;
    EXPECT_EQ(outcome.told(), Told{"failed: no answer within 0.3 s"});
    EXPECT_GE(doneAtMs, kLimitMs - 1);
    EXPECT_LT(doneAtMs, 3000);
    EXPECT_GE(ticksWhileWaiting, 5);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(check.isRunning());
    EXPECT_TRUE(test::spinUntil([&] { return server.closedConnections == 1; }));
    test::spinFor(100);
    EXPECT_EQ(outcome.verdicts.size(), 1u);
}

// A check destroyed while it waits drops its connection and calls nothing.
TEST(VersionCheckOverTheNetwork, DestroyedWhileRunningDropsItsRequest) {
    LocalHttpServer server;
    server.answer.silent = true;
    const ScopedEnvironment setting(kOverride, server.origin().toUtf8());
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    Outcome outcome;
    {
        VersionCheck check(client->newGetter(), 5000);
        check.start(outcome.recorder());
        ASSERT_TRUE(test::spinUntil([&] { return server.requests.size() == 1; }));
    }
    EXPECT_TRUE(test::spinUntil([&] { return server.closedConnections == 1; }));
    test::spinFor(100);
    EXPECT_TRUE(outcome.verdicts.empty());
}

// Two checks of one client against a slow service, the second started while
// the first waits and each with a limit longer than the service's delay but
// shorter than the two delays together: both are answered.
TEST(VersionCheckOverTheNetwork, TwoOverlappingChecksAreBothAnswered) {
    LocalHttpServer server;
    server.answer.body = "Ver. 1.001";
    server.answer.delayMs = 400;
    const ScopedEnvironment setting(kOverride, server.origin().toUtf8());
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    VersionCheck first(client->newGetter(), 2000);
    VersionCheck second(client->newGetter(), 2000);
    Outcome firstOutcome;
    Outcome secondOutcome;
    first.start(firstOutcome.recorder());
    ASSERT_TRUE(test::spinUntil([&] { return server.requests.size() == 1; }));
    test::spinFor(200);
    second.start(secondOutcome.recorder());
    ASSERT_TRUE(test::spinUntil(
        [&] { return !firstOutcome.verdicts.empty() && !secondOutcome.verdicts.empty(); }));
    EXPECT_EQ(firstOutcome.told(), Told{"newer"});
    EXPECT_EQ(secondOutcome.told(), Told{"newer"});
    EXPECT_EQ(server.requests.size(), 2);
}

// A service that sends more than a version text, or sends it elsewhere, gives
// no newer version, whatever its bytes say; each is stopped by a bound of
// bytes well before the check's limit, so the limit is set far beyond the
// test's wait.
TEST(VersionCheckOverTheNetwork, HostileServicesGiveNoNewerVersion) {
    using Kind = test::HostileHttpServer::Kind;
    LocalHttpServer elsewhere;
    elsewhere.answer.body = "Ver. 9.999";
    const QByteArray padded = "Ver. 9.999" + QByteArray(5000, ' ');
    struct Case {
        const char *what;
        test::HostileHttpServer::Behaviour behaviour;
        std::string told;
    } cases[] = {
        {"a version padded past 4 KB",
         {Kind::Answer,
          "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(padded.size()) + "\r\n\r\n" +
              padded,
          0, 0},
         "failed: the answer is longer than 4096 bytes"},
        {"a body of 1 GB",
         {Kind::LongBody, {}, 1000LL * 1000 * 1000, 0},
         "failed: the answer is longer than 4096 bytes"},
        {"an endless body",
         {Kind::EndlessBody, {}, 0, 0},
         "failed: the answer is longer than 4096 bytes"},
        {"an endless chunked body",
         {Kind::EndlessChunked, {}, 0, 0},
         "failed: the answer is longer than 4096 bytes"},
        {"endless headers",
         {Kind::EndlessHeaders, {}, 0, 0},
         "failed: the answer's headers are longer than 16384 bytes"},
        {"a redirect to a newer version",
         {Kind::Answer,
          "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.origin().toUtf8() +
              "/\r\nContent-Length: 0\r\n\r\n",
          0, 0},
         "failed: the server answered 302 Found, a redirect, which is not followed"},
    };
    for (const Case &c : cases) {
        test::HostileHttpServer server(c.behaviour);
        const ScopedEnvironment setting(kOverride, server.origin().toUtf8());
        const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
        VersionCheck check(client->newGetter(), 60000);
        Outcome outcome;
        check.start(outcome.recorder());
        ASSERT_TRUE(test::spinUntil([&] { return !outcome.verdicts.empty(); }, 20000)) << c.what;
        EXPECT_EQ(outcome.told(), Told{c.told}) << c.what;
        EXPECT_EQ(server.connections(), 1) << c.what;
    }
    test::spinFor(100);
    EXPECT_EQ(elsewhere.connections, 0);
}

} // namespace
} // namespace lf
