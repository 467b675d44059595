/*
 * Helpers that give the configurator's windows one look: the Verdana form font, a cream palette,
 * labels, buttons and check boxes built with object names and positions, and the title strip. An
 * application-wide event filter keeps focus marks visible. firstField and pressFocusedButton
 * handle the keyboard when a window opens and when Enter is pressed.
 */
#include "ui/Look.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

namespace lf {

QFont formFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void applyFormLook(QWidget &window) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, kFormColour);
    palette.setColor(QPalette::Button, kFormColour);
    window.setPalette(palette);
    // Without auto-fill, the Window colour set above is not painted behind the children.
    window.setAutoFillBackground(true);
    window.setFont(formFont());
}

namespace {
class FocusMarks : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, this filter sees the events of every object; it acts only on
    // the Show of a top-level widget.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                widget->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        // Returning false lets the Show event go on to the widget.
        return false;
    }
};
} // namespace

void installFocusMarks(QApplication &application) {
    application.installEventFilter(new FocusMarks(&application));
}

QWidget *firstField(QWidget &window) {
    // The focus chain is circular, so the walk stops when it comes back to the window itself or
    // reaches a null link.
    for (QWidget *w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        // A widget with a focus proxy passes its focus on, and a widget outside the window may sit
        // in the chain, so both are skipped.
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
            w->isVisibleTo(&window) && !w->focusProxy() && window.isAncestorOf(w))
            return w;
    }
    return nullptr;
}

QLabel *makeLabel(QWidget *parent, const char *name, int left, int top, bool bold, QColor colour) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(formFont(11, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->move(left, top);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, int left, int top, int width,
                        int height) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, int left, int top) {
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(formFont());
    box->move(left, top);
    return box;
}

void setLabelText(QLabel *label, const QString &text) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
}

void setLinkText(QLabel *label, const QUrl &url, const QString &text) {
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(url.toString().toHtmlEscaped(), text.toHtmlEscaped()));
    label->adjustSize();
}

bool pressFocusedButton(QWidget &window, const QKeyEvent &event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    auto *button = qobject_cast<QPushButton *>(window.focusWidget());
    // A focused button that is disabled or hidden lets Enter go on to the window's usual handling.
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

TitlePanel makeTitlePanel(QWidget *parent) {
    TitlePanel title;
    title.panel = new QWidget(parent);
    title.panel->setObjectName(QStringLiteral("P_Title"));
    title.panel->setFixedHeight(TitlePanel::kHeight);
    // The code label sits at 16, 8 in a 32-pixel font and the subtitle at 16, 42, both inside the
    // 69-pixel strip.
    title.L_SW_Code = makeLabel(title.panel, "L_SW_Code", 16, 8);
    title.L_SW_Code->setFont(formFont(32));
    title.L_SW_Desc = makeLabel(title.panel, "L_SW_Desc", 16, 42, true);
    return title;
}

} // namespace lf
