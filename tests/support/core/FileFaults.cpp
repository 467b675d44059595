/*
 * Helpers that put the code under faults a Linux filesystem can produce. They cover special nodes
 * where a file is expected, a tmpfs disk filled to the last byte, file permissions that bind even
 * for root, writes slowed by a preloaded library, and SIGKILL injected by strace at the nth
 * rename. A fault the current process cannot set up is reached by running the current test again
 * in a copy of this executable, filtered to that one test. The copy runs inside unshare or with
 * capabilities dropped, and an environment variable tells it where it runs. The copy's pass,
 * failure or skip becomes the test's own, and a machine that cannot provide the setup skips the
 * test rather than failing it.
 */
#include "support/core/FileFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace lf::test {

// Gives the permission bits, including setuid, setgid and sticky, as four octal digits: a mode of
// 0100644 gives "0644". A path stat cannot examine gives an empty string.
QString modeOf(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

// umask returns the previous mask, kept so the destructor can restore it; the mask is process-wide
// while this object lives.
ScopedUmask::ScopedUmask(unsigned mask) : m_old(::umask(mode_t(mask))) {}

ScopedUmask::~ScopedUmask() {
    ::umask(mode_t(m_old));
}

QList<NodeCase> nodeCases() {
    return {{NodeKind::NullDevice, "a null device"},
            {NodeKind::FullDevice, "a full device"},
            {NodeKind::Fifo, "a FIFO"},
            {NodeKind::Socket, "a socket"},
            {NodeKind::LinkToDevice, "a link to a null device"}};
}

namespace {

// Returns an empty string on success, otherwise a reason; without root it does not try mknod at
// all.
QString makeDevice(const QString &path, unsigned minor) {
    if (::geteuid() != 0)
        return QStringLiteral("device nodes are made with mknod, which needs root");
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, ::makedev(1, minor)) != 0)
        return QStringLiteral("mknod: ") + reasonOf(errno);
    return {};
}

// Keeps only the file-type bits, from stat through a link or from lstat for the link itself; 0
// when the path cannot be examined, which equals no expected type.
mode_t typeOf(const QString &path, bool followLinks) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    const int result =
        followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    return result == 0 ? info.st_mode & S_IFMT : 0;
}

} // namespace

// Makes the parent folders first, then the node; an empty result means success, anything else says
// why the node is missing.
QString makeNode(NodeKind kind, const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NodeKind::NullDevice:
        return makeDevice(path, 3);
    case NodeKind::FullDevice:
        return makeDevice(path, 7);
    case NodeKind::Fifo:
        return ::mkfifo(name.constData(), 0666) == 0 ? QString()
                                                     : QStringLiteral("mkfifo: ") + reasonOf(errno);
    case NodeKind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path needs room for the name plus its terminating zero, which the zero-initialised
        // address supplies. A name as long as the array is therefore refused.
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return QStringLiteral("the scratch folder's path is too long for a socket");
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address),
                                             sizeof address) == 0;
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        // Closing the descriptor leaves the bound socket's file in the folder.
        if (fd >= 0)
            ::close(fd); // the socket file stays
        return bound ? QString() : QStringLiteral("socket: ") + reasonOf(error);
    }
    case NodeKind::LinkToDevice:
        // The device goes beside path with ".node" appended, and path becomes a symbolic link to
        // it; nodeNamed returns that device's path.
        if (QString made = makeDevice(path + QStringLiteral(".node"), 3); !made.isEmpty())
            return made;
        return QFile::link(path + QStringLiteral(".node"), path) ? QString()
                                                                 : QStringLiteral("no link");
    }
    // Reached only for a value outside the enumeration.
    return QStringLiteral("unknown kind");
}

::testing::AssertionResult isStillNode(NodeKind kind, const QString &path) {
    // Both device kinds expect a character device. A link must first still be a link when not
    // followed, and then its target must still be a character device.
    mode_t expected = S_IFCHR;
    switch (kind) {
    case NodeKind::NullDevice:
    case NodeKind::FullDevice:
        break;
    case NodeKind::Fifo:
        expected = S_IFIFO;
        break;
    case NodeKind::Socket:
        expected = S_IFSOCK;
        break;
    case NodeKind::LinkToDevice:
        if (typeOf(path, false) != S_IFLNK)
            return ::testing::AssertionFailure() << path.toStdString() << " is no longer a link";
        break;
    }
    const mode_t found = typeOf(path, true);
    // Types print in octal. A regular file that replaced a character device reports 100000, not
    // 20000.
    if (found != expected)
        return ::testing::AssertionFailure() << path.toStdString() << " has the type " << std::oct
                                             << found << ", not " << expected;
    return ::testing::AssertionSuccess();
}

QString nodeNamed(NodeKind kind, const QString &path) {
    return kind == NodeKind::LinkToDevice ? path + QStringLiteral(".node") : path;
}

