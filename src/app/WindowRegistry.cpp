/*
 * Fills the registry with its windows and hands them out on demand. window() finds a class by its
 * meta-object and creates the window through that slot's factory on the first request. It emits
 * created at that moment and returns the same instance on every later call. applyTexts reaches
 * only windows that already exist.
 */
#include "app/WindowRegistry.h"

#include "app/AboutBox.h"
#include "app/NewConfigurationDialog.h"
#include "app/OpenConfigurationDialog.h"
#include "app/OptionsDialog.h"
#include "export/ui/ExportDialog.h"
#include "lorawan/ui/RuleTablesWindow.h"
#include "params/ui/ParameterWindow.h"
#include "ui/ConfiguratorDialog.h"
#include "update/ui/UpdateWindow.h"

namespace lf {

WindowRegistry::WindowRegistry(AppContext &context, QWidget *owner)
    : m_context(context), m_owner(owner) {
    add<NewConfigurationDialog>("Btn_New", Opening::ByMainWindow);
    add<OpenConfigurationDialog>("Btn_Open", Opening::ByMainWindow);
    add<AboutBox>("Btn_Info", Opening::Shown);
    add<OptionsDialog>("Btn_Opz", Opening::ByMainWindow);
    add<ParameterWindow>("Btn_Prm_Gen", Opening::WithConfiguration);
    add<UpdateWindow>("Btn_CreateBin", Opening::ByMainWindow);
    add<RuleTablesWindow>("Btn_LoRaWAN_Access", Opening::WithConfiguration);
    add<ExportDialog>("NetworkServerExportButton", Opening::WithConfiguration);
}

WindowRegistry::~WindowRegistry() = default;

QDialog &WindowRegistry::window(const QMetaObject &type) {
    // A linear search over the eight entries, matched by the identity of the meta-object, so only
    // the exact class that was added matches.
    for (Slot &slot : m_slots) {
        if (slot.listing.type != &type)
            continue;
        if (!slot.window) {
            slot.window = slot.create();
            Q_EMIT created(slot.window.get());
        }
        return *slot.window;
    }
    // Every window the main window asks for is added in the constructor.
    Q_UNREACHABLE();
}

QList<WindowRegistry::Listing> WindowRegistry::listing() const {
    QList<Listing> all;
    for (const Slot &slot : m_slots)
        all << slot.listing;
    return all;
}

void WindowRegistry::applyTexts() {
    for (const Slot &slot : m_slots) {
        // Windows not yet created are skipped, since they read the current strings when they are
        // built. Windows that are not ConfiguratorDialogs fail the cast and are skipped as well.
        if (auto *texted = qobject_cast<ConfiguratorDialog *>(slot.window.get()))
            texted->Set_Lang();
    }
}

} // namespace lf
