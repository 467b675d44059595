#include "session/VersionCheck.h"

#include "platform/HttpGetter.h"
#include "support/core/Fakes.h"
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
        {"https://127.0.0.1", "https://127.0.0.1/home/download/GetversionSW.asp?nomesw=VOR8A31",
         "https://127.0.0.1/Home/download/download.asp#HDQ8N31"},
        // Scheme, host and port only: never the path, query, fragment or
        // user of the setting.
        {"http://user:secret@127.0.0.1:9/elsewhere?nomesw=OTHER#top",
         "http://127.0.0.1:9/home/download/GetversionSW.asp?nomesw=VOR8A31",
         "http://127.0.0.1:9/Home/download/download.asp#HDQ8N31"},
        // A setting that names no server reaches none, least of all the site.
        {"127.0.0.1:8080", "", ""},
        {"not a url", "", ""},
        {"http://", "", ""},
    };
    for (const Case &c : cases) {
        const ScopedEnvironment setting(kOverride, c.setting);
        EXPECT_EQ(versionServiceUrl().toString(), c.service) << c.setting.toStdString();
        EXPECT_EQ(downloadPageUrl().toString(), c.download) << c.setting.toStdString();
    }
}

// ---- The check over a getter that answers when told ----

struct Outcome {
    std::vector<bool> verdicts;
    std::function<void(bool)> recorder() {
        return [this](bool newer) { verdicts.push_back(newer); };
    }
};

TEST(VersionCheck, AsksTheServiceOnceAndTellsTheVerdictOnce) {
    struct Case {
        QString answer;
        bool newer;
    } cases[] = {
        {"Ver. 1.001", true},
        {"Ver. 1.000", false},
        {"Ver. 0.000", false},
        {"", false},
    };
    constexpr int kLimitMs = 100;
    ScriptedHttpGetter getters[std::size(cases)];
    std::vector<std::unique_ptr<VersionCheck>> checks;
    Outcome outcomes[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        checks.push_back(std::make_unique<VersionCheck>(getters[i], kLimitMs));
        checks[i]->start(outcomes[i].recorder());
        EXPECT_TRUE(checks[i]->isRunning());
        getters[i].answer(cases[i].answer);
        EXPECT_FALSE(checks[i]->isRunning());
    }
    // Past the limit: an answered check stays answered.
    test::spinFor(2 * kLimitMs);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string what = cases[i].answer.toStdString();
        EXPECT_EQ(outcomes[i].verdicts, std::vector<bool>{cases[i].newer}) << what;
        ASSERT_EQ(getters[i].asked.size(), 1) << what;
        EXPECT_EQ(getters[i].asked[0].url.toString(),
                  "http://www.linkforger.example" + kServicePath)
            << what;
        EXPECT_EQ(getters[i].asked[0].accept,
                  "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")
            << what;
        EXPECT_EQ(getters[i].cancels, 0) << what;
    }
}

TEST(VersionCheck, CancelReportsNoNewerVersionOnce) {
    ScriptedHttpGetter getter;
    VersionCheck check(getter, 100);
    Outcome outcome;
    check.cancel(); // nothing running: nothing reported
    EXPECT_TRUE(outcome.verdicts.empty());

    check.start(outcome.recorder());
    check.cancel();
    EXPECT_FALSE(check.isRunning());
    EXPECT_FALSE(getter.isRunning());
    EXPECT_EQ(getter.cancels, 1);
    check.cancel();
    getter.answer(QStringLiteral("Ver. 9.999")); // too late: dropped
    test::spinFor(200);
    EXPECT_EQ(outcome.verdicts, std::vector<bool>{false});
}

TEST(VersionCheck, ANewStartEndsTheCheckBeforeIt) {
    ScriptedHttpGetter getter;
    VersionCheck check(getter, 200);
    Outcome first;
    Outcome second;
    check.start(first.recorder());
    check.start(second.recorder());
    EXPECT_EQ(first.verdicts, std::vector<bool>{false});
    EXPECT_TRUE(second.verdicts.empty());
    EXPECT_EQ(getter.asked.size(), 2);
    getter.answer(QStringLiteral("Ver. 1.001"));
    EXPECT_EQ(first.verdicts, std::vector<bool>{false});
    EXPECT_EQ(second.verdicts, std::vector<bool>{true});
}

