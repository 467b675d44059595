// The real getter against servers of the test's own on 127.0.0.1.
#include "platform/HttpGetter.h"

#include "support/core/HostileHttpServer.h"
#include "support/core/LocalHttpServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>

namespace lf {
namespace {

using test::HostileHttpServer;
using test::LocalHttpServer;

// The Accept value sent with every get. The tests check that the server got it unchanged: in
// LocalHttpServer's parsed headers and in HostileHttpServer's raw request.
const QByteArray kAccept = QByteArrayLiteral("text/plain;q=0.5,*/*;q=0.1");

// One get through getter; the answer, or nothing when none came within the
// limit. Fails the test when the answer comes from inside get().
std::optional<HttpAnswer> fetch(HttpGetter &getter, const QUrl &url, int limitMs = 5000,
                                const HttpLimits &limits = {}) {
    // Empty until the callback fires. A nullopt return means no answer came within limitMs.
    std::optional<HttpAnswer> answer;
    // True only while get() itself runs. The callback checks it, so an answer must come later from
    // the event loop, even for a failure known at once such as an empty URL.
    bool insideGet = true;
    getter.get(url, kAccept, limits, [&](const HttpAnswer &text) {
        EXPECT_FALSE(insideGet) << "answered from inside get(): " << url.toString().toStdString();
        // A getter must call back once per get. A second call would overwrite the first answer
        // unseen.
        EXPECT_FALSE(answer) << "answered twice";
        answer = text;
    });
    // Cleared before any spinning, so a callback during spinUntil sees false.
    insideGet = false;
    // A getter counts as running from the moment get() returns, even for a URL that can only fail,
    // because its answer is still to come.
    EXPECT_TRUE(getter.isRunning());
    // The result of spinUntil is ignored here. The caller finds a timeout through the empty
    // optional.
    test::spinUntil([&] { return answer.has_value(); }, limitMs);
    // By the time the callback has run, the getter is idle again. This check also fails on a
    // timeout, while the request still runs.
    EXPECT_FALSE(getter.isRunning());
    return answer;
}

// Every case serves one status and body from a local server. The body comes back only for a 2xx,
// and the request is checked on the server side for its method, target and Accept.
TEST(HttpGetter, OnlyTheBodyOfASuccessfulAnswer) {
    // headers are extra header lines for the server's answer. An empty failure means success is
    // expected.
    struct Case {
        const char *what;
        int status;
        QByteArray body;
        QList<QByteArray> headers;
        QString expected;
        QString failure;
    } cases[] = {
        {"200 gives its body", 200, "Ver. 1.001", {}, QStringLiteral("Ver. 1.001"), {}},
        {"any 2xx counts", 201, "made", {}, QStringLiteral("made"), {}},
        {"a 2xx without a body", 204, "", {}, QString(), {}},
        {"UTF-8 body", 200, "Versi\xc3\xb3n 1.001", {}, QStringLiteral("Versi\u00f3n 1.001"), {}},
        {"404 hides its page",
         404,
         "Ver. 9.999",
         {},
         QString(),
         "the server answered 404 Not Found"},
        {"500 hides its page",
         500,
         "Ver. 9.999",
         {},
         QString(),
         "the server answered 500 Internal Server Error"},
        {"a redirect without a place to go",
         302,
         "Ver. 9.999",
         {},
         QString(),
         "the server answered 302 Found, a redirect, which is not followed"},
    };
    // A new server and getter per case, so requests holds only this case's request.
    for (const Case &c : cases) {
        LocalHttpServer server;
        // The status, body and extra headers come from the case. The fourth field keeps the value
        // given here for every case.
        server.answer = {c.status, c.body, c.headers, false};
        // The client is a temporary and is destroyed at the end of this statement, so the getter
        // is used without its client.
        const std::unique_ptr<HttpGetter> getter = makeNetworkHttpClient()->newGetter();
        const std::optional<HttpAnswer> answer =
            fetch(*getter, server.url(QStringLiteral("/home/download/Get.asp?name=VOR8A31&x=1")));
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->body, c.expected) << c.what;
        EXPECT_EQ(answer->failure, c.failure) << c.what;
        // ASSERT_GE comes before first(), so an empty list ends the case instead of reading an
        // element that is not there.
        ASSERT_GE(server.requests.size(), 1) << c.what;
        const LocalHttpServer::Request &request = server.requests.first();
        EXPECT_EQ(request.method, "GET") << c.what;
        EXPECT_EQ(request.target, "/home/download/Get.asp?name=VOR8A31&x=1") << c.what;
        // Header names are looked up in lower case.
        EXPECT_EQ(request.headers.value("accept"), kAccept) << c.what;
    }
}

// Failures that never reach a server must still answer through the callback, later and with an
// empty body, each with a reason that names its cause.
TEST(HttpGetter, FailuresAnswerWithTheirReasonAndLater) {
    struct Case {
        const char *what;
        QUrl url;
        const char *reason; // a part of it
    } cases[] = {
        {"a refused connection",
         QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(test::refusedLocalPort())),
         "Connection refused"},
        {"an empty URL", QUrl(), "\"\" is no http:// address"},
        {"a scheme no one serves", QUrl(QStringLiteral("gopher://127.0.0.1/x")), "gopher"},
    };
    // A new getter per case, so no failure state carries over from the case before.
    for (const Case &c : cases) {
        const std::unique_ptr<HttpGetter> getter = makeNetworkHttpClient()->newGetter();
        // fetch's own checks apply here too: none of these may answer from inside get() or leave
        // the getter running.
        const std::optional<HttpAnswer> answer = fetch(*getter, c.url);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->body, QString()) << c.what;
        EXPECT_FALSE(answer->ok()) << c.what;
        // Only a part of the reason must appear: "Connection refused" must show in the text for
        // the refused port, "gopher" in the text for the unserved scheme.
        EXPECT_TRUE(answer->failure.contains(QLatin1String(c.reason)))
            << c.what << ": " << answer->failure.toStdString();
    }
}

