#include "app/WindowRegistry.h"

#include "app/AboutBox.h"
#include "app/NewConfigurationDialog.h"
#include "app/OpenConfigurationDialog.h"
#include "app/OptionsDialog.h"
#include "lorawan/ui/RuleTablesWindow.h"
#include "params/ui/ParameterWindow.h"
#include "update/ui/UpdateWindow.h"

namespace lf {

WindowRegistry::WindowRegistry(AppContext &context, QWidget *owner) {
    // The design's order, which a language change follows too.
    add<NewConfigurationDialog>(context, owner);
    add<OpenConfigurationDialog>(context, owner);
    add<AboutBox>(context, owner);
    add<OptionsDialog>(context, owner);
    add<ParameterWindow>(context, owner);
    add<UpdateWindow>(context, owner);
    add<RuleTablesWindow>(context, owner);
}

WindowRegistry::~WindowRegistry() = default;

WindowRegistry::Slot &WindowRegistry::slotOf(const QMetaObject &type) {
    for (Slot &slot : m_slots) {
        if (slot.type == &type)
            return slot;
    }
    // Every window the main window asks for is added in the constructor.
    Q_UNREACHABLE();
}

void WindowRegistry::applyTexts() {
    for (const Slot &slot : m_slots) {
        if (auto *texted = qobject_cast<ConfiguratorDialog *>(slot.window.get()))
            texted->Set_Lang();
    }
}

} // namespace lf
