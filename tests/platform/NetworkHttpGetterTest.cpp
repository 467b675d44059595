// The real getter against a server of the test's own on 127.0.0.1.
#include "platform/NetworkHttpGetter.h"

#include "support/core/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace lf {
namespace {

using test::LocalHttpServer;

// The Accept value the server must receive unchanged with each get.
const QByteArray kAccept = QByteArrayLiteral("text/plain;q=0.5,*/*;q=0.1");

// One get through getter; the answer, or nothing when none came within the
// limit. Fails the test when the answer comes from inside get().
std::optional<HttpAnswer> fetch(HttpGetter &getter, const QUrl &url, int limitMs = 5000) {
    // Stays empty when nothing answered within limitMs.
    std::optional<HttpAnswer> answer;
    bool insideGet = true;
    // This getter's get() takes no limits, unlike HttpGetter::get in the tests of the client's
    // getters.
    getter.get(url, kAccept, [&](const HttpAnswer &text) {
        EXPECT_FALSE(insideGet) << "answered from inside get(): " << url.toString().toStdString();
        EXPECT_FALSE(answer) << "answered twice";
        answer = text;
    });
    // Cleared before any spinning, so the callback proves it ran later, from the event loop.
    insideGet = false;
    EXPECT_TRUE(getter.isRunning());
    test::spinUntil([&] { return answer.has_value(); }, limitMs);
    // A timeout shows as an empty optional. The result of spinUntil is not used.
    EXPECT_FALSE(getter.isRunning());
    return answer;
}

// A local server per case. The body comes back only for a 2xx, and the request sent is checked on
// the server side.
TEST(NetworkHttpGetter, OnlyTheBodyOfASuccessfulAnswer) {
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
         "the server answered 302 Found"},
    };
    // A new server and getter per case, so the first recorded request belongs to this case.
    for (const Case &c : cases) {
        LocalHttpServer server;
        // The status, body and extra headers come from the case. The fourth field keeps the value
        // given here for every case.
        server.answer = {c.status, c.body, c.headers, false};
        // Built directly on the stack, with no client.
        NetworkHttpGetter getter;
        const std::optional<HttpAnswer> answer =
            fetch(getter, server.url(QStringLiteral("/home/download/Get.asp?name=VOR8A31&x=1")));
        // An empty optional means no answer within fetch's 5 s limit.
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->body, c.expected) << c.what;
        EXPECT_EQ(answer->failure, c.failure) << c.what;
        // Checked before first(), so an empty list ends the case instead of reading an element
        // that is not there.
        ASSERT_GE(server.requests.size(), 1) << c.what;
        const LocalHttpServer::Request &request = server.requests.first();
        EXPECT_EQ(request.method, "GET") << c.what;
        EXPECT_EQ(request.target, "/home/download/Get.asp?name=VOR8A31&x=1") << c.what;
        EXPECT_EQ(request.headers.value("accept"), kAccept) << c.what;
    }
}

// Failures before any answer still come later, through the callback, with an empty body and a
// reason.
TEST(NetworkHttpGetter, FailuresAnswerWithTheirReasonAndLater) {
    struct Case {
        const char *what;
        QUrl url;
        const char *reason; // a part of it
    } cases[] = {
        {"a refused connection",
         QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(test::refusedLocalPort())),
         "Connection refused"},
        {"an empty URL", QUrl(), "unknown"},
        {"a scheme no one serves", QUrl(QStringLiteral("gopher://127.0.0.1/x")), "gopher"},
    };
    // Each reason must appear only in part: "unknown" for an empty URL, "gopher" for the unserved
    // scheme.
    for (const Case &c : cases) {
        NetworkHttpGetter getter;
        const std::optional<HttpAnswer> answer = fetch(getter, c.url);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->body, QString()) << c.what;
        EXPECT_FALSE(answer->ok()) << c.what;
        EXPECT_TRUE(answer->failure.contains(QLatin1String(c.reason)))
            << c.what << ": " << answer->failure.toStdString();
    }
}

// The second request must carry no cookie, although the first answer set one.
TEST(NetworkHttpGetter, KeepsNoCookie) {
    LocalHttpServer server;
    server.answer.headers = {"Set-Cookie: session=abc; Path=/"};
    NetworkHttpGetter getter;
    fetch(getter, server.url(QStringLiteral("/first")));
    // Both gets go through the same getter object, so any cookie it kept would be sent here.
    fetch(getter, server.url(QStringLiteral("/second")));
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_FALSE(server.requests[1].headers.contains("cookie"))
        << server.requests[1].headers.value("cookie").toStdString();
}

// A cancel in flight: no callback, the connection closed, and a second cancel does nothing.
TEST(NetworkHttpGetter, CancelDropsTheRequestAndItsAnswer) {
    LocalHttpServer server;
    server.answer.silent = true;
    NetworkHttpGetter getter;
    int calls = 0;
    getter.get(server.url(QStringLiteral("/slow")), kAccept, [&](const HttpAnswer &) { ++calls; });
    // Waits for the request to reach the server, so the cancel acts on a request in flight.
    ASSERT_TRUE(test::spinUntil([&] { return server.requests.size() == 1; }));
    getter.cancel();
    // The cancel takes effect at once, without running the event loop.
    EXPECT_FALSE(getter.isRunning());
    EXPECT_TRUE(test::spinUntil([&] { return server.closedConnections == 1; }));
    // A grace time for a wrong late callback to show.
    test::spinFor(100);
    EXPECT_EQ(calls, 0);
    getter.cancel(); // nothing running: nothing happens
    EXPECT_EQ(calls, 0);
}

