#include "ui/ConfiguratorDialog.h"

#include "common/BuildInfo.h"
#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "session/AppContext.h"
#include "ui/Look.h"
#include "ui/WindowMessages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lf {

namespace {
constexpr int kButtonHeight = 28;
constexpr int kButtonTop = 6;
constexpr int kButtonGap = 8;

// The window manager's frame around a window: its title bar and borders.
QMargins frameMargins(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

// The question asked before a window replaces a file that it could not read
// when it opened: the user may still want that file repaired by hand.
QString replaceUnreadableFileQuestion(const QString &path) {
    return toolMessage(ToolMessage::ReplaceUnreadable, {displayPath(path)});
}
} // namespace

ButtonStrip::ButtonStrip(QWidget *parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(kButtonGap);
    keepTo(Qt::AlignRight, kButtonGap);
}

void ButtonStrip::keepTo(Qt::AlignmentFlag side, int margin) {
    const int bottom = kHeight - kButtonTop - kButtonHeight;
    if (side == Qt::AlignLeft)
        m_layout->setContentsMargins(margin, kButtonTop, 0, bottom);
    else
        m_layout->setContentsMargins(0, kButtonTop, margin, bottom);
    m_layout->setAlignment(side);
}

QPushButton *ButtonStrip::addButton(const char *name, int width) {
    QPushButton *button = makeButton(this, name, 0, 0, width, kButtonHeight);
    button->setFixedSize(width, kButtonHeight);
    m_layout->addWidget(button);
    return button;
}

ConfiguratorDialog::ConfiguratorDialog(AppContext &context, const char *name, bool fixedSize,
                                       QWidget *parent)
    : QDialog(parent), m_context(context) {
    setObjectName(QLatin1String(name));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (fixedSize)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(flags);
    applyFormLook(*this);

    const TitlePanel title = makeTitlePanel(this);
    m_titlePanel = title.panel;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    setLabelText(L_SW_Code, kSoftwareCode);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("P_Body"));
    m_buttons = new ButtonStrip(this);
    m_buttons->setObjectName(QStringLiteral("P_Button"));

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(m_titlePanel);
    frame->addWidget(m_body, 1);
    frame->addWidget(m_buttons);
}

void ConfiguratorDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreOnOwner();
    // The keyboard starts on the first field, not where the last opening
    // ended (OK or Cancel); FormShow may choose another.
    if (QWidget *first = firstField(*this))
        first->setFocus(Qt::OtherFocusReason);
    FormShow();
}

void ConfiguratorDialog::centreOnOwner() {
    // Every opening, not only the first, puts the window with its frame in
    // the middle of its owner (of the screen without one).
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                       : screen()     ? screen()->availableGeometry()
                                      : QRect();
    if (!area.isValid())
        return;
    // Before its first showing a window has no frame yet: the owner's, drawn
    // by the same window manager, stands in for it.
    QMargins margins = frameMargins(*this);
    if (margins.isNull() && parentWidget())
        margins = frameMargins(*parentWidget()->window());
    QRect framed(QPoint(), size().grownBy(margins));
    framed.moveCenter(area.center());
    setGeometry(QRect(framed.topLeft() + QPoint(margins.left(), margins.top()), size()));
}

void ConfiguratorDialog::keyPressEvent(QKeyEvent *event) {
    if (pressFocusedButton(*this, *event))
        return;
    QDialog::keyPressEvent(event);
}

void ConfiguratorDialog::reject() {
    if (hasUnsavedEdits() && !ask(toolMessage(ToolMessage::DiscardEdits), DefaultAnswer::No))
        return;
    QDialog::reject();
}

void ConfiguratorDialog::showError(const QString &message) {
    lf::showError(m_context, message);
}

void ConfiguratorDialog::showWarning(const QString &message) {
    lf::showWarning(m_context, message);
}

bool ConfiguratorDialog::ask(const QString &question, DefaultAnswer byDefault) {
    return lf::ask(m_context, question, byDefault);
}

void ConfiguratorDialog::saveAndAccept(const QString &path, bool unreadableWhenOpened,
                                       const std::function<Status()> &save) {
    if (unreadableWhenOpened && !ask(replaceUnreadableFileQuestion(path), DefaultAnswer::No))
        return;
    const Status saved = save();
    if (!saved) {
        // Nothing was replaced; the user's values stay in the window.
        showError(saved.error());
        return;
    }
    accept();
}

} // namespace lf
