#pragma once

// The update step after the ping, shared by the update window and
// `linkforger-cli update`: the files to send are checked, Ethernet_Update.xml
// is written, the updater is started and awaited, and the update is recorded
// in the configuration's update.log.

#include "common/Result.h"
#include "platform/FileLock.h"
#include "update/UpdaterFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace lf {

class Clock;
class ProgramStarter;

inline const QString kUpdateLogName = QStringLiteral("update.log");

namespace updater {
inline constexpr int kWaitMs = 150000; // the updater is waited for this long at most
inline constexpr int kStepMs = 10;
} // namespace updater

// The updater beside the tool: Ethernet_Update.exe on Windows,
// Ethernet_Update elsewhere.
QString updaterProgramPath(const QString &applicationFolder);

// The maker's Windows updater, which wine can run elsewhere.
inline const QString kWindowsUpdaterName = QStringLiteral("Ethernet_Update.exe");

// How the updater is started, always in the application folder.
struct UpdaterLaunch {
    QString program;
    QStringList arguments;
    // How Ethernet_Update.xml names the files for that program.
    UpdaterPaths paths = UpdaterPaths::Native;
};

// The updater of applicationFolder, started without arguments. Elsewhere than
// on Windows, when it is missing but Ethernet_Update.exe is there and wine is
// on the PATH, wine with that file, which sees the paths as Z:\...
UpdaterLaunch updaterLaunch(const QString &applicationFolder);

// Why there is no updater to start, and where it belongs: one line.
QString updaterMissingText(const QString &applicationFolder);

// The English text of an update option, as the option list shows it.
QString updateOptionText(UpdateOption option);

// Every file that the chosen operations send must exist, and each bank must
// have its size; otherwise nothing may be sent, since the device would wait in
// its boot loader for a file that never comes. The failure names the file.
Status checkUpdateFiles(const UpdaterFileInputs &inputs);

// What became of the updater.
struct UpdaterRun {
    enum class Outcome { Ended, NotStarted, StillRunning };
    Outcome outcome = Outcome::NotStarted;
    int exitCode = -1;
    int signal = 0; // Ended: the signal that ended it, when not 0
    QString error;  // why it did not start
    bool succeeded() const { return outcome == Outcome::Ended && exitCode == 0; }
};

// The lock file beside Ethernet_Update.xml in the application folder.
QString updaterLockPath(const QString &applicationFolder);

// One updater at a time, for every process of the tool that shares the
// application folder: the lock is taken before Ethernet_Update.xml is
// written and handed to the updater, which holds it until it ends, also
// after the tool stopped waiting for it.
struct UpdaterLock {
    FileLock lock;
    // An updater started before still runs (the refusal says so).
    bool busy = false;
    QString refusal; // why the lock is not held
    bool held() const { return lock.held(); }
};
UpdaterLock lockUpdater(const QString &applicationFolder);

// Starts the updater in the application folder as launch says and waits for
// its end, up to 150 s, polling every 10 ms while the event loop runs.
// progress receives the whole seconds waited whenever they change. The
// updater is started holding kept, when given.
UpdaterRun runUpdater(ProgramStarter &starter, Clock &clock, const UpdaterLaunch &launch,
                      const QString &applicationFolder,
                      const std::function<void(int seconds)> &progress = {},
                      const FileLock *kept = nullptr);

// The outcome as the window and the log say it.
QString updaterOutcomeText(const UpdaterRun &run);

// The CRC-32 (IEEE 802.3) of data, as eight upper-case hex digits.
QString crc32Text(const QByteArray &data);

// One line of update.log: local time with its offset, address, option,
// read-back, the CRC-32 of each bank file sent, and the updater's outcome.
QString updateLogLine(const QDateTime &when, const UpdaterFileInputs &inputs,
                      const UpdaterRun &run);

// The configuration's update.log.
QString updateLogPath(const QString &configurationFolder);

// Appends the line to the configuration's update.log, whole or not at all: a
// missing log is created with the line in one step (so a failure leaves no
// empty log), an existing one gets the line in one append, cut back when the
// append fails part-way.
Status appendUpdateLog(const QString &configurationFolder, const QString &line);

// What is told of an update whose updater ended well but whose update.log
// line could not be written: both.
QString updatedNotRecordedText(const UpdaterRun &run, const Status &logged);

// What became of an update after the device answered.
struct UpdateAttempt {
    // The files to send checked, the updater's lock taken and
    // Ethernet_Update.xml written; the updater is started only when this
    // succeeded (nothing is logged otherwise).
    Status prepared;
    // Not prepared because an updater started before still runs.
    bool updaterBusy = false;
    UpdaterRun run;
    // The update.log line; a failure here never undoes the update.
    Status logged;
};

// The update step once the device has answered, the same for the window and
// the command line: the files checked, Ethernet_Update.xml written into the
// application folder (with the paths as the updater of updaterLaunch sees
// them) while no other updater runs, the updater started and awaited, one
// update.log line.
UpdateAttempt updateAnsweredDevice(const UpdaterFileInputs &inputs,
                                   const QString &applicationFolder, ProgramStarter &starter,
                                   Clock &clock,
                                   const std::function<void(int seconds)> &progress = {});

} // namespace lf