// Two gets through the same getter. The first answer sets a cookie, and the second request must
// not send it back.
TEST(HttpGetter, KeepsNoCookie) {
    LocalHttpServer server;
    // Every answer from this server sets the cookie, so the first get already receives one.
    server.answer.headers = {"Set-Cookie: session=abc; Path=/"};
    const std::unique_ptr<HttpGetter> getter = makeNetworkHttpClient()->newGetter();
    // The answers are not checked. Only what reaches the server matters here.
    fetch(*getter, server.url(QStringLiteral("/first")));
    fetch(*getter, server.url(QStringLiteral("/second")));
    ASSERT_EQ(server.requests.size(), 2);
    // On a failure the cookie header that was sent is printed, to show what was kept.
    EXPECT_FALSE(server.requests[1].headers.contains("cookie"))
        << server.requests[1].headers.value("cookie").toStdString();
}

// A cancel while the request waits at the server. The callback is never called, the server sees
// the connection closed, and a second cancel with nothing running does nothing.
TEST(HttpGetter, CancelDropsTheRequestAndItsAnswer) {
    LocalHttpServer server;
    // A silent server takes the request and never answers, so the get keeps running until it is
    // cancelled.
    server.answer.silent = true;
    const std::unique_ptr<HttpGetter> owned = makeNetworkHttpClient()->newGetter();
    HttpGetter &getter = *owned;
    int calls = 0;
    getter.get(server.url(QStringLiteral("/slow")), kAccept, {},
               [&](const HttpAnswer &) { ++calls; });
    // Waits until the server has the request, so the cancel hits a request in flight, not one
    // still being sent.
    ASSERT_TRUE(test::spinUntil([&] { return server.requests.size() == 1; }));
    getter.cancel();
    // The cancel takes effect before the event loop runs again: the getter is idle at once.
    EXPECT_FALSE(getter.isRunning());
    // The close reaches the server only through the event loop, so it is waited for.
    EXPECT_TRUE(test::spinUntil([&] { return server.closedConnections == 1; }));
    // A further 100 ms gives a late callback the chance to run before calls is counted.
    test::spinFor(100);
    EXPECT_EQ(calls, 0);
    getter.cancel(); // nothing running: nothing happens
    EXPECT_EQ(calls, 0);
}

