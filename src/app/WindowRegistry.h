#pragma once

#include "ui/ConfiguratorDialog.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace lf {

struct AppContext;

// Every window the main window opens, each created the first time it is
// needed (its creation reads the string table as it stands then, so it
// starts in the current language) and kept until the end. The windows stand
// in the design's order; a new window is one line in the constructor.
class WindowRegistry {
public:
    WindowRegistry(AppContext &context, QWidget *owner);
    ~WindowRegistry();

    // The window of that class, created now when it does not exist yet.
    template <class Window> Window &get() {
        Slot &slot = slotOf(Window::staticMetaObject);
        if (!slot.window) {
            slot.window = slot.create();
            if (onCreated)
                onCreated(*slot.window);
        }
        return static_cast<Window &>(*slot.window);
    }
    // Set_Lang of every existing window that shows texts of the string table,
    // in the design's order.
    void applyTexts();

    // Runs once for each window, right after its creation.
    std::function<void(QDialog &)> onCreated;

private:
    struct Slot {
        const QMetaObject *type;
        std::function<std::unique_ptr<QDialog>()> create;
        std::unique_ptr<QDialog> window;
    };

    template <class Window> void add(AppContext &context, QWidget *owner) {
        m_slots.push_back({&Window::staticMetaObject,
                           [&context, owner] { return std::make_unique<Window>(context, owner); },
                           nullptr});
    }
    Slot &slotOf(const QMetaObject &type);

    std::vector<Slot> m_slots;
};

} // namespace lf
