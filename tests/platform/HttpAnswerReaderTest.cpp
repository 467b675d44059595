// The answer read from its bytes, whichever way the network cuts them.
#include "platform/HttpAnswerReader.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

// Pairs the state the reader stopped in with its answer, so each case can check state, body and
// failure from one call.
struct Read {
    HttpAnswerReader::State state;
    HttpAnswer answer;
};

// Feeds bytes in pieces of `piece` bytes, then the close when closed.
Read readAnswer(const QByteArray &bytes, qsizetype piece, bool closed, const HttpLimits &limits) {
    // A fresh reader for every call, so nothing read with one piece size carries over into the
    // next try of the same case.
    HttpAnswerReader reader(limits);
    // Feeding stops as soon as the reader leaves Reading, so no bytes reach take() after a
    // Complete or Failed state.
    for (qsizetype at = 0; at < bytes.size() && reader.state() == HttpAnswerReader::State::Reading;
         at += piece)
        reader.take(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    // The close comes only after all bytes. Without it, an answer with no length and no chunks has
    // no end, and the reader stays in Reading.
    if (closed)
        reader.takeEnd();
    // The answer is taken in whatever state the reader stopped. Still in Reading, the cases expect
    // an empty body and the same failure as a server that sent nothing.
    return {reader.state(), reader.answer()};
}

// Every case is read whole, byte by byte and in pieces of three, so each bound and each piece of
// framing must hold wherever the bytes are cut, even in the middle of a CRLF or a chunk size.
TEST(HttpAnswerReader, ReadsWithinItsBoundsHoweverTheBytesCome) {
    using State = HttpAnswerReader::State;
    // The bounds are given by position: totalMs, then the header bound and the body bound, as the
    // failure texts show. They are small so short strings can cross them: "0123456789abcdef" is
    // exactly 16 bytes, and one more 'g' makes 17.
    const HttpLimits limits{1000, 64, 16};
    // The one failure expected whenever the body bound is crossed: by bytes read, by a
    // Content-Length of 17 or more, or by chunk sizes that add up past 16 (8 + 9 = 17).
    const char *const longer = "the answer is longer than 16 bytes";
    // The one failure expected for framing the reader refuses: a bad status line, Content-Length
    // values that differ, a coding other than chunked, or a close before the body is whole.
    const char *const malformed = "the server's answer is no HTTP/1.x answer";
    // An empty failure means success. closed says whether takeEnd() follows the bytes.
    struct Case {
        const char *what;
        QByteArray bytes;
        bool closed; // the server closed its side after the bytes
        State state;
        QString body;
        QString failure;
    } cases[] = {
        {"a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVer. 1.001",
         false,
         State::Complete,
         "Ver. 1.001",
         {}},
        {"bytes past the length are not the body",
         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nVer. 1.001",
         false,
         State::Complete,
         "Ver",
         {}},
        {"no length: up to the close",
         "HTTP/1.0 200 OK\r\n\r\nVer. 1.001",
         true,
         State::Complete,
         "Ver. 1.001",
         {}},
        {"no length, not closed yet",
         "HTTP/1.0 200 OK\r\n\r\nVer. 1.001",
         false,
         State::Reading,
         {},
         "the server gave no HTTP answer"},
        {"lines ending in LF alone",
         "HTTP/1.1 200 OK\nContent-Length: 4\n\nVer.",
         false,
         State::Complete,
         "Ver.",
         {}},
        {"chunked, with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n"
         "5;name=x\r\nVer. \r\n5\r\n1.001\r\n0\r\nX-Trailer: t\r\n\r\n",
         false,
         State::Complete,
         "Ver. 1.001",
         {}},
        {"a 204 has no body", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Complete, {}, {}},
        {"a body exactly at the bound",
         "HTTP/1.1 200 OK\r\n\r\n0123456789abcdef",
         true,
         State::Complete,
         "0123456789abcdef",
         {}},
        {"one byte past the bound without a length",
         "HTTP/1.1 200 OK\r\n\r\n0123456789abcdefg",
         false,
         State::Failed,
         {},
         longer},
        {"a length past the bound, before any body",
         "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n",
         false,
         State::Failed,
         {},
         longer},
        {"a length of more digits than any number holds",
         "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999999\r\n\r\n",
         false,
         State::Failed,
         {},
         longer},
        {"a chunk past the bound",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n11\r\n",
         false,
         State::Failed,
         {},
         longer},
        {"chunks together past the bound",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n01234567\r\n9\r\n",
         false,
         State::Failed,
         {},
         longer},
        {"a chunk size of endless digits",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray(300, '0'),
         false,
         State::Failed,
         {},
         malformed},
        {"endless trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + QByteArray(70, 't') +
             "\r\n",
         false,
         State::Failed,
         {},
         "the answer's headers are longer than 64 bytes"},
        {"a head past its bound",
         "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(60, 'h') + "\r\n\r\n",
         false,
         State::Failed,
         {},
         "the answer's headers are longer than 64 bytes"},
        {"a head past its bound that never ends",
         "HTTP/1.1 200 OK\r\n" + QByteArray(65, 'h'),
         false,
         State::Failed,
         {},
         "the answer's headers are longer than 64 bytes"},
        {"a redirect, told from the head alone",
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.2/\r\n\r\n",
         false,
         State::Failed,
         {},
         "the server answered 302 Found, a redirect, which is not followed"},
        {"an error status",
         "HTTP/1.1 404 Not Found\r\n\r\n",
         false,
         State::Failed,
         {},
         "the server answered 404 Not Found"},
        {"an interim status is no answer",
         "HTTP/1.1 100 Continue\r\n\r\n",
         false,
         State::Failed,
         {},
         "the server answered 100 Continue"},
        {"two lengths that differ",
         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nVer.",
         false,
         State::Failed,
         {},
         malformed},
        {"a length that is no number",
         "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
         false,
         State::Failed,
         {},
         malformed},
        {"a coding other than chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n",
         false,
         State::Failed,
         {},
         malformed},
        {"a header line without a name",
         "HTTP/1.1 200 OK\r\n: x\r\n\r\n",
         false,
         State::Failed,
         {},
         malformed},
        {"no HTTP", "<html>Ver. 1.001</html>\r\n\r\n", false, State::Failed, {}, malformed},
        {"a status of two digits", "HTTP/1.1 20 OK\r\n\r\n", false, State::Failed, {}, malformed},
        {"closed in the head", "HTTP/1.1 200 OK\r\n", true, State::Failed, {}, malformed},
        {"closed before the length is read",
         "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVer.",
         true,
         State::Failed,
         {},
         malformed},
        {"closed inside the chunks",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nVer.",
         true,
         State::Failed,
         {},
         malformed},
        {"closed without a byte", "", true, State::Failed, {}, "the server gave no HTTP answer"},
    };
    // Three piece sizes per case. c.bytes.size() + 1 is larger than the whole, so the first slice
    // takes every byte. For the empty case it is 1, and the loop never runs, so only the close is
    // read.
    for (const Case &c : cases) {
        // Whole, byte by byte and in pieces of three: always the same answer.
        for (const qsizetype piece : {c.bytes.size() + 1, qsizetype(1), qsizetype(3)}) {
            const Read read = readAnswer(c.bytes, piece, c.closed, limits);
            // The label names the piece size, so a failure shows which cut broke the case.
            const std::string what = std::string(c.what) + ", pieces of " + std::to_string(piece);
            // State, body and failure are checked separately, so one mismatch does not hide the
            // others.
            EXPECT_EQ(read.state, c.state) << what;
            EXPECT_EQ(read.answer.body, c.body) << what;
            EXPECT_EQ(read.answer.failure, c.failure) << what;
        }
    }
}

} // namespace
} // namespace lf