// A second get on a busy getter replaces the first. Only the second callback runs, and the first
// request's connection is closed.
TEST(HttpGetter, ASecondGetReplacesTheFirst) {
    LocalHttpServer silent;
    silent.answer.silent = true;
    LocalHttpServer answering;
    answering.answer.body = "second";
    const std::unique_ptr<HttpGetter> owned = makeNetworkHttpClient()->newGetter();
    HttpGetter &getter = *owned;
    QStringList answers;
    getter.get(silent.url(QStringLiteral("/first")), kAccept, {},
               [&](const HttpAnswer &text) { answers << QStringLiteral("first: ") + text.body; });
    // The first request has reached the silent server before the second get replaces it.
    ASSERT_TRUE(test::spinUntil([&] { return silent.requests.size() == 1; }));
    getter.get(answering.url(QStringLiteral("/second")), kAccept, {},
               [&](const HttpAnswer &text) { answers << QStringLiteral("second: ") + text.body; });
    ASSERT_TRUE(test::spinUntil([&] { return !answers.isEmpty(); }));
    // A further 100 ms, so a late first answer would show up in answers.
    test::spinFor(100);
    EXPECT_EQ(answers, QStringList{QStringLiteral("second: second")});
    // By the time the second answer came and 100 ms passed, the replaced request's connection is
    // closed.
    EXPECT_EQ(silent.closedConnections, 1);
}

// The callback starts a new get on the same getter. The getter must already be idle inside the
// callback, and the new get must run as a fresh request.
TEST(HttpGetter, TheCallbackMayStartTheNextGet) {
    LocalHttpServer server;
    server.answer.body = "again";
    const std::unique_ptr<HttpGetter> owned = makeNetworkHttpClient()->newGetter();
    HttpGetter &getter = *owned;
    QStringList answers;
    getter.get(server.url(QStringLiteral("/one")), kAccept, {}, [&](const HttpAnswer &first) {
        answers << first.body;
        // Idle inside its own callback, so the get below starts a new request instead of replacing
        // one.
        EXPECT_FALSE(getter.isRunning());
        getter.get(server.url(QStringLiteral("/two")), kAccept, {},
                   [&](const HttpAnswer &second) { answers << second.body; });
    });
    // Both answers are in only when the get started from inside the callback has also finished.
    ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QStringList{QStringLiteral("again"), QStringLiteral("again")}));
    ASSERT_EQ(server.requests.size(), 2);
    // The second request went to its own target, so the first request was not sent again.
    EXPECT_EQ(server.requests[1].target, "/two");
}

// Destroying the getter in the middle of a request closes its connection and never calls back.
TEST(HttpGetter, DestroyedWhileRunningCallsNothing) {
    LocalHttpServer server;
    server.answer.silent = true;
    int calls = 0;
    {
        // The getter lives only in this block. Leaving the block destroys it while the silent
        // server holds its request.
        const std::unique_ptr<HttpGetter> owned = makeNetworkHttpClient()->newGetter();
        HttpGetter &getter = *owned;
        getter.get(server.url(QStringLiteral("/slow")), kAccept, {},
                   [&](const HttpAnswer &) { ++calls; });
        ASSERT_TRUE(test::spinUntil([&] { return server.requests.size() == 1; }));
    }
    // The close and the missing callback are checked after the getter is gone. calls and server
    // outlive it.
    EXPECT_TRUE(test::spinUntil([&] { return server.closedConnections == 1; }));
    EXPECT_EQ(calls, 0);
}

