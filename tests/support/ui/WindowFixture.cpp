/*
 * Implements the scripted dialog runner, the fixture that points every service of the context at a
 * recording or scripted fake, and the saving of window screenshots.
 */
#include "support/ui/WindowFixture.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace lf::test {

int ScriptedDialogRunner::run(QDialog &dialog) {
    shownWindows << dialog.objectName();
    // A modal showing runs the window's show handler; so does this one.
    dialog.show();
    // Each run takes the next action in order; once none are left, the window ends as Rejected.
    const int result = actions.isEmpty() ? int(QDialog::Rejected) : actions.takeFirst()(dialog);
    dialog.hide();
    return result;
}

WindowFixture::WindowFixture() {
    context.services.messages = &messages;
    context.services.dialogs = &dialogs;
    context.services.urls = &urls;
    context.services.clock = &clock;
    context.services.pinger = &pinger;
    context.services.programs = &programs;
    context.services.http = &http;
    context.applicationFolder = home.path();
}

void saveScreenshot(QWidget &window, const QString &name) {
    const QDir folder(QStringLiteral(LF_SCREENSHOT_DIR));
    // The folder is created first so that saving into it does not fail on a fresh build tree.
    QDir().mkpath(folder.path());
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

} // namespace lf::test
