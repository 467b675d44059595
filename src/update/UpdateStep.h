#pragma once

// The update of a compiled configuration without windows, shared by
// `linkforger-cli update` and the batch: ping, then the files checked, the
// updater file written, the updater started and awaited, the log line.

#include "update/UpdaterFile.h"

#include <QString>

#include <functional>

namespace lf {

class Clock;
class Pinger;
class ProgramStarter;
class StringTable;

struct UpdateStepResult {
    enum class Kind {
        // The updater ended with exit code 0.
        Updated,
        // The updater ended with exit code 0, but update.log could not be
        // written: the message says both.
        UpdatedNotRecorded,
        // The device did not answer, the address cannot be used, or the
        // updater ended with another code or still runs.
        DeviceFailed,
        // A file to send is missing, a file cannot be written, or the updater
        // cannot be started: nothing was sent.
        Unusable,
        // An updater started before still runs: nothing was written or sent.
        UpdaterBusy,
    };
    Kind kind = Kind::Unusable;
    // The outcome as the window tells it, or why it failed.
    QString message;
};

// Progress lines (the ping, the updater's seconds in tens, a log line that
// could not be written after a failed update) go to progress as they happen.
UpdateStepResult updateCompiledConfiguration(const UpdaterFileInputs &inputs,
                                             const QString &applicationFolder, Pinger &pinger,
                                             Clock &clock, ProgramStarter &starter,
                                             const StringTable &strings,
                                             const std::function<void(const QString &)> &progress);

} // namespace lf