// The same getter path, with the client kept alive for the whole test.
TEST(HttpGetter, TheClientMakesNetworkGetters) {
    LocalHttpServer server;
    server.answer.body = "made";
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    const std::unique_ptr<HttpGetter> getter = client->newGetter();
    const std::optional<HttpAnswer> answer = fetch(*getter, server.url(QStringLiteral("/v")));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, QStringLiteral("made"));
}

// Getters of one client run side by side: cancelling one, or a get of
// another, leaves the other's request running to its answer.
TEST(HttpGetter, GettersOfOneClientNeverTouchEachOther) {
    // The 300 ms delay keeps both requests to this server in flight while the other getters are
    // cancelled and started.
    LocalHttpServer slow;
    slow.answer.body = "slow";
    slow.answer.delayMs = 300;
    LocalHttpServer silent;
    silent.answer.silent = true;
    // Three getters from one client, to show they share nothing that a cancel or a new get could
    // disturb.
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    const std::unique_ptr<HttpGetter> waiting = client->newGetter();
    const std::unique_ptr<HttpGetter> cancelled = client->newGetter();
    const std::unique_ptr<HttpGetter> other = client->newGetter();
    QStringList answers;
    waiting->get(slow.url(QStringLiteral("/a")), kAccept, {},
                 [&](const HttpAnswer &a) { answers << QStringLiteral("waiting: ") + a.body; });
    cancelled->get(silent.url(QStringLiteral("/b")), kAccept, {},
                   [&](const HttpAnswer &) { answers << QStringLiteral("cancelled"); });
    ASSERT_TRUE(test::spinUntil([&] { return slow.requests.size() == 1; }));
    ASSERT_TRUE(test::spinUntil([&] { return silent.requests.size() == 1; }));
    // A cancel on one getter must not touch the waiting getter's request to the slow server.
    cancelled->cancel();
    // A get on a third getter must start its own request, not replace the waiting one.
    other->get(slow.url(QStringLiteral("/c")), kAccept, {},
               [&](const HttpAnswer &a) { answers << QStringLiteral("other: ") + a.body; });
    // Still running after its siblings' cancel and get.
    EXPECT_TRUE(waiting->isRunning());
    ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 2; }));
    // A further 100 ms, so a wrong call from the cancelled getter would show.
    test::spinFor(100);
    // Sorted because the two slow answers may arrive in either order.
    answers.sort();
    EXPECT_EQ(answers,
              (QStringList{QStringLiteral("other: slow"), QStringLiteral("waiting: slow")}));
}

// ---- Services that misbehave: each refused by its own bound ----

QByteArray answerWithBody(const QByteArray &statusAndHeaders, const QByteArray &body) {
    // statusAndHeaders must not end in CRLF. Here the blank line is added: "HTTP/1.1 200
    // OK\r\nContent-Length: 4" + "\r\n\r\n" + "Ver." is a whole answer.
    return statusAndHeaders + "\r\n\r\n" + body;
}

// What the getter sends: one plain GET, closed after the answer, nothing
// that asks for a compressed body.
TEST(HttpGetter, SendsOnePlainGetAndClosesAfterIt) {
    // An Answer server that sends these bytes, a 4-byte body with its length.
    HostileHttpServer server({HostileHttpServer::Kind::Answer,
                              answerWithBody("HTTP/1.1 200 OK\r\nContent-Length: 4", "Ver."), 0,
                              0});
    const std::unique_ptr<HttpGetter> getter = makeNetworkHttpClient()->newGetter();
    // The query is part of the target and must appear unchanged in the request line.
    const std::optional<HttpAnswer> answer =
        fetch(*getter, QUrl(server.origin() + QStringLiteral("/a/b.asp?nomesw=VOR8A31")));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, QStringLiteral("Ver."));
    EXPECT_EQ(server.firstRequest(), "GET /a/b.asp?nomesw=VOR8A31 HTTP/1.1\r\n"
                                     "Host: 127.0.0.1:" +
                                         QByteArray::number(server.port()) +
                                         "\r\n"
                                         "Accept: " +
                                         kAccept +
                                         "\r\n"
                                         "Connection: close\r\n\r\n");
}

