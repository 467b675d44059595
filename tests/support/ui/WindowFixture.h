#pragma once

#include "lang/LanguageFile.h"
#include "session/AppContext.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "ui/DialogRunner.h"

#include <QDialog>
#include <QDir>
#include <QList>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

class QWidget;

namespace lf::test {

// Runs scripted actions on the windows that would be shown modally; each
// action returns the window's result. Without a script the window is
// cancelled.
class ScriptedDialogRunner : public DialogRunner {
public:
    using Action = std::function<int(QDialog &)>;
    int run(QDialog &dialog) override;
    QList<Action> actions;
    QStringList shownWindows;
};

// An application context over a fresh home folder with recording services.
struct WindowFixture {
    WindowFixture();
    TempHome home;
    RecordingMessageBoxes messages;
    ScriptedDialogRunner dialogs;
    RecordingUrlOpener urls;
    // Time passes only when waited for; the device and the updater answer
    // from their scripts.
    FakeClock clock;
    ScriptedPinger pinger{clock};
    ScriptedStarter programs{clock};
    AnsweringHttpClient http;
    AppContext context;
};

// The shape of every test of a project window: English texts, the open
// configuration "Plant" in a fresh home, the window created as at start, and
// open() to show it as the main window does while the test acts as the user.
template <class Window> class ProjectWindowTest : public ::testing::Test, public WindowFixture {
protected:
    ProjectWindowTest() {
        Load_Default_Texts(context.strings);
        context.setApplicationFolder(home.path());
        home.makeFolder(QStringLiteral("PROJECTS/Plant"));
        context.settings.configurationName = QStringLiteral("Plant");
        context.activeConfigurationFolder = home.file(QStringLiteral("PROJECTS/Plant"));
        window = std::make_unique<Window>(context);
    }

    // Shows the window modally and runs act on it; returns the window's result.
    int open(std::function<int(Window &)> act) {
        dialogs.actions << [act](QDialog &dialog) { return act(static_cast<Window &>(dialog)); };
        return context.services.dialogs->run(*window);
    }
    static int pressOk(Window &w) {
        w.Btn_OK->click();
        return w.result();
    }
    static int pressCancel(Window &w) {
        w.Btn_Cancel->click();
        return w.result();
    }

    // A file of the open configuration.
    void writeProjectFile(const QString &name, const QByteArray &bytes) const {
        home.write(QStringLiteral("PROJECTS/Plant/") + name, bytes);
    }
    QByteArray projectFile(const QString &name) const {
        return home.read(QStringLiteral("PROJECTS/Plant/") + name);
    }

    // For a test of a full disk (LF_ON_SMALL_DISK): the application folder
    // and the open configuration, made empty, on the small disk.
    QDir moveToSmallDisk() {
        const QDir disk(smallDiskFolder());
        context.setApplicationFolder(disk.path());
        context.activeConfigurationFolder = disk.filePath(QStringLiteral("PROJECTS/Plant"));
        EXPECT_TRUE(QDir().mkpath(context.activeConfigurationFolder));
        return disk;
    }

    std::unique_ptr<Window> window;
};

// Renders a window into the screenshot folder as NAME.png.
void saveScreenshot(QWidget &window, const QString &name);

} // namespace lf::test
