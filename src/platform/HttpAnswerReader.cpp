/*
 * Parses an HTTP/1.x answer as it arrives. take() gathers the head in m_line until its blank line,
 * and startBody() checks the status line and the framing headers to pick a part. takeBody() or
 * takeChunked() then add bytes to m_body within the limits. The state leaves Reading only once,
 * for Complete or Failed; after that take() and takeEnd() return it unchanged. fail() drops the
 * buffers and keeps the message that answer() returns.
 */
#include "platform/HttpAnswerReader.h"

#include "common/ToolMessages.h"

#include <QList>

#include <algorithm>

namespace lf {

namespace {

// A chunk's size line: a few hex digits and, rarely, a short extension.
constexpr qsizetype kChunkLineLimit = 256;

QByteArray withoutCarriageReturn(QByteArray line) {
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The index just past the blank line that ends the head, or -1. Lines end
// in CRLF or, from a careless server, in LF alone.
qsizetype headEnd(const QByteArray &bytes, qsizetype from) {
    // from is clamped because take() passes m_line.size() - 2, which is negative on the first
    // call.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        // A line feed followed by a line feed or by CRLF ends the head, so mixed endings such as
        // "\r\n\n" are accepted.
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
            return i + 3;
    }
    return -1;
}

// A decimal Content-Length; -1 when it is no number, `cap + 1` when it
// passes cap (so that no digit string overflows).
qsizetype contentLength(const QByteArray &value, qsizetype cap) {
    if (value.isEmpty())
        return -1;
    qsizetype length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return -1;
        length = length * 10 + (c - '0');
        // The check after every digit keeps length at most cap before the next multiply: with cap
        // 4096, "99999" stops at 9999 and returns 4097.
        if (length > cap)
            return cap + 1;
    }
    return length;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

HttpAnswerReader::HttpAnswerReader(const HttpLimits &limits) : m_limits(limits) {}

HttpAnswerReader::State HttpAnswerReader::take(QByteArrayView bytes) {
    if (m_state != State::Reading || bytes.isEmpty())
        return m_state;
    if (m_part != Part::Head) {
        takeBody(bytes);
        return m_state;
    }
    // The search starts two bytes back so a terminator split across calls is found: an earlier
    // chunk ending in "\r\n\r" followed by "\n" still has its line feed scanned with what follows.
    const qsizetype searchFrom = m_line.size() - 2;
    m_line.append(bytes);
    const qsizetype end = headEnd(m_line, searchFrom);
    if (end < 0 || end > m_limits.headBytes) {
        // Without an end yet, it fails only once the buffer itself passes headBytes; otherwise it
        // waits for more bytes.
        if (end >= 0 || m_line.size() > m_limits.headBytes)
            fail(toolMessage(ToolMessage::HttpHeadTooLong, {QString::number(m_limits.headBytes)}));
        return m_state;
    }
    const QByteArray head = m_line.left(end);
    const QByteArray rest = m_line.mid(end);
    m_line.clear();
    // Bytes after the head in the same call go on to the body, but only if startBody neither
    // failed nor completed.
    startBody(head);
    if (m_state == State::Reading)
        takeBody(rest);
    return m_state;
}

HttpAnswerReader::State HttpAnswerReader::takeEnd() {
    if (m_state != State::Reading)
        return m_state;
    // Nothing received at all means no answer; a body without a length ends with the close;
    // anything else is a cut.
    if (m_part == Part::Head && m_line.isEmpty())
        fail(toolMessage(ToolMessage::HttpNoAnswer));
    else if (m_part == Part::Body && m_remaining < 0)
        complete();
    else // cut short: a head without its end, a body shorter than told
        fail(toolMessage(ToolMessage::HttpAnswerMalformed));
    return m_state;
}

HttpAnswer HttpAnswerReader::answer() const {
    // The body is decoded as UTF-8 only once complete; a reader still reading reports no answer.
    if (m_state == State::Complete)
        return {QString::fromUtf8(m_body), {}};
    if (m_state == State::Reading)
        return {{}, toolMessage(ToolMessage::HttpNoAnswer)};
    return m_answer;
}

void HttpAnswerReader::startBody(const QByteArray &head) {
    const QList<QByteArray> lines = head.split('\n');
    // "HTTP/1.1 200 OK": the version, three digits, the reason phrase.
    const QByteArray statusLine = withoutCarriageReturn(lines.value(0));
    // "HTTP/1.1 200" is exactly 12 characters: index 8 is the space, 9 to 11 are the digits, then
    // the line ends or a space comes before the reason.
    const bool statusRead = statusLine.size() >= 12 && statusLine.startsWith("HTTP/1.") &&
                            statusLine[8] == ' ' &&
                            std::all_of(statusLine.begin() + 9, statusLine.begin() + 12,
                                        [](char c) { return c >= '0' && c <= '9'; }) &&
                            (statusLine.size() == 12 || statusLine[12] == ' ');
    if (!statusRead)
        return fail(toolMessage(ToolMessage::HttpAnswerMalformed));
    const int status = statusLine.mid(9, 3).toInt();
    const QString reason = QString::fromLatin1(statusLine.mid(13).trimmed());

    qsizetype length = -1;
    bool chunked = false;
    // Empty lines are skipped, including the blank line that ends the head and the empty piece
    // after its final line feed.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = withoutCarriageReturn(lines[i]);
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        // A colon at 0 (empty name) or missing (-1) is refused, as is whitespace inside the name.
        if (colon <= 0 || name.contains(' ') || name.contains('\t'))
            return fail(toolMessage(ToolMessage::HttpAnswerMalformed));
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qsizetype given = contentLength(value, m_limits.bodyBytes);
            // A repeated Content-Length must give the same value.
            if (given < 0 || (length >= 0 && given != length))
                return fail(toolMessage(ToolMessage::HttpAnswerMalformed));
            length = given;
        } else if (name == "transfer-encoding") {
            // Only chunked framing is read; a compressed body is never asked
            // for, so any other coding is refused rather than guessed at.
            if (value.toLower() != "chunked")
                return fail(toolMessage(ToolMessage::HttpAnswerMalformed));
            chunked = true;
        }
    }

