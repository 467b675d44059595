/*
 * Routes every paste into the hexadecimal field through one check. The shortcut, the middle-button
 * selection paste and the context menu's Paste all reach pasteText through pasteFrom. pasteText
 * either inserts the normalised digits whole or emits pasteRefused and leaves the text unchanged.
 * The context menu can also offer a random key that fills the field's maximum length.
 */
#include "params/ui/HexKeyEdit.h"

#include "common/ToolMessages.h"
#include "params/HexKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace lf {

HexKeyEdit::HexKeyEdit(QWidget *parent, const char *name, int maxLength, bool offersRandomKey)
    : QLineEdit(parent), m_offersRandomKey(offersRandomKey) {
    setObjectName(QLatin1String(name));
    setMaxLength(maxLength);
    // A drop would bypass the paste rules; the field takes typing and pastes.
    setAcceptDrops(false);
}

bool HexKeyEdit::pasteText(const QString &text) {
    if (isReadOnly())
        return false;
    const std::optional<QString> digits = normalisedHexPaste(text);
    // Selected text counts as room because insert replaces it: with maxLength 32, 30 characters
    // and 4 selected, room is 32 - 26 = 6.
    const int room = maxLength() - int(QLineEdit::text().size() - selectedText().size());
    if (!digits || digits->size() > room) {
        // digits is reported as 0 when the text was not hexadecimal.
        Q_EMIT pasteRefused(!digits, digits ? int(digits->size()) : 0, room);
        return false;
    }
    insert(*digits);
    return true;
}

void HexKeyEdit::fillRandomKey() {
    // Selecting all makes insert replace the whole text instead of adding at the cursor.
    selectAll();
    insert(randomHexKey(maxLength()));
}

void HexKeyEdit::pasteFrom(QClipboard::Mode mode) {
    pasteText(QApplication::clipboard()->text(mode));
}

void HexKeyEdit::keyPressEvent(QKeyEvent *event) {
    // Intercepted so the standard shortcut cannot insert unchecked text.
    if (event == QKeySequence::Paste) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void HexKeyEdit::mouseReleaseEvent(QMouseEvent *event) {
    QClipboard *clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        // The selection paste of X11, with the cursor where the click was.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        // Without deselect, an existing selection would be replaced instead of the text being
        // inserted at the click.
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void HexKeyEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        // The action's own connection is dropped first, so Paste runs only the checked paste.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    if (m_offersRandomKey) {
        menu->addSeparator();
        QAction *random = menu->addAction(toolMessage(ToolMessage::GenerateRandomKey));
        random->setObjectName(QStringLiteral("generate-random-key"));
        // fillRandomKey does not test read-only itself, so the entry is disabled instead.
        random->setEnabled(!isReadOnly());
        connect(random, &QAction::triggered, this, &HexKeyEdit::fillRandomKey);
    }
    menu->popup(event->globalPos());
}

} // namespace lf
