#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace lf {

// Time for the waits of the update step, behind an interface so that tests
// run a whole 5-second ping in no time.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock, from any fixed start.
    virtual qint64 nowMs() const = 0;
    // Waits ms milliseconds while the event loop keeps running, so that the
    // windows paint and timers fire.
    virtual void wait(int ms) = 0;
};

// The real clock: QElapsedTimer, and a local event loop for the waits.
class EventLoopClock : public Clock {
public:
    EventLoopClock();
    qint64 nowMs() const override;
    void wait(int ms) override;

private:
    QElapsedTimer m_timer;
};

} // namespace lf
