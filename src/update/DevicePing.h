#pragma once

// The ping of the update step: does the device at the typed address answer?

#include <QString>

#include <optional>

namespace lf {

class Clock;
class Pinger;
class StringTable;

// The state of the current ping (the window's ping_res): set to NoReply at
// the start of a ping, then to the report of each try; never reset between
// tries, so the result is the state of the last report.
enum class PingState { NoReply = 0, Answered = 1, TimedOut = 2 };

namespace ping {
inline constexpr int kTryMs = 400;    // each echo's wait for its reply
inline constexpr int kTotalMs = 5000; // no further try after this
inline constexpr int kStepMs = 10;    // the event loop runs between polls
inline constexpr int kAnswersWanted = 2;
} // namespace ping

struct PingResult {
    bool answered = false;
    // Why no echo could be sent (a text that is no dotted IPv4 address, no
    // way of sending an echo on this system); empty when the echoes went out.
    QString error;
};

// An address text that readDeviceAddress refuses (a letter, an empty or
// missing part, a number above 255, a host name) ends the ping at once with
// its reason as the error and the state NoReply: no echo is sent and no name
// is looked up. Otherwise sends echoes carrying the address text until the
// second answer or until more than 5000 ms have passed; each try waits up to
// 400 ms for its reply, polling every 10 ms while the event loop runs. A try
// with no reply reports TimedOut, a reply without data too. An error ends the
// ping at once with the state left as it was.
PingResult pingDevice(Pinger &pinger, Clock &clock, const QString &address, PingState &state);

// What to tell after a ping without answer: "Device Not Found!" when the
// tries timed out (a warning), otherwise "Error!!! Check the Ip Address"
// followed by the reason no echo could be sent, when there is one.
QString pingFailureText(const PingResult &result, PingState state, const StringTable &strings);

// An address text that is no dotted IPv4 address, told before any ping as a
// ping that could send no echo tells it: "Error!!! Check the Ip Address" and
// the reason. Nothing when the address can be pinged.
std::optional<QString> addressRefusal(const QString &address, const StringTable &strings);

} // namespace lf
