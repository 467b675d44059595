#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace lf {

namespace {
QElapsedTimer &steadyTimer() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
} // namespace

EventLoopClock::EventLoopClock() : m_startNs(steadyTimer().nsecsElapsed()) {}

qint64 EventLoopClock::nowMs() const {
    return (steadyTimer().nsecsElapsed() - m_startNs) / 1000000;
}

void EventLoopClock::wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace lf