// Returns the strerror text converted from the locale's encoding.
QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A short write fails the test as well as a failed open; an ASSERT here returns only from this
// function, so callers see it through HasFatalFailure.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Any failure to open reads as empty bytes, the same as an empty file.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

// Carries the tmpfs mount point into the copy, and its presence marks the copy.
constexpr char kSmallDiskVariable[] = "LF_SMALL_DISK";
// Set only in the copy started with the capabilities dropped.
constexpr char kBoundVariable[] = "LF_BOUND_BY_PERMISSIONS";
// The exit code of a copy that could not be set up as asked.
constexpr int kCannotPrepare = 77;

// Both capabilities are below 32, so both sit in the first capability data word that capget fills.
constexpr unsigned kOverrideBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

// Empty outside the copy started by rerunOnSmallDisk; inside it, the mounted folder.
QString smallDiskFolder() {
    return qEnvironmentVariable(kSmallDiskVariable);
}

namespace {

// Runs the current test again in a copy of this executable, started through
// launcher (a program and its arguments before the executable's path), and
// makes the copy's outcome the test's.
void rerunThisTest(const QStringList &launcher, const QProcessEnvironment &environment,
                   const std::function<void()> &inChild = {}) {
    // Must run inside a test body, where current_test_info names the running test.
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    // A suite Save with a test Full gives --gtest_filter=Save.Full, so the copy runs that one test
    // only.
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcess copy;
    copy.setProcessEnvironment(environment);
    // Stdout and stderr are merged, so the single output attached to any failure holds both.
    copy.setProcessChannelMode(QProcess::MergedChannels);
    if (inChild)
        copy.setChildProcessModifier(inChild);
    // With a launcher, its first entry is the program, and the rest plus the executable and the
    // filter are its arguments. With none, the executable starts directly with the filter alone.
    QStringList arguments = launcher.mid(1);
    arguments << QCoreApplication::applicationFilePath() << filter;
    copy.start(launcher.isEmpty() ? QCoreApplication::applicationFilePath() : launcher.first(),
               launcher.isEmpty() ? QStringList{filter} : arguments);
    ASSERT_TRUE(copy.waitForFinished(120000)) << "the copy of the test did not finish";
    const std::string output = copy.readAll().toStdString();
    // The launcher's own exit code for a setup it could not make skips the test instead of failing
    // it.
    if (copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == kCannotPrepare)
        GTEST_SKIP() << output;
    // A skip inside the copy also skips the test here.
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << output;
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(copy.exitCode(), 0) << output;
    // Exit code 0 alone is not enough, since gtest also exits 0 when the filter matches no test;
    // the output must report one passed test.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// Reads the calling thread's effective set; if capget fails, it assumes the override is held, so
// filePermissionsBind answers false.
bool overridesFilePermissions() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return true;
    return (data[0].effective & kOverrideBits) != 0;
}

} // namespace

// First checks that unshare can make a namespace at all. Then reruns the test inside one, with a
// tmpfs of the given size mounted on a fresh temporary folder.
void rerunOnSmallDisk(int kilobytes) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare program in PATH, so no small disk can be mounted";
    QProcess probe;
    // -r maps the user to root in a new user namespace and -m gives a private mount namespace;
    // running true only tests that both can be made.
    probe.start(unshare, {QStringLiteral("-rm"), QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "no private mount namespace can be made here (unshare -rm): "
                     << probe.readAllStandardError().trimmed().toStdString();
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSmallDiskVariable), mountPoint.path());
    // The mount exists only inside the namespace, and ends with it.
    rerunThisTest({unshare, QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("mount -t tmpfs -o size=\"$1\"k lfsmall \"$0\" || "
                                  "{ echo no tmpfs can be mounted here; exit %1; }; "
                                  "shift; exec \"$@\"")
                       .arg(kCannotPrepare),
                   mountPoint.path(), QString::number(kilobytes)},
                  environment);
}

// True for any user but root, and for root without the override capabilities.
bool filePermissionsBind() {
    return ::geteuid() != 0 || !overridesFilePermissions();
}

void rerunBoundByFilePermissions() {
    // The variable is set only in the copy, so a request to rerun there means dropping the
    // capabilities did not help; the test skips instead of starting copies without end.
    if (qEnvironmentVariableIsSet(kBoundVariable))
        GTEST_SKIP() << "root's power to override file permissions cannot be taken away here";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kBoundVariable), QStringLiteral("1"));
    // A program that root starts gets every capability of its bounding set.
    rerunThisTest({}, environment, [] {
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    });
}

