#pragma once

#include "common/Result.h"

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace lf {

// Starts one program at a time and tells whether it still runs, without
// blocking: the caller keeps the time and polls.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts program with arguments in workingFolder, its window shown.
    // Fails with the program's path and the system's reason.
    virtual Status start(const QString &program, const QStringList &arguments,
                         const QString &workingFolder) = 0;
    virtual bool isRunning() = 0;
    // The exit code once the program has ended normally; -1 after a crash.
    virtual int exitCode() const = 0;
};

// The real starter over QProcess.
class ProcessStarter : public ProgramStarter {
public:
    ProcessStarter();
    ~ProcessStarter() override;
    Status start(const QString &program, const QStringList &arguments,
                 const QString &workingFolder) override;
    bool isRunning() override;
    int exitCode() const override;

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace lf
