#pragma once

#include "session/AppContext.h"
#include "ui/DialogRunner.h"
#include "support/core/Fakes.h"

#include <QDialog>

#include <QList>
#include <functional>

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
    AppContext context;
};

// Renders a window into the screenshot folder as NAME.png.
void saveScreenshot(QWidget &window, const QString &name);

} // namespace lf::test
