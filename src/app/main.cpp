#include "app/MainWindow.h"
#include "common/BuildInfo.h"
#include "common/ToolMessages.h"
#include "platform/Clock.h"
#include "platform/HttpGetter.h"
#include "platform/Pinger.h"
#include "platform/ProgramStarter.h"
#include "session/AppContext.h"
#include "session/Startup.h"
#include "ui/Look.h"
#include "ui/QtServices.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Ends the run once the main window has painted: lets a script time the
// start-up to the shown window. exit() rather than quit(): quit() closes the
// windows first, and the main window's closing writes the settings file, which
// a measured start-up must leave as it found it.
class ExitWhenShown : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

const QString kProgramName = QStringLiteral("linkforger");

// A message on stderr as the tool's own: each of its lines after
// "linkforger: ", so that it stands apart from Qt's and the system's lines.
void tell(const QString &message) {
    for (const QString &line : message.split(u'\n'))
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(kProgramName), qUtf8Printable(line));
}

void printHelp() {
    std::fputs(qUtf8Printable(lf::toolMessage(lf::ToolMessage::StartHelp,
                                              {lf::kSoftwareDescription, lf::kSoftwareCode})),
               stdout);
}

// --help and --version are answered without a display: a manual-page
// generator or a script on a server asks them.
int answerInText(int argc, char *argv[], const lf::StartOptions &options) {
    const QCoreApplication application(argc, argv);
    if (options.version) {
        const lf::ApplicationFolder folder =
            lf::resolveApplicationFolder(options.home, QCoreApplication::applicationDirPath());
        std::fputs(qUtf8Printable(lf::versionText(kProgramName, folder.path)), stdout);
    } else {
        printHelp();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // The per-user data folder is named after the application: linkforger.
    // No organisation name (it would add a folder level) and no application
    // display name: on X11 Qt appends it to every caption, and the captions
    // are the windows' own texts.
    QCoreApplication::setApplicationName(QStringLiteral("linkforger"));
    // Read before any application object exists: an argument that cannot be
    // used is refused without a display, as the command line refuses it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const lf::StartOptions options = lf::parseStartOptions(arguments);
    if (!options.problem.isEmpty()) {
        tell(options.problem);
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(lf::toolMessage(lf::ToolMessage::CliTryHelp, {kProgramName})));
        return 2;
    }
    if (options.help || options.version)
        return answerInText(argc, argv, options);
    QApplication application(argc, argv);
    lf::installFocusMarks(application);

    lf::AppContext context;
    lf::QtMessageBoxes messages;
    lf::ModalDialogRunner dialogs;
    lf::DesktopUrlOpener urls;
    lf::EventLoopClock clock;
    lf::ProcessStarter programs;
    const std::unique_ptr<lf::Pinger> pinger = lf::makeSystemPinger();
    const std::unique_ptr<lf::HttpClient> http = lf::makeNetworkHttpClient();
    context.services.messages = &messages;
    context.services.dialogs = &dialogs;
    context.services.urls = &urls;
    context.services.clock = &clock;
    context.services.programs = &programs;
    context.services.pinger = pinger.get();
    context.services.http = http.get();
    const lf::ApplicationFolder folder =
        lf::resolveApplicationFolder(options.home, QApplication::applicationDirPath());
    context.applicationFolder = folder.path;
    context.applicationFolderRule = folder.rule;
    context.installedDataFolders = lf::installedDataFolders();

    lf::MainWindow mainWindow(context);
    if (const QScreen *screen = QApplication::primaryScreen())
        mainWindow.move(screen->availableGeometry().center() - mainWindow.rect().center());
    ExitWhenShown exitFilter;
    if (options.exitWhenShown)
        mainWindow.installEventFilter(&exitFilter);
    mainWindow.show();
    if (options.exitWhenShown) {
        // A timed run has nobody to close a box: the problems go to stderr.
        for (const QString &problem : mainWindow.startupProblems())
            tell(problem);
    } else {
        // Problems of the start-up are told once, over the window they concern.
        QTimer::singleShot(0, &mainWindow, &lf::MainWindow::showStartupProblems);
    }
    return QApplication::exec();
}
