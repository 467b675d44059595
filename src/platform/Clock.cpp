/*
 * Counts milliseconds since construction and waits by spinning a nested event loop that a precise
 * single-shot timer quits.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace lf {

EventLoopClock::EventLoopClock() {
    m_timer.start();
}

qint64 EventLoopClock::nowMs() const {
    return m_timer.elapsed();
}

void EventLoopClock::wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace lf
