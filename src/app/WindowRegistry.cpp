#include "app/WindowRegistry.h"

#include "app/TFAbout.h"
#include "app/TFNew_Project.h"
#include "app/TFOpenConf.h"
#include "app/TFSoftOptions.h"
#include "lorawan/ui/TFLoRa_Set_Access.h"
#include "params/ui/TFParGen.h"
#include "update/ui/TFBoot.h"

namespace lf {

WindowRegistry::WindowRegistry(AppContext &context, QWidget *owner) {
    // The design's order, which a language change follows too.
    add<TFNew_Project>(context, owner);
    add<TFOpenConf>(context, owner);
    add<TFAbout>(context, owner);
    add<TFSoftOptions>(context, owner);
    add<TFParGen>(context, owner);
    add<TFBoot>(context, owner);
    add<TFLoRa_Set_Access>(context, owner);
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
