#pragma once

// The one way a window shows a message: an error or a warning with OK, and a
// question with Yes and No, in the message boxes of the context's services (a
// test's stand-in records them). ConfiguratorDialog's showError, showWarning
// and ask are these; a window that is not one (the main window) calls them
// directly.

#include "platform/MessageBoxes.h"

#include <QString>

namespace lf {

struct AppContext;

void showError(const AppContext &context, const QString &message);
void showWarning(const AppContext &context, const QString &message);
// True for Yes. Enter answers byDefault.
bool ask(const AppContext &context, const QString &question,
         DefaultAnswer byDefault = DefaultAnswer::Yes);

} // namespace lf
