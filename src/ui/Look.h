#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QCheckBox;
class QKeyEvent;
class QUrl;
class QLabel;
class QPushButton;
class QWidget;

namespace lf {

// The common look of the configurator's windows: a light cream background,
// Verdana 11 pixels, grey titles.
inline const QColor kFormColour(248, 247, 237);
inline const QColor kTitleGrey(128, 128, 128);

QFont formFont(int pixelSize = 11, bool bold = false);
void applyFormLook(QWidget &window);

// A label with an objectName, placed at left, top and sized to its text.
QLabel *makeLabel(QWidget *parent, const char *name, int left, int top, bool bold = false,
                  QColor colour = kTitleGrey);

// A check box with an objectName at left, top, in the form's font.
QCheckBox *makeCheckBox(QWidget *parent, const char *name, int left = 0, int top = 0);

// A flat button with an objectName at the given geometry.
QPushButton *makeButton(QWidget *parent, const char *name, int left, int top, int width,
                        int height);

// Sets a label's text, as plain text, and grows it to fit.
void setLabelText(QLabel *label, const QString &text);
// Makes a label a link to url showing text, and grows it to fit.
void setLinkText(QLabel *label, const QUrl &url, const QString &text);

// Every window of the application, message boxes included, marks its focused
// control from each showing on, not only after the first Tab: styles draw the
// mark only in a window where the keyboard has moved the focus, and Qt
// forgets that whenever a window is shown.
void installFocusMarks(QApplication &application);

// The first control of window that Tab reaches (enabled, shown, taking the
// focus by Tab), or nullptr.
QWidget *firstField(QWidget &window);

// Enter or Return while a push button of window has the focus presses it;
// true when it did. The buttons are not "auto default", so that Enter in a
// field or a grid never presses one by surprise.
bool pressFocusedButton(QWidget &window, const QKeyEvent &event);

// The title strip at the top of every dialog: software code in large grey
// letters, the window's subtitle below it in bold grey. It takes the width of
// its window's layout.
struct TitlePanel {
    static constexpr int kHeight = 69;
    QWidget *panel = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
};
TitlePanel makeTitlePanel(QWidget *parent);

} // namespace lf