// Every hostile answer ends with a failure of its own bound. The bytes'
// bounds are tried with a limit of time far beyond the test's wait, so that
// only the bound can end them; the time's bound with a short limit and a
// server too slow to reach any byte bound within it.
TEST(HttpGetter, HostileServicesAreRefusedByTheirBounds) {
    using Kind = HostileHttpServer::Kind;
    // Far beyond fetch's 20 s wait, so a case that uses it can only end by a byte bound, or the
    // wait runs out and the test fails.
    constexpr int kPatientMs = 60000;
    // The time bound for the drip cases. It shows in the failure as "0.4 s".
    constexpr int kShortMs = 400;
    // By position: total time, a 2048-byte header bound and a 256-byte body bound.
    const HttpLimits small{kPatientMs, 2048, 256};
    struct Case {
        const char *what;
        HostileHttpServer::Behaviour behaviour;
        HttpLimits limits;
        // nullptr means success is expected, with a non-empty body.
        const char *failure;
    } cases[] = {
        {"a body longer than told is cut at its length",
         {Kind::Answer,
          answerWithBody("HTTP/1.1 200 OK\r\nContent-Length: 10", "Ver. 1.001 and more"), 0, 0},
         small,
         nullptr},
        {"a body exactly at the bound",
         {Kind::Answer, answerWithBody("HTTP/1.1 200 OK", QByteArray(256, 'v')), 0, 0},
         small,
         nullptr},
        {"a body one byte past the bound, without a length",
         {Kind::Answer, answerWithBody("HTTP/1.1 200 OK", QByteArray(257, 'v')), 0, 0},
         small,
         "the answer is longer than 256 bytes"},
        {"a long body told by its length is refused before it is read",
         {Kind::LongBody, {}, 100 * 1000 * 1000, 0},
         small,
         "the answer is longer than 256 bytes"},
        {"an endless body",
         {Kind::EndlessBody, {}, 0, 0},
         small,
         "the answer is longer than 256 bytes"},
        {"an endless chunked body",
         {Kind::EndlessChunked, {}, 0, 0},
         small,
         "the answer is longer than 256 bytes"},
        {"endless headers",
         {Kind::EndlessHeaders, {}, 0, 0},
         small,
         "the answer's headers are longer than 2048 bytes"},
        {"a slow drip of a good answer",
         {Kind::SlowDrip, answerWithBody("HTTP/1.1 200 OK\r\nContent-Length: 10", "Ver. 1.001"), 0,
          100},
         {kShortMs, 2048, 256},
         "no answer within 0.4 s"},
        {"a slow drip of a body without end",
         {Kind::SlowDrip, "HTTP/1.1 200 OK\r\n\r\n", 0, 1},
         {kShortMs, 2048, 4096},
         "no answer within 0.4 s"},
        {"a status line that is no HTTP",
         {Kind::Answer, "SSH-2.0-OpenSSH_9.2\r\n\r\n", 0, 0},
         small,
         "the server's answer is no HTTP/1.x answer"},
        {"a body shorter than told",
         {Kind::Answer, answerWithBody("HTTP/1.1 200 OK\r\nContent-Length: 99", "Ver. 1.001"), 0,
          0},
         small,
         "the server's answer is no HTTP/1.x answer"},
        {"a compressed body, never asked for",
         {Kind::Answer, answerWithBody("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip", "\x1f\x8b"), 0,
          0},
         small,
         "the server's answer is no HTTP/1.x answer"},
        {"nothing at all", {Kind::Answer, {}, 0, 0}, small, "the server gave no HTTP answer"},
    };
    // A fresh server and getter per case, so connections, bytesSent and closedByClient count only
    // this case.
    for (const Case &c : cases) {
        HostileHttpServer server(c.behaviour);
        const std::unique_ptr<HttpGetter> getter = makeNetworkHttpClient()->newGetter();
        // The time around fetch, to show that the time-bound cases did not end early.
        QElapsedTimer elapsed;
        elapsed.start();
        const std::optional<HttpAnswer> answer =
            fetch(*getter, QUrl(server.origin() + QStringLiteral("/v")), 20000, c.limits);
        const qint64 tookMs = elapsed.elapsed();
        ASSERT_TRUE(answer) << c.what;
        // nullptr maps to "", the failure text of a successful answer.
        EXPECT_EQ(answer->failure.toStdString(), c.failure ? c.failure : "") << c.what;
        // The body is empty exactly when a failure is expected. "a body exactly at the bound"
        // keeps all its 256 bytes.
        EXPECT_EQ(answer->body.isEmpty(), c.failure != nullptr) << c.what;
        // One connection only: a getter that has failed does not try again.
        EXPECT_EQ(server.connections(), 1) << c.what;
        // Only the two drip cases set totalMs to kShortMs.
        if (c.limits.totalMs == kShortMs) {
            // 399 rather than 400, to allow a millisecond of rounding in the timer.
            EXPECT_GE(tookMs, kShortMs - 1) << c.what;
            // The drip was stopped, not read to its end.
            EXPECT_LT(server.bytesSent(), 2 * kShortMs) << c.what;
        }
        // Against a service without end the getter hung up rather than
        // waiting for one.
        if (c.behaviour.kind != Kind::Answer) {
            // Every kind other than Answer never ends by itself, so the getter must close the
            // connection. Up to 5 s is allowed for the server to see it.
            EXPECT_TRUE(test::spinUntil([&] { return server.closedByClient() == 1; }, 5000))
                << c.what;
        }
    }
}

