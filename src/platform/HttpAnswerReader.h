#pragma once

// An HTTP/1.x answer read as its bytes arrive, within bounds: a server
// decides what it sends, so nothing it sends may grow past the limits.

#include "platform/HttpGetter.h"

#include <QByteArray>
#include <QByteArrayView>

namespace lf {

class HttpAnswerReader {
public:
    enum class State { Reading, Complete, Failed };

    explicit HttpAnswerReader(const HttpLimits &limits);

    // Takes the next bytes the server sent; what follows a complete answer
    // is ignored.
    State take(QByteArrayView bytes);
    // The server closed its side: an answer without a length ends here.
    State takeEnd();
    State state() const { return m_state; }
    // Once no longer Reading: the body of a 2xx answer, or why there is none
    // (an error status or a redirect, told from the head alone; an answer
    // past its bounds or that is no HTTP).
    HttpAnswer answer() const;

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers };

    void readHead();
    void startBody(const QByteArray &head);
    void takeBody(QByteArrayView bytes);
    void takeChunked(QByteArrayView bytes);
    // Appends to the body, or fails when it would pass its bound.
    bool appendBody(QByteArrayView bytes);
    void fail(const QString &failure);
    void complete();

    HttpLimits m_limits;
    State m_state = State::Reading;
    Part m_part = Part::Head;
    // The head so far; in the chunked parts, the line being read.
    QByteArray m_line;
    qsizetype m_trailerBytes = 0;
    // Body bytes still to come: by Content-Length (-1: until the close) or
    // of the current chunk.
    qsizetype m_remaining = -1;
    QByteArray m_body;
    HttpAnswer m_answer;
};

} // namespace lf
