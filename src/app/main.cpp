#include "app/AppContext.h"
#include "app/BuildInfo.h"
#include "app/Startup.h"
#include "app/TFLinkforgereFirmWare.h"
#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("linkforger"));
    QApplication::setApplicationDisplayName(lf::kSiteName);

    QStringList arguments = QApplication::arguments();
    lf::AppContext context;
    lf::QtMessageBoxes messages;
    lf::ModalDialogRunner dialogs;
    lf::DesktopUrlOpener urls;
    context.services.messages = &messages;
    context.services.dialogs = &dialogs;
    context.services.urls = &urls;
    context.applicationFolder =
        lf::resolveApplicationFolder(arguments, QApplication::applicationDirPath());

    lf::TFLinkforgereFirmWare mainWindow(context);
    mainWindow.show();
    // Problems of the start-up are told once, over the window they concern.
    QTimer::singleShot(0, &mainWindow, &lf::TFLinkforgereFirmWare::showStartupProblems);
    return QApplication::exec();
}