// A redirect is an answer that is not used: the place it names is never
// looked up or asked.
TEST(HttpGetter, FollowsNoRedirect) {
    // The place the redirects name. Its connection count shows it was never asked.
    LocalHttpServer elsewhere;
    elsewhere.answer.body = "Ver. 9.999";
    // Each redirect status in turn, each naming elsewhere in its Location and carrying a 10-byte
    // body with its length.
    for (const QByteArray status : {"301 Moved Permanently", "302 Found", "303 See Other",
                                    "307 Temporary Redirect", "308 Permanent Redirect"}) {
        HostileHttpServer server(
            {HostileHttpServer::Kind::Answer,
             answerWithBody("HTTP/1.1 " + status + "\r\nLocation: " + elsewhere.origin().toUtf8() +
                                "/home/download/GetversionSW.asp\r\nContent-Length: 10",
                            "Ver. 9.999"),
             0, 0});
        // A new getter per status, so each redirect is judged on its own.
        const std::unique_ptr<HttpGetter> getter = makeNetworkHttpClient()->newGetter();
        const std::optional<HttpAnswer> answer =
            fetch(*getter, QUrl(server.origin() + QStringLiteral("/v")));
        ASSERT_TRUE(answer) << status.constData();
        // The failure names the status line as sent, followed by the same redirect clause each
        // time.
        EXPECT_EQ(answer->failure, "the server answered " + QString::fromLatin1(status) +
                                       ", a redirect, which is not followed");
        // The body is dropped even though its length was given in full.
        EXPECT_EQ(answer->body, QString());
        // One connection: the getter does not follow the redirect, not even to this server.
        EXPECT_EQ(server.connections(), 1);
    }
    // A grace time before checking that no late connection reached elsewhere.
    test::spinFor(100);
    EXPECT_EQ(elsewhere.connections, 0);
}

} // namespace
} // namespace lf
