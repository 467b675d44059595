/*
 * Pings a device for the update step and turns a failed ping into the text the window shows.
 * pingDevice checks the address text first, then sends echoes and polls for replies until two
 * answers arrive or the total time runs out. It writes the caller's PingState as it goes.
 * pingFailureText reads that state to choose its message, so it needs the state pingDevice left.
 */
#include "update/DevicePing.h"

#include "common/IpAddress.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"
#include "platform/Clock.h"
#include "platform/Pinger.h"

namespace lf {

PingResult pingDevice(Pinger &pinger, Clock &clock, const QString &address, PingState &state) {
    PingResult result;
    // Reset before the address check, so a refused address returns NoReply and pingFailureText
    // shows the address error rather than Device Not Found.
    state = PingState::NoReply;
    // Refused before any echo: a text that is no address would otherwise
    // reach a pinger that might look it up while a window waits.
    if (const Result<quint32> read = readDeviceAddress(address); !read) {
        result.error = read.error();
        return result;
    }
    const qint64 start = clock.nowMs();
    int answers = 0;
    do {
        const qint64 tryStart = clock.nowMs();
        if (const Status sent = pinger.send(address, address.toUtf8()); !sent) {
            result.error = sent.error();
            return result;
        }
        bool reported = false;
        do {
            clock.wait(ping::kStepMs);
            if (const std::optional<int> bytes = pinger.poll()) {
                state = *bytes > 0 ? PingState::Answered : PingState::TimedOut;
                reported = true;
            }
        } while (!reported && clock.nowMs() - tryStart <= ping::kTryMs);
        if (!reported)
            state = PingState::TimedOut;
        if (state == PingState::Answered)
            ++answers;
    } while (answers < ping::kAnswersWanted && clock.nowMs() - start <= ping::kTotalMs);
    // Only the last try decides. One answer followed by a timed-out try when time runs out gives
    // false.
    result.answered = state == PingState::Answered;
    return result;
}

QString pingFailureText(const PingResult &result, PingState state, const StringTable &strings) {
    if (state == PingState::TimedOut)
        return strings[txt::updateWindow::kDeviceNotFound];
    QString text = strings[txt::updateWindow::kCheckTheAddress];
    if (!result.error.isEmpty())
        text += u'\n' + result.error;
    return text;
}

std::optional<QString> addressRefusal(const QString &address, const StringTable &strings) {
    const Result<quint32> read = readDeviceAddress(address);
    if (read)
        return std::nullopt;
    return pingFailureText(PingResult{false, read.error()}, PingState::NoReply, strings);
}

} // namespace lf
