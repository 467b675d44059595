#pragma once

#include "platform/Pinger.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <optional>

namespace lf::test {

// Polls as the windows do, every 10 ms, until the reply has come or the limit
// has passed: the reply's data size, or nothing.
inline std::optional<int> waitForReply(Pinger &pinger, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (const std::optional<int> dataSize = pinger.poll())
            return dataSize;
        if (timer.elapsed() >= limit.count())
            return std::nullopt;
        QThread::msleep(10);
    }
}

} // namespace lf::test