// Replacing a running get closes its connection, and only the new callback runs.
TEST(NetworkHttpGetter, ASecondGetReplacesTheFirst) {
    LocalHttpServer silent;
    silent.answer.silent = true;
    LocalHttpServer answering;
    answering.answer.body = "second";
    NetworkHttpGetter getter;
    QStringList answers;
    getter.get(silent.url(QStringLiteral("/first")), kAccept,
               [&](const HttpAnswer &text) { answers << QStringLiteral("first: ") + text.body; });
    // The first request is at the silent server before it is replaced.
    ASSERT_TRUE(test::spinUntil([&] { return silent.requests.size() == 1; }));
    getter.get(answering.url(QStringLiteral("/second")), kAccept,
               [&](const HttpAnswer &text) { answers << QStringLiteral("second: ") + text.body; });
    ASSERT_TRUE(test::spinUntil([&] { return !answers.isEmpty(); }));
    // A further 100 ms, so a late first answer would appear.
    test::spinFor(100);
    EXPECT_EQ(answers, QStringList{QStringLiteral("second: second")});
    EXPECT_EQ(silent.closedConnections, 1);
}

// Inside its callback the getter is idle, so it can start the next get at once.
TEST(NetworkHttpGetter, TheCallbackMayStartTheNextGet) {
    LocalHttpServer server;
    server.answer.body = "again";
    NetworkHttpGetter getter;
    QStringList answers;
    getter.get(server.url(QStringLiteral("/one")), kAccept, [&](const HttpAnswer &first) {
        answers << first.body;
        EXPECT_FALSE(getter.isRunning());
        getter.get(server.url(QStringLiteral("/two")), kAccept,
                   [&](const HttpAnswer &second) { answers << second.body; });
    });
    // Waits for the answer of the get started inside the callback.
    ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QStringList{QStringLiteral("again"), QStringLiteral("again")}));
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[1].target, "/two");
}

// Destroying the getter mid-request closes the connection and never calls back.
TEST(NetworkHttpGetter, DestroyedWhileRunningCallsNothing) {
    LocalHttpServer server;
    server.answer.silent = true;
    int calls = 0;
    {
        // Leaving the block destroys the getter while the silent server still holds the request.
        NetworkHttpGetter getter;
        getter.get(server.url(QStringLiteral("/slow")), kAccept,
                   [&](const HttpAnswer &) { ++calls; });
        ASSERT_TRUE(test::spinUntil([&] { return server.requests.size() == 1; }));
    }
    EXPECT_TRUE(test::spinUntil([&] { return server.closedConnections == 1; }));
    EXPECT_EQ(calls, 0);
}

// A client's getter is a NetworkHttpGetter reached through the HttpGetter interface. fetch works
// on either.
TEST(NetworkHttpGetter, TheClientMakesNetworkGetters) {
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
TEST(NetworkHttpGetter, GettersOfOneClientNeverTouchEachOther) {
    // The delay keeps both requests to this server in flight while the other getters act.
    LocalHttpServer slow;
    slow.answer.body = "slow";
    slow.answer.delayMs = 300;
    LocalHttpServer silent;
    silent.answer.silent = true;
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    const std::unique_ptr<HttpGetter> waiting = client->newGetter();
    const std::unique_ptr<HttpGetter> cancelled = client->newGetter();
    const std::unique_ptr<HttpGetter> other = client->newGetter();
    QStringList answers;
    waiting->get(slow.url(QStringLiteral("/a")), kAccept,
                 [&](const HttpAnswer &a) { answers << QStringLiteral("waiting: ") + a.body; });
    cancelled->get(silent.url(QStringLiteral("/b")), kAccept,
                   [&](const HttpAnswer &) { answers << QStringLiteral("cancelled"); });
    ASSERT_TRUE(test::spinUntil([&] { return slow.requests.size() == 1; }));
    ASSERT_TRUE(test::spinUntil([&] { return silent.requests.size() == 1; }));
    // The cancel must stay within this getter.
    cancelled->cancel();
    other->get(slow.url(QStringLiteral("/c")), kAccept,
               [&](const HttpAnswer &a) { answers << QStringLiteral("other: ") + a.body; });
    // Still running after a sibling's cancel and a sibling's get.
    EXPECT_TRUE(waiting->isRunning());
    ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 2; }));
    // A grace time, so a wrong call from the cancelled getter would show.
    test::spinFor(100);
    // Sorted because the two slow answers may arrive in either order.
    answers.sort();
    EXPECT_EQ(answers,
              (QStringList{QStringLiteral("other: slow"), QStringLiteral("waiting: slow")}));
}

} // namespace
} // namespace lf
