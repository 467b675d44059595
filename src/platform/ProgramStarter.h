#pragma once

#include "common/Result.h"

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace lf {

class FileLock;

// Starts one program at a time and tells whether it still runs, without
// blocking: the caller keeps the time and polls.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts program with arguments in workingFolder, its window shown. When
    // kept is given, the program holds that lock too, until it ends, even
    // when this process no longer waits for it or has ended itself.
    // Fails with the program's path and the system's reason.
    virtual Status start(const QString &program, const QStringList &arguments,
                         const QString &workingFolder, const FileLock *kept) = 0;
    virtual bool isRunning() = 0;
    // The exit code once the program has ended normally; -1 after a crash.
    virtual int exitCode() const = 0;
    // The signal that ended the program; 0 when it ended by itself, or where
    // the system tells no signal.
    virtual int endingSignal() const = 0;
};

// The conventional name of a signal, "SIGTERM"; empty for a number that
// names none.
QString signalName(int signal);

// The real starter over QProcess.
class ProcessStarter : public ProgramStarter {
public:
    ProcessStarter();
    ~ProcessStarter() override;
    Status start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                 const FileLock *kept) override;
    bool isRunning() override;
    int exitCode() const override;
    int endingSignal() const override;

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace lf