// A caller may check again from its done; the new check keeps its own limit.
TEST(VersionCheck, DoneMayStartTheNextCheck) {
    constexpr int kLimitMs = 150;
    ScriptedHttpGetter getter;
    VersionCheck check(getter, kLimitMs);
    Outcome again;
    std::vector<bool> firstVerdicts;
    check.start([&](bool newer) {
        firstVerdicts.push_back(newer);
        check.start(again.recorder());
    });
    getter.answer(QStringLiteral("Ver. 1.001"));
    EXPECT_EQ(firstVerdicts, std::vector<bool>{true});
    EXPECT_TRUE(check.isRunning());
    EXPECT_TRUE(test::spinUntil([&] { return !again.verdicts.empty(); }, 20 * kLimitMs));
    EXPECT_EQ(again.verdicts, std::vector<bool>{false});
    EXPECT_EQ(getter.cancels, 1);
}

TEST(VersionCheck, DestroyedWhileRunningLeavesTheGetterIdle) {
    ScriptedHttpGetter getter;
    Outcome outcome;
    {
        VersionCheck check(getter, 100);
        check.start(outcome.recorder());
    }
    EXPECT_FALSE(getter.isRunning());
    test::spinFor(200);
    EXPECT_TRUE(outcome.verdicts.empty());
}

// ---- The check over the network, against a service on 127.0.0.1 ----

TEST(VersionCheckOverTheNetwork, WhatTheServiceAnswers) {
    struct Case {
        const char *what;
        int status;
        QByteArray body;
        bool refused;
        bool newer;
    } cases[] = {
        {"a newer version", 200, "Ver. 1.001", false, true},
        {"the same version", 200, "Ver. 1.000", false, false},
        {"an unknown software", 200, "Ver. 0.000", false, false},
        {"an answer that is no version", 200, "<html>busy</html>", false, false},
        {"a page not found, whatever it says", 404, "Ver. 9.999", false, false},
        {"a server error", 500, "Ver. 9.999", false, false},
        {"no server", 200, "", true, false},
    };
    for (const Case &c : cases) {
        LocalHttpServer server;
        server.answer = {c.status, c.body, {}, false};
        const QString origin =
            c.refused ? QStringLiteral("http://127.0.0.1:%1").arg(test::refusedLocalPort())
                      : server.origin();
        const ScopedEnvironment setting(kOverride, origin.toUtf8());
        const std::unique_ptr<HttpGetter> getter = makeNetworkHttpGetter();
        VersionCheck check(*getter, 5000);
        Outcome outcome;
        check.start(outcome.recorder());
        EXPECT_TRUE(outcome.verdicts.empty()) << c.what << ": answered inside start()";
        ASSERT_TRUE(test::spinUntil([&] { return !outcome.verdicts.empty(); }, 6000)) << c.what;
        test::spinFor(50);
        EXPECT_EQ(outcome.verdicts, std::vector<bool>{c.newer}) << c.what;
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
    const std::unique_ptr<HttpGetter> getter = makeNetworkHttpGetter();
    VersionCheck check(*getter, kLimitMs);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer elapsed;
    elapsed.start();
    Outcome outcome;
    qint64 doneAtMs = -1;
    check.start([&](bool newer) {
        doneAtMs = elapsed.elapsed();
        outcome.verdicts.push_back(newer);
    });
    ASSERT_TRUE(test::spinUntil([&] { return doneAtMs >= 0; }, 5000));
    const int ticksWhileWaiting = ticks;
    EXPECT_EQ(outcome.verdicts, std::vector<bool>{false});
    EXPECT_GE(doneAtMs, kLimitMs - 1);
    EXPECT_LT(doneAtMs, 3000);
    EXPECT_GE(ticksWhileWaiting, 5);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(getter->isRunning());
    EXPECT_TRUE(test::spinUntil([&] { return server.closedConnections == 1; }));
    test::spinFor(100);
    EXPECT_EQ(outcome.verdicts.size(), 1u);
}

} // namespace
} // namespace lf
