#include "app/TFLinkforgereFirmWare.h"
#include "common/BuildInfo.h"
#include "platform/Clock.h"
#include "platform/HttpGetter.h"
#include "platform/Pinger.h"
#include "platform/ProgramStarter.h"
#include "session/AppContext.h"
#include "session/Startup.h"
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

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("linkforger"));
    // No application display name: on X11 Qt appends it to every caption, and
    // the captions are the windows' own texts.

    const lf::StartOptions options = lf::parseStartOptions(QApplication::arguments());
    if (!options.problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(options.problem));
        return 2;
    }
    lf::AppContext context;
    lf::QtMessageBoxes messages;
    lf::ModalDialogRunner dialogs;
    lf::DesktopUrlOpener urls;
    lf::EventLoopClock clock;
    lf::ProcessStarter programs;
    const std::unique_ptr<lf::Pinger> pinger = lf::makeSystemPinger();
    const std::unique_ptr<lf::HttpGetter> http = lf::makeNetworkHttpGetter();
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
    context.applicationFolderChosen = folder.chosen;

    lf::TFLinkforgereFirmWare mainWindow(context);
    if (const QScreen *screen = QApplication::primaryScreen())
        mainWindow.move(screen->availableGeometry().center() - mainWindow.rect().center());
    ExitWhenShown exitFilter;
    if (options.exitWhenShown)
        mainWindow.installEventFilter(&exitFilter);
    mainWindow.show();
    if (options.exitWhenShown) {
        // A timed run has nobody to close a box: the problems go to stderr.
        for (const QString &problem : mainWindow.startupProblems())
            std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
    } else {
        // Problems of the start-up are told once, over the window they concern.
        QTimer::singleShot(0, &mainWindow, &lf::TFLinkforgereFirmWare::showStartupProblems);
    }
    return QApplication::exec();
}