// Appends to one file named filler until the disk refuses; folderContents leaves that file out.
void fillDisk(const QString &folder) {
    const QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral("filler")));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // Big pieces first, then single bytes for what a page still holds.
    for (const std::size_t piece : {std::size_t(65536), std::size_t(4096), std::size_t(1)}) {
        const std::string bytes(piece, 'f');
        while (::write(fd, bytes.data(), piece) == ssize_t(piece)) {
        }
    }
    // A one-byte write cannot be short, so its loop ends only on a failed write, and this errno
    // belongs to that write.
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC) << std::strerror(error);
}

// Maps each file's path relative to the folder, subfolders included, to its bytes, so a folder can
// be compared before and after. An unreadable file gets a marker value instead.
QMap<QString, QByteArray> folderContents(const QString &folder) {
    QMap<QString, QByteArray> contents;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only the filler at the top level is skipped; a file of that name in a subfolder is kept.
        if (root.relativeFilePath(path) == QLatin1String("filler"))
            continue;
        QFile file(path);
        contents[root.relativeFilePath(path)] =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return contents;
}

// Names at the top level only, in name order, that end in a dot and six letters or digits,
// optionally after "lftmp." Both "ParGen.xml.lftmp.a1B2c3" and "ParGen.xml.AbC123" match.
QStringList temporariesIn(const QString &folder) {
    static const QRegularExpression temporary(QStringLiteral(R"(^.+\.(lftmp\.)?[A-Za-z0-9]{6}$)"));
    QStringList found;
    for (const QString &name :
         QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (temporary.match(name).hasMatch())
            found << name;
    }
    return found;
}

// The library's path is fixed when the tests are built.
QString slowWritesLibrary() {
    return QStringLiteral(LF_SLOW_WRITES_PATH);
}

// Programs started with this environment have the library preloaded and get the pause, in
// microseconds, as LF_SLOW_WRITE_US.
QProcessEnvironment slowWritesEnvironment(int pauseUs) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), slowWritesLibrary());
    environment.insert(QStringLiteral("LF_SLOW_WRITE_US"), QString::number(pauseUs));
    // A sanitizer build wants its runtime first; the preloaded library is
    // harmless before it.
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Keeps any sanitizer options already set, adding the new one after a ':' separator.
    if (!asan.isEmpty())
        asan += u':';
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan + "verify_asan_link_order=0");
    return environment;
}

namespace {

QString straceProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

} // namespace

// Empty when strace is in PATH and can trace a trivial program; otherwise the reason, for a skip
// message.
QString killAtRenameUnavailable() {
    const QString strace = straceProgram();
    if (strace.isEmpty())
        return QStringLiteral("no strace program in PATH (tools/install-deps.sh installs it)");
    const ProcessResult probe = runProgram(
        strace, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")});
    if (probe.exitCode != 0)
        return QStringLiteral("strace cannot trace a program here: ") +
               QString::fromLocal8Bit(probe.err.trimmed());
    return {};
}

// Passes the sanitizer options through strace's -E to the traced program, with leak detection off,
// because LeakSanitizer cannot run under ptrace.
QStringList straceSanitizerOptions() {
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    if (asan.isEmpty())
        return {};
    return {QStringLiteral("-E"), QStringLiteral("ASAN_OPTIONS=") + asan + ":detect_leaks=0"};
}

// Builds an strace command that traces only the three rename calls and sends SIGKILL at the nth of
// them; n 2 lets the first rename through.
QStringList killedAtRename(int n, const QString &program, const QStringList &arguments) {
    const QString renames = QStringLiteral("rename,renameat,renameat2");
    return QStringList{straceProgram()} + straceSanitizerOptions() +
           QStringList{QStringLiteral("-o"),
                       QStringLiteral("/dev/null"),
                       QStringLiteral("-e"),
                       QStringLiteral("trace=") + renames,
                       QStringLiteral("-e"),
                       QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(renames).arg(n),
                       program} +
           arguments;
}

ProcessResult runKilledAtRename(int n, const QString &program, const QStringList &arguments,
                                const RunOptions &options) {
    const QStringList command = killedAtRename(n, program, arguments);
    // strace becomes the program to run, and the rest of the command becomes its arguments.
    return runProgram(command.first(), command.mid(1), options);
}

// Runs with kills at rename 1, 2 and so on until a run's exit code is not -1, and returns how many
// kill points were tried. A run that finishes at n 4 returns 3. afterKill checks what each kill
// left behind, and a fatal failure there stops at that n.
int killAtEveryRename(const std::function<ProcessResult(int n)> &run,
                      const std::function<void(int n)> &afterKill) {
    for (int n = 1; n <= 200; ++n) {
        const ProcessResult result = run(n);
        if (result.exitCode != -1)
            return n - 1;
        afterKill(n);
        if (testing::Test::HasFatalFailure())
            return n;
    }
    // The 200-run bound keeps a program that renames without end from looping here for ever.
    ADD_FAILURE() << "still killed at its 200th rename";
    return 200;
}

} // namespace lf::test
