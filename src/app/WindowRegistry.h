#pragma once

#include "ui/ConfiguratorDialog.h"

#include <memory>
#include <vector>

class QWidget;

namespace lf {

struct AppContext;

// Every window the main window opens, each created once after the main
// window's start-up (their creation reads the string table and the software
// code) and kept until the end. A new window is one line in the constructor.
class WindowRegistry {
public:
    WindowRegistry(AppContext &context, QWidget *owner);
    ~WindowRegistry();

    template <class Window> Window &get() const {
        for (const auto &window : m_windows) {
            if (auto *found = qobject_cast<Window *>(window.get()))
                return *found;
        }
        Q_UNREACHABLE();
    }

    // Set_Lang of every window that shows texts of the string table, in the
    // order of creation.
    void applyTexts();

private:
    template <class Window> void add(AppContext &context, QWidget *owner) {
        m_windows.push_back(std::make_unique<Window>(context, owner));
    }

    std::vector<std::unique_ptr<QDialog>> m_windows;
};

} // namespace lf
