#pragma once

#include "common/Result.h"
#include "platform/MessageBoxes.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace lf {

struct AppContext;

// The strip of push buttons at the bottom of a dialog: 40 pixels high, buttons
// of 110 x 28 six pixels from its top, eight apart, kept to one side.
class ButtonStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    explicit ButtonStrip(QWidget *parent = nullptr);
    // The side the buttons keep to, and their distance from its edge.
    void keepTo(Qt::AlignmentFlag side, int margin);
    static constexpr int kButtonWidth = 110;
    QPushButton *addButton(const char *name, int width = kButtonWidth);

private:
    QBoxLayout *m_layout = nullptr;
};

// The skeleton of the configurator's dialogs: the common look, the title
// strip (software code, subtitle L_SW_Desc) on top, the body, the button strip
// at the bottom, Set_Lang, and FormShow on every opening but never on a
// restore by the system, which would throw away what the user typed.
class ConfiguratorDialog : public QDialog {
    Q_OBJECT
public:
    // Copies every text of the window from the string table.
    virtual void Set_Lang() = 0;
    // Loads the window's data afresh; runs on every opening.
    virtual void FormShow() {}

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;

public Q_SLOTS:
    // Cancel, Esc and the close box: edits that OK has not saved are
    // discarded only when the user agrees.
    void reject() override;

protected:
    // Whether the window shows values other than those it opened with.
    virtual bool hasUnsavedEdits() const { return false; }

    // name is the objectName; a fixed-size dialog gets no sizing border.
    ConfiguratorDialog(AppContext &context, const char *name, bool fixedSize, QWidget *parent);

    QWidget *titlePanel() const { return m_titlePanel; }
    // Between the title and the buttons; it takes the room the window gives.
    QWidget *body() const { return m_body; }
    ButtonStrip *buttons() const { return m_buttons; }

    // The end of OK for a window that edits one project file: the caller has
    // checked the values. A file that could not be read when the window
    // opened is replaced only when the user agrees; a failed save is told and
    // keeps the window open with the user's values; otherwise the window
    // closes with the OK result.
    void saveAndAccept(const QString &path, bool unreadableWhenOpened,
                       const std::function<Status()> &save);

    // The check on OK reports only its first fault, in an error box; true
    // when there is none. Faults are anything with a message.
    template <class Faults> bool showFirstFault(const Faults &faults) {
        if (faults.isEmpty())
            return true;
        showError(faults.first().message);
        return false;
    }
    // Every message a window shows goes through these (ui/WindowMessages): an
    // error or a warning with OK, and a question with Yes and No (true for
    // Yes; Enter answers byDefault).
    void showError(const QString &message);
    void showWarning(const QString &message);
    bool ask(const QString &question, DefaultAnswer byDefault = DefaultAnswer::Yes);

    void showEvent(QShowEvent *event) override;
    // Enter on a focused push button presses it, as Space does.
    void keyPressEvent(QKeyEvent *event) override;

    AppContext &m_context;

private:
    void centreOnOwner();

    QWidget *m_titlePanel = nullptr;
    QWidget *m_body = nullptr;
    ButtonStrip *m_buttons = nullptr;
};

} // namespace lf
