#pragma once

#include <QDialog>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace lf {

struct AppContext;

// Every window the main window opens, each created the first time it is
// needed (its creation reads the string table as it stands then, so it
// starts in the current language) and kept until the end. A window is one
// line in the constructor: its class, the main window's button that opens
// it and how. The lines' order is the order a language change follows.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // How the main window's button opens the window.
    enum class Opening {
        Shown,             // shown as it is
        WithConfiguration, // refused while no configuration is open
        ByMainWindow,      // by a handler of the main window: work before or after
    };
    struct Listing {
        const QMetaObject *type;
        const char *opener; // objectName of the main window's button
        Opening opening;
    };

    WindowRegistry(AppContext &context, QWidget *owner);
    ~WindowRegistry() override;

    // The window of that class, created now when it does not exist yet.
    template <class Window> Window &get() {
        return static_cast<Window &>(window(Window::staticMetaObject));
    }
    QDialog &window(const QMetaObject &type);

    // Every window, whether created or not, in the constructor's order.
    QList<Listing> listing() const;

    // Set_Lang of every existing window that shows texts of the string table.
    void applyTexts();

Q_SIGNALS:
    // Right after a window's creation, once for each window.
    void created(QDialog *window);

private:
    struct Slot {
        Listing listing;
        std::function<std::unique_ptr<QDialog>()> create;
        std::unique_ptr<QDialog> window;
    };

    template <class Window> void add(const char *opener, Opening opening) {
        m_slots.push_back({{&Window::staticMetaObject, opener, opening},
                           [this] { return std::make_unique<Window>(m_context, m_owner); },
                           nullptr});
    }

    AppContext &m_context;
    QWidget *m_owner;
    std::vector<Slot> m_slots;
};

} // namespace lf
