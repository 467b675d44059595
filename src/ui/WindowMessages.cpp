/*
 * Each function forwards its message to the message boxes held in the context's services and
 * returns confirm's answer unchanged.
 */
#include "ui/WindowMessages.h"

#include "platform/MessageBoxes.h"
#include "session/AppContext.h"

namespace lf {

void showError(const AppContext &context, const QString &message) {
    context.services.messages->error(message);
}

void showWarning(const AppContext &context, const QString &message) {
    context.services.messages->warning(message);
}

bool ask(const AppContext &context, const QString &question, DefaultAnswer byDefault) {
    return context.services.messages->confirm(question, byDefault);
}

} // namespace lf
