// The key filter of the parameter window's hexadecimal fields, and its wheel.
#include "params/ui/ParameterWindow.h"

#include "common/TextUtil.h"
#include "ui/CategoryPanelGroup.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace lf {

bool ParameterWindow::OnKeyPress(const QString &typed) const {
    for (const QChar c : typed) {
        if (c.unicode() > 32 && !isHexDigit(c))
            return true;
    }
    return false;
}

bool ParameterWindow::FormMouseWheel(const QPoint &globalPosition, int delta) {
    QWidget *area = CPG->viewport();
    if (!area->rect().contains(area->mapFromGlobal(globalPosition)))
        return false;
    CPG->scrollByWheel(delta);
    return true;
}

bool ParameterWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl (without Alt, which would be AltGr typing a character) makes a
        // shortcut such as paste or undo, not a typed character.
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        const bool shortcut = (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) &&
                              !(modifiers & Qt::AltModifier);
        if (field && !shortcut && !key->text().isEmpty() && m_hexFields.contains(field))
            return OnKeyPress(key->text());
    } else if (event->type() == QEvent::Wheel) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Drop-down lists open in windows of their own: those keep the wheel.
        if (widget && widget->window() == this && wheel->angleDelta().y() != 0)
            return FormMouseWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y());
    }
    return ConfiguratorDialog::eventFilter(watched, event);
}

} // namespace lf
