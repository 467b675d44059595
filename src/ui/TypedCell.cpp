/*
 * Follows an item view's in-place line editor: a filter on the viewport catches each new editor
 * and connects its typing and its end to changed.
 */
#include "ui/TypedCell.h"

#include <QAbstractItemView>
#include <QChildEvent>

namespace lf {

void TypedCell::watch(QAbstractItemView *view) {
    view->viewport()->installEventFilter(this);
}

QString TypedCell::text() const {
    return m_editor ? m_editor->text() : QString();
}

// An in-place editor is a child of the view's viewport; it is whole once
// polished.
bool TypedCell::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ChildPolished) {
        auto *editor = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child());
        auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
        // A repeated polish of the same editor would otherwise connect its signals twice.
        if (editor && view && editor != m_editor) {
            m_editor = editor;
            m_view = view;
            // The edited cell is taken as the view's current index at the moment the editor
            // appears.
            m_cell = view->currentIndex();
            connect(editor, &QLineEdit::textEdited, this, &TypedCell::changed);
            // Once the editor is deleted the QPointer turns null, so view() and text() report no
            // edit.
            connect(editor, &QObject::destroyed, this, &TypedCell::changed);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lf
