#pragma once

// Real file faults for tests: a full disk, files a user may not read, a
// process killed in the middle of a save.

#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>

namespace lf::test {

// The system's text for an errno value, as the tool's messages quote it.
QString reasonOf(int error);
// Writes a file, with its folders; the test fails when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);
// A file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

// ---- A small disk ----
//
// A test that needs a full disk starts with LF_ON_SMALL_DISK(kilobytes): the
// test then runs again in a copy of its executable inside a private mount
// namespace (`unshare -rm`) where smallDiskFolder() is a tmpfs of that size,
// and the copy's outcome becomes the test's. Where no such namespace can be
// made the test is skipped and says why.

// The tmpfs in the copy; empty in the test's own process.
QString smallDiskFolder();
void rerunOnSmallDisk(int kilobytes);

#define LF_ON_SMALL_DISK(kilobytes)                                                                \
    if (::lf::test::smallDiskFolder().isEmpty()) {                                                 \
        ::lf::test::rerunOnSmallDisk(kilobytes);                                                   \
        return;                                                                                    \
    }

// Takes every byte still free on the disk that holds folder.
void fillDisk(const QString &folder);

// Every file in folder (recursively) with its content, for "nothing changed".
QMap<QString, QByteArray> folderContents(const QString &folder);

// The names in folder that are temporaries of an atomic save, old ones of
// QSaveFile's form ("<name>.XXXXXX") included.
QStringList temporariesIn(const QString &folder);

// ---- Permissions as a user meets them ----
//
// A test of files the user may not read starts with LF_AS_A_USER: where the
// tests run as root, the test runs again in a copy of its executable that has
// lost the power to override file permissions (CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH, taken out of its bounding set), and so do the programs
// it starts; the copy's outcome becomes the test's. Where that is not
// possible the test is skipped and says why.

// Whether file permissions bind this process.
bool filePermissionsBind();
void rerunBoundByFilePermissions();

#define LF_AS_A_USER                                                                               \
    if (!::lf::test::filePermissionsBind()) {                                                      \
        ::lf::test::rerunBoundByFilePermissions();                                                 \
        return;                                                                                    \
    }

// A file's permission bits in octal, "0600"; empty when it is not there.
QString modeOf(const QString &path);

// Sets the process's umask while it lives (the programs a test starts
// inherit it): for tests whose outcome depends on it.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    unsigned m_old;
};

// ---- Targets that are no regular file ----
//
// What a save must never replace: device nodes (made with mknod in the
// test's own scratch folder, never a node of the running system: root only),
// a FIFO, a socket, and a link to a device node.
enum class NodeKind { NullDevice, FullDevice, Fifo, Socket, LinkToDevice };

struct NodeCase {
    NodeKind kind;
    const char *name;
};
// Every kind, for a table of cases.
QList<NodeCase> nodeCases();

// Makes a node of kind at path (a link's device beside it, named
// "<path>.node"). Empty when made; otherwise why it cannot be made here (a
// device node needs root), for GTEST_SKIP or a skipped row.
QString makeNode(NodeKind kind, const QString &path);

// Whether path still is what makeNode made: the same kind of node, a link
// still a link to its device. Fails the test with what it found otherwise.
::testing::AssertionResult isStillNode(NodeKind kind, const QString &path);

// The path a save through path names in its message: the device behind a
// link, the node itself otherwise.
QString nodeNamed(NodeKind kind, const QString &path);

// ---- Killed saves ----

// The library that slows a program's writes when preloaded (LF_SLOW_WRITE_US).
QString slowWritesLibrary();

// The environment of a program whose writes pause pauseUs before each piece.
QProcessEnvironment slowWritesEnvironment(int pauseUs);

// ---- Killed at each rename ----
//
// strace kills a program at its n-th call of the rename family (rename,
// renameat, renameat2: every way a save puts a file or a folder in place),
// counted in the program's own process. A test runs it for n = 1, 2, ...
// until a run ends without being killed, and looks at the files after each
// kill: every moment a save can be caught between two renames is tried once.

// Why programs cannot be killed so here (no strace, tracing not permitted);
// empty when they can. A test skips with that reason.
QString killAtRenameUnavailable();

// strace's options that keep a sanitizer build's leak check off in the traced
// program: it cannot work under ptrace and would end the program with a
// failure of its own. Empty in other builds.
QStringList straceSanitizerOptions();

// The program and arguments that run program killed at its n-th rename (for
// a test that talks with the program itself).
QStringList killedAtRename(int n, const QString &program, const QStringList &arguments);

// Runs program with arguments as runProgram does, killed at its n-th rename.
// Its exitCode is -1 when the kill landed.
ProcessResult runKilledAtRename(int n, const QString &program, const QStringList &arguments,
                                const RunOptions &options = {});

// Calls run(n) for n = 1, 2, ... until it returns a run that was not killed,
// and afterKill(n) after each that was; returns how many were killed. A
// program that keeps being killed past 200 renames fails the test.
int killAtEveryRename(const std::function<ProcessResult(int n)> &run,
                      const std::function<void(int n)> &afterKill);

} // namespace lf::test
