/*
 * Runs the update without windows. It refuses a bad address, pings, hands an answered device to
 * updateAnsweredDevice, and maps the attempt to one UpdateStepResult kind and message. All
 * progress text goes through tell, which drops it when no callback was given.
 */
#include "update/UpdateStep.h"

#include "common/ToolMessages.h"
#include "update/DevicePing.h"
#include "update/DeviceUpdate.h"

namespace lf {

UpdateStepResult updateCompiledConfiguration(const UpdaterFileInputs &inputs,
                                             const QString &applicationFolder, Pinger &pinger,
                                             Clock &clock, ProgramStarter &starter,
                                             const StringTable &strings,
                                             const std::function<void(const QString &)> &progress) {
    using Kind = UpdateStepResult::Kind;
    const auto tell = [&progress](const QString &text) {
        if (progress)
            progress(text);
    };
    // A bad address is refused before the Pinging line is told, so no progress is shown for it.
    if (const std::optional<QString> refused = addressRefusal(inputs.address, strings))
        return {Kind::DeviceFailed, *refused};
    tell(toolMessage(ToolMessage::Pinging, {inputs.address}));
    PingState state = PingState::NoReply;
    const PingResult ping = pingDevice(pinger, clock, inputs.address, state);
    if (!ping.answered)
        return {Kind::DeviceFailed, pingFailureText(ping, state, strings)};

    const UpdateAttempt attempt =
        updateAnsweredDevice(inputs, applicationFolder, starter, clock, [&tell](int seconds) {
            // The updater's progress arrives once per second. Only 0, 10, 20 … seconds are passed
            // on.
            if (seconds % 10 == 0)
                tell(toolMessage(ToolMessage::UpdaterRunning, {argument(seconds)}));
        });
    if (!attempt.prepared)
        return {attempt.updaterBusy ? Kind::UpdaterBusy : Kind::Unusable, attempt.prepared.error()};
    // A good run without a log line is checked first. A failed run without a log line only gets a
    // progress line, and its kind then comes from the run.
    if (attempt.run.succeeded() && !attempt.logged)
        return {Kind::UpdatedNotRecorded, updatedNotRecordedText(attempt.run, attempt.logged)};
    if (!attempt.logged)
        tell(toolMessage(ToolMessage::UpdateLogUnwritable, {attempt.logged.error()}));
    // A start failure means nothing was sent, so it is Unusable rather than DeviceFailed.
    if (attempt.run.outcome == UpdaterRun::Outcome::NotStarted)
        return {Kind::Unusable, attempt.run.error};
    return {attempt.run.succeeded() ? Kind::Updated : Kind::DeviceFailed,
            updaterOutcomeText(attempt.run)};
}

} // namespace lf
