/*
 * Carries out the update once the device has answered. updateAnsweredDevice checks the files,
 * takes the updater lock, writes the updater file, runs the updater and appends one line to
 * update.log, in that order, so the lock is held before the file the updater reads is written. The
 * lock goes to the started program through runUpdater. The log line is written whatever the run's
 * outcome. updaterOutcomeText and updateLogLine both describe an UpdaterRun, and crc32Text stamps
 * each bank file in the log line.
 */
#include "update/DeviceUpdate.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "image/BankLayout.h"
#include "platform/Clock.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"
#include "platform/ProgramStarter.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace lf {

namespace {

// Each entry is its index shifted right eight times, XORed with the reflected polynomial whenever
// the bit shifted out was 1. Entry 0 stays 0.
std::array<quint32, 256> makeCrcTable() {
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// "15 (SIGTERM)", or the number alone where the system names no signal.
QString signalText(int signal) {
    const QString name = signalName(signal);
    return name.isEmpty() ? argument(signal) : QStringLiteral("%1 (%2)").arg(signal).arg(name);
}

} // namespace

QString updaterProgramPath(const QString &applicationFolder) {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Ethernet_Update.exe");
#else
    const QString name = QStringLiteral("Ethernet_Update");
#endif
    return QDir(applicationFolder).filePath(name);
}

// The native updater wins whenever its file exists. Wine is used only when that file is missing,
// the Windows file is a regular file and wine is found. Otherwise the missing native path is kept,
// and runUpdater's failed start then reports it through updaterMissingText.
UpdaterLaunch updaterLaunch(const QString &applicationFolder) {
    UpdaterLaunch launch{updaterProgramPath(applicationFolder), {}, UpdaterPaths::Native};
#ifndef Q_OS_WIN
    const QString windowsUpdater = QDir(applicationFolder).filePath(kWindowsUpdaterName);
    if (!QFileInfo::exists(launch.program) && QFileInfo(windowsUpdater).isFile()) {
        if (const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
            !wine.isEmpty())
            launch = {wine, {windowsUpdater}, UpdaterPaths::Wine};
    }
#endif
    return launch;
}

QString updaterMissingText(const QString &applicationFolder) {
    QString text = toolMessage(ToolMessage::UpdaterMissing,
                               {QDir::toNativeSeparators(updaterProgramPath(applicationFolder))});
#ifndef Q_OS_WIN
    text += u' ' + toolMessage(ToolMessage::UpdaterThroughWine, {kWindowsUpdaterName});
#endif
    return text;
}

// FirmwareAndConfiguration leaves the switch and reaches the final return, and so does any value
// not listed.
QString updateOptionText(UpdateOption option) {
    switch (option) {
    case UpdateOption::Firmware:
        return QStringLiteral("Firmware");
    case UpdateOption::Configuration:
        return QStringLiteral("Configuration");
    case UpdateOption::FirmwareAndConfiguration:
        break;
    }
    return QStringLiteral("Firmware + Configuration");
}

// Stops at the first file that fails and names it. The files are checked in updateFiles order:
// firmware first, then the parameter bank, then the access bank.
Status checkUpdateFiles(const UpdaterFileInputs &inputs) {
    // The pair as a killed compile would have left it is no pair: finished
    // before its sizes are looked at.
    if (inputs.option != UpdateOption::Firmware) {
        if (Status finished = finishInterruptedFileSet(binFolderIn(inputs.configurationFolder));
            !finished)
            return finished;
    }
    for (const QString &file : updateFiles(inputs)) {
        const QFileInfo info(file);
        // "Missing" only when nothing is there; what is there but cannot be
        // sent (a FIFO, a folder, a folder on the way that may not be
        // searched) is told with its reason.
        const Result<bool> present = fileIsPresent(file);
        // A missing firmware image gets its own message naming the expected file name. When
        // fileIsPresent itself fails, present is false, both checks are skipped, and its error
        // reaches size below.
        if (present && !present.value() && info.fileName() == kFirmwareFileName) {
            return Status::failure(
                toolMessage(ToolMessage::FirmwareImageMissing, {file, kFirmwareFileName}));
        }
        if (present && !present.value())
            return Status::failure(toolMessage(ToolMessage::FileToSendMissing, {file}));
        // A failed presence check and a failed size read end in the same FileToSendUnusable
        // message.
        const Result<qint64> size =
            present ? regularFileSize(file) : Result<qint64>::failure(present.error());
        if (!size)
            return Status::failure(toolMessage(ToolMessage::FileToSendUnusable, {size.error()}));
        // -1 means no size rule, so the firmware image passes at any size. Each bank file must
        // match its layout size exactly.
        qint64 expected = -1;
        if (info.fileName() == QLatin1String(bank::kParameterBankFileName))
            expected = bank::param::kSize;
        else if (info.fileName() == QLatin1String(bank::kAccessBankFileName))
            expected = bank::access::kSize;
        if (expected >= 0 && size.value() != expected) {
            return Status::failure(toolMessage(ToolMessage::BankSizeWrong,
                                               {file, argument(size.value()), argument(expected)}));
        }
    }
    return {};
}

QString updaterLockPath(const QString &applicationFolder) {
    return QDir(applicationFolder).filePath(QStringLiteral("Ethernet_Update.lock"));
}

// Does not wait. A lock held by another process gives busy with the UpdaterBusy refusal. Any other
// failure gives a refusal naming the lock path and the reason, with busy left false.
UpdaterLock lockUpdater(const QString &applicationFolder) {
    const QString path = updaterLockPath(applicationFolder);
    FileLockAttempt attempt = lockFileWithoutWaiting(path);
    UpdaterLock locked;
    switch (attempt.outcome) {
    case FileLockAttempt::Outcome::Locked:
        locked.lock = std::move(attempt.lock);
        break;
    case FileLockAttempt::Outcome::Busy:
        locked.busy = true;
        locked.refusal = toolMessage(ToolMessage::UpdaterBusy);
        break;
    case FileLockAttempt::Outcome::Failed:
        locked.refusal =
            toolMessage(ToolMessage::UpdaterLockFailed, {displayPath(path), attempt.reason});
        break;
    }
    return locked;
}

// On a failed start, the run keeps NotStarted and carries the error. A run still going at the time
// limit is left running and reported as StillRunning.
UpdaterRun runUpdater(ProgramStarter &starter, Clock &clock, const UpdaterLaunch &launch,
                      const QString &applicationFolder,
                      const std::function<void(int seconds)> &progress, const FileLock *kept) {
    UpdaterRun run;
    if (const Status started =
            starter.start(launch.program, launch.arguments, applicationFolder, kept);
        !started) {
        // The system's "No such file" would not say where the updater comes
        // from; a newcomer has not got it yet.
        run.error = QFileInfo::exists(launch.program) ? started.error()
                                                      : updaterMissingText(applicationFolder);
        return run;
    }
    const qint64 start = clock.nowMs();
    // Starts at -1 so the first poll, at 0 seconds waited, already calls progress with 0.
    int shownSeconds = -1;
    while (starter.isRunning()) {
        const qint64 waited = clock.nowMs() - start;
        // Checked before progress and the wait, so the loop ends at the first poll at or past
        // 150000 ms.
        if (waited >= updater::kWaitMs) {
            run.outcome = UpdaterRun::Outcome::StillRunning;
            return run;
        }
        // Integer division: 9990 ms gives 9 and 10000 ms gives 10. progress is called once per
        // whole second even though polls come every 10 ms.
        if (progress && int(waited / 1000) != shownSeconds) {
            shownSeconds = int(waited / 1000);
            progress(shownSeconds);
        }
        clock.wait(updater::kStepMs);
    }
    run.outcome = UpdaterRun::Outcome::Ended;
    // Read only after isRunning has turned false.
    run.exitCode = starter.exitCode();
    run.signal = starter.endingSignal();
    return run;
}

QString updaterOutcomeText(const UpdaterRun &run) {
    switch (run.outcome) {
    case UpdaterRun::Outcome::Ended:
        // A signal outranks the exit code. A negative exit code without a signal is told as a
        // crash.
        if (run.signal > 0)
            return toolMessage(ToolMessage::UpdaterEndedBySignal, {signalText(run.signal)});
        if (run.exitCode < 0)
            return toolMessage(ToolMessage::UpdaterCrashed);
        return toolMessage(ToolMessage::UpdaterEnded, {argument(run.exitCode)});
    case UpdaterRun::Outcome::StillRunning:
        // 150000 / 1000 gives 150 seconds.
        return toolMessage(ToolMessage::UpdaterStillRunning, {argument(updater::kWaitMs / 1000)});
    case UpdaterRun::Outcome::NotStarted:
        break;
    }
    return toolMessage(ToolMessage::UpdaterNotStarted, {run.error});
}

// Reflected CRC-32: the register starts at all ones, each byte is XORed into its low byte to pick
// a table entry, and the result is XORed with all ones. Empty data gives "00000000", and the text
// "123456789" gives "CBF43926". The table is built once, on the first call.
QString crc32Text(const QByteArray &data) {
    static const std::array<quint32, 256> table = makeCrcTable();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    // Padded with zeros to eight hex digits, so a small CRC such as 0x1A gives "0000001A".
    return QStringLiteral("%1").arg(crc ^ 0xFFFFFFFFu, 8, 16, QLatin1Char('0')).toUpper();
}

QString updateLogLine(const QDateTime &when, const UpdaterFileInputs &inputs,
                      const UpdaterRun &run) {
    // The offset always written out, "+00:00" included, so lines from
    // machines in other time zones compare.
    const int offset = when.offsetFromUtc();
    const QString time = when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                         QStringLiteral("%1%2:%3")
                             .arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    QStringList fields{time, inputs.address, updateOptionText(inputs.option),
                       inputs.readBack ? QStringLiteral("read-back yes")
                                       : QStringLiteral("read-back no")};
    for (const QString &file : updateFiles(inputs)) {
        const QFileInfo info(file);
        // Only files with the bin suffix get a CRC field; any other file sent gets no field.
        if (info.suffix() != QLatin1String("bin"))
            continue;
        // Read with the access bank size as its limit. A failed read writes "unreadable" into the
        // field instead of stopping the line.
        const Result<QByteArray> bytes = readWholeFile(file, bank::access::kSize);
        fields << QStringLiteral("%1 crc32 %2")
                      .arg(info.fileName(),
                           bytes ? crc32Text(bytes.value()) : QStringLiteral("unreadable"));
    }
    switch (run.outcome) {
    case UpdaterRun::Outcome::Ended:
        fields << (run.signal > 0 ? QStringLiteral("ended by signal %1").arg(signalText(run.signal))
                                  : QStringLiteral("exit code %1").arg(run.exitCode));
        break;
    case UpdaterRun::Outcome::NotStarted:
        fields << QStringLiteral("did not start");
        break;
    case UpdaterRun::Outcome::StillRunning:
        fields << QStringLiteral("still running after %1 s").arg(updater::kWaitMs / 1000);
        break;
    }
    return fields.join(u'\t');
}

UpdateAttempt updateAnsweredDevice(const UpdaterFileInputs &inputs,
                                   const QString &applicationFolder, ProgramStarter &starter,
                                   Clock &clock, const std::function<void(int seconds)> &progress) {
    UpdateAttempt attempt;
    // Resolved before anything is written, because the updater file must name the files in the
    // form (native or wine) that the chosen program reads.
    const UpdaterLaunch launch = updaterLaunch(applicationFolder);
    attempt.prepared = checkUpdateFiles(inputs);
    if (!attempt.prepared)
        return attempt;
    // Held from before the file is written (an updater still running may
    // still read it) until the log line is written; the updater keeps its
    // own hold until it ends.
    UpdaterLock locked = lockUpdater(applicationFolder);
    if (!locked.held()) {
        attempt.prepared = Status::failure(locked.refusal);
        attempt.updaterBusy = locked.busy;
        return attempt;
    }
    attempt.prepared = saveUpdaterFile(applicationFolder, inputs, launch.paths);
    if (!attempt.prepared)
        return attempt;
    // locked outlives this call until the function returns, so the tool's own hold lasts through
    // the log line.
    attempt.run = runUpdater(starter, clock, launch, applicationFolder, progress, &locked.lock);
    // Written even when the run failed or never started. A failed write is kept in logged and
    // leaves run unchanged.
    attempt.logged =
        appendUpdateLog(inputs.configurationFolder,
                        updateLogLine(QDateTime::currentDateTime(), inputs, attempt.run));
    return attempt;
}

QString updateLogPath(const QString &configurationFolder) {
    return QDir(configurationFolder).filePath(kUpdateLogName);
}

Status appendUpdateLog(const QString &configurationFolder, const QString &line) {
    const QString path = updateLogPath(configurationFolder);
    // A FIFO would hold the open until someone reads it; a device would take
    // the line and keep nothing.
    if (Status target = checkSaveTarget(path); !target)
        return target;
    const QByteArray bytes = (line + u'\n').toUtf8();
    // The first line makes the file in one step: a full disk leaves no empty
    // log behind that would claim no update ever happened.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return writeFileAtomically(path, bytes, Durability::Synced);
    // Later lines are appended, never the file rewritten: earlier lines stay
    // even when this write fails half-way.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text |
                   QIODevice::Unbuffered))
        return Status::failure(
            toolMessage(ToolMessage::CannotWrite, {displayPath(path), file.errorString()}));
    // The size before the append, kept so a partial write can be cut back to exactly the earlier
    // lines.
    const qint64 earlier = file.size();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        // No half line left behind to run into the next one.
        file.resize(earlier);
        return Status::failure(toolMessage(ToolMessage::CannotWrite, {displayPath(path), reason}));
    }
    return {};
}

// Joins the updater's outcome with the reason the log write failed, in one message.
QString updatedNotRecordedText(const UpdaterRun &run, const Status &logged) {
    return toolMessage(ToolMessage::UpdatedNotRecorded, {updaterOutcomeText(run), logged.error()});
}

} // namespace lf
