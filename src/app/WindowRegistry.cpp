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
    // The order in which the windows come to life.
    add<TFNew_Project>(context, owner);
    add<TFOpenConf>(context, owner);
    add<TFAbout>(context, owner);
    add<TFSoftOptions>(context, owner);
    add<TFParGen>(context, owner);
    add<TFBoot>(context, owner);
    add<TFLoRa_Set_Access>(context, owner);
}

WindowRegistry::~WindowRegistry() = default;

void WindowRegistry::applyTexts() {
    for (const auto &window : m_windows) {
        if (auto *texted = qobject_cast<ConfiguratorDialog *>(window.get()))
            texted->Set_Lang();
    }
}

} // namespace lf
