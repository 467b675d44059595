#include "platform/ProgramStarter.h"

#include "common/ToolMessages.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QProcess>

#include <vector>

namespace lf {

ProcessStarter::ProcessStarter() = default;

namespace {

// The process objects let go while their program still runs. Kept listed
// (never destroyed, which would kill the program) so that they are not lost
// memory either.
void letGo(std::unique_ptr<QProcess> process) {
    static auto *const running = new std::vector<QProcess *>;
    running->push_back(process.release());
}

} // namespace

ProcessStarter::~ProcessStarter() {
    // A QProcess kills its program when it is destroyed. An updater that is
    // still writing a device must not be cut off because the tool ends: the
    // process object is let go instead.
    if (m_process && m_process->state() != QProcess::NotRunning)
        letGo(std::move(m_process));
}

Status ProcessStarter::start(const QString &program, const QStringList &arguments,
                             const QString &workingFolder, const FileLock *kept) {
    if (m_process && m_process->state() != QProcess::NotRunning) {
        return Status::failure(
            toolMessage(ToolMessage::CannotStart, {QDir::toNativeSeparators(program),
                                                   toolMessage(ToolMessage::StillRunningBefore)}));
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(workingFolder);
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
#ifdef Q_OS_UNIX
    if (kept != nullptr && kept->held())
        m_process->setChildProcessModifier([kept] { kept->keepInStartedProgram(); });
#else
    static_cast<void>(kept);
#endif
    m_process->start();
    if (!m_process->waitForStarted()) {
        const QString reason = m_process->errorString();
        m_process.reset();
        return Status::failure(
            toolMessage(ToolMessage::CannotStart, {QDir::toNativeSeparators(program), reason}));
    }
    return {};
}

bool ProcessStarter::isRunning() {
    return m_process && m_process->state() != QProcess::NotRunning;
}

int ProcessStarter::exitCode() const {
    if (!m_process || m_process->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process->exitCode();
}

int ProcessStarter::endingSignal() const {
#ifdef Q_OS_UNIX
    // After a crash QProcess keeps the number of the signal as its exit code.
    if (m_process && m_process->state() == QProcess::NotRunning &&
        m_process->exitStatus() == QProcess::CrashExit)
        return m_process->exitCode();
#endif
    return 0;
}

} // namespace lf