    // Told from the head alone: the body of an answer that is not used is
    // never read.
    const QString statusText = (QString::number(status) + u' ' + reason).trimmed();
    // Redirects are told apart before the other non-2xx statuses; 204 and 205 complete at once
    // with an empty body.
    if (status >= 300 && status <= 399)
        return fail(toolMessage(ToolMessage::HttpRedirectRefused, {statusText}));
    if (status < 200 || status > 299)
        return fail(toolMessage(ToolMessage::HttpErrorStatus, {statusText}));
    if (status == 204 || status == 205)
        return complete();
    // Chunked framing wins over any Content-Length, which is then not used.
    if (chunked) {
        m_part = Part::ChunkSize;
        return;
    }
    // A missing length (-1) passes here; appendBody enforces the bound as bytes come.
    if (length > m_limits.bodyBytes)
        return fail(
            toolMessage(ToolMessage::HttpBodyTooLong, {QString::number(m_limits.bodyBytes)}));
    m_part = Part::Body;
    m_remaining = length;
    if (m_remaining == 0)
        complete();
}

void HttpAnswerReader::takeBody(QByteArrayView bytes) {
    if (m_part != Part::Body)
        return takeChunked(bytes);
    if (m_remaining < 0) {
        appendBody(bytes);
        return;
    }
    // Bytes beyond the announced length are dropped.
    const qsizetype taken = std::min(bytes.size(), m_remaining);
    if (!appendBody(bytes.first(taken)))
        return;
    m_remaining -= taken;
    if (m_remaining == 0)
        complete();
}

void HttpAnswerReader::takeChunked(QByteArrayView bytes) {
    const QString malformed = toolMessage(ToolMessage::HttpAnswerMalformed);
    qsizetype at = 0;
    while (m_state == State::Reading && at < bytes.size()) {
        if (m_part == Part::ChunkData) {
            const qsizetype taken = std::min(bytes.size() - at, m_remaining);
            if (!appendBody(bytes.sliced(at, taken)))
                return;
            at += taken;
            m_remaining -= taken;
            if (m_remaining == 0)
                m_part = Part::ChunkEnd;
            continue;
        }
        // The other parts are lines: gathered up to their line feed.
        const char c = bytes[at++];
        if (c != '\n') {
            m_line.append(c);
            // Trailer bytes count together against headBytes; size and end lines count one by one
            // against kChunkLineLimit.
            if (m_part == Part::Trailers && ++m_trailerBytes > m_limits.headBytes)
                return fail(toolMessage(ToolMessage::HttpHeadTooLong,
                                        {QString::number(m_limits.headBytes)}));
            if (m_part != Part::Trailers && m_line.size() > kChunkLineLimit)
                return fail(malformed);
            continue;
        }
        const QByteArray line = withoutCarriageReturn(std::exchange(m_line, {}));
        if (m_part == Part::ChunkEnd) {
            // The data of a chunk must be followed by an empty line.
            if (!line.isEmpty())
                return fail(malformed);
            m_part = Part::ChunkSize;
        } else if (m_part == Part::Trailers) {
            // Trailer lines other than the blank one are read and discarded.
            if (line.isEmpty())
                return complete();
        } else { // the size line: hex digits, then perhaps ";extension"
            const qsizetype semicolon = line.indexOf(';');
            const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
            if (digits.isEmpty())
                return fail(malformed);
            // Bounding the size by the room left keeps the hex sum from overflowing: with
            // bodyBytes 4096 and 4000 bytes held, the room is 96, so "61" (97) fails.
            const qsizetype room = m_limits.bodyBytes - m_body.size();
            qsizetype size = 0;
            for (const char digit : digits) {
                const int value = hexDigit(digit);
                if (value < 0)
                    return fail(malformed);
                size = size * 16 + value;
                if (size > room)
                    return fail(toolMessage(ToolMessage::HttpBodyTooLong,
                                            {QString::number(m_limits.bodyBytes)}));
            }
            m_remaining = size;
            // A zero-size chunk is the last; trailers follow it.
            m_part = size == 0 ? Part::Trailers : Part::ChunkData;
        }
    }
}

bool HttpAnswerReader::appendBody(QByteArrayView bytes) {
    if (m_body.size() + bytes.size() > m_limits.bodyBytes) {
        fail(toolMessage(ToolMessage::HttpBodyTooLong, {QString::number(m_limits.bodyBytes)}));
        return false;
    }
    m_body.append(bytes);
    return true;
}

void HttpAnswerReader::fail(const QString &failure) {
    m_state = State::Failed;
    // The failure replaces any body gathered so far, so answer() never returns a partial body.
    m_answer = {{}, failure};
    m_body.clear();
    m_line.clear();
}

void HttpAnswerReader::complete() {
    m_state = State::Complete;
}

} // namespace lf
