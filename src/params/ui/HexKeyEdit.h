#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace lf {

// A hexadecimal identifier or key field. Text pasted into it (keyboard,
// context menu or the middle button) is taken as the device needs it: blanks,
// ":", "-" and a leading "0x" go, letters become capitals, and what is still
// not hexadecimal, or does not fit, is refused whole instead of cut short.
// A key field also offers a random key of its full length in its context menu.
class HexKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    HexKeyEdit(QWidget *parent, const char *name, int maxLength, bool offersRandomKey);

    // Pastes text as the paste of the clipboard would; false when refused.
    bool pasteText(const QString &text);
    // Replaces the text with a fresh random key of the field's length.
    void fillRandomKey();

Q_SIGNALS:
    // A paste was refused: notHex, or its digits did not fit the room left.
    void pasteRefused(bool notHex, int digits, int room);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void pasteFrom(QClipboard::Mode mode);

    bool m_offersRandomKey;
};

} // namespace lf
