/*
 * Asks for the name of a new configuration, creates it under the projects folder and opens it. The
 * constructor builds a fixed-size layout and applies the texts. Each showing clears the name field
 * and gives it focus. OK or Enter runs Btn_OKClick, which either reports why creation failed and
 * keeps the dialog open, or opens the new configuration and accepts.
 */
#include "app/TFNew_Project.h"

#include "session/AppContext.h"
#include "session/Configurations.h"
#include "ui/Look.h"
#include "platform/MessageBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lf {

namespace {
constexpr int kClientWidth = 331;
constexpr int kClientHeight = 162;
constexpr int kButtonPanelHeight = 40;
} // namespace

TFNew_Project::TFNew_Project(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context) {
    const TitlePanel title = setUpWindow(*this, "FNew_Project", kClientWidth, true);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = makeLabel(this, "Label1", 16, 70);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, 22);
    // The buttons sit in the bottom 40 pixels: with 162 - 40 = 122, they start at 128 and, being
    // 28 high, end at 156.
    const int panelTop = kClientHeight - kButtonPanelHeight;
    Btn_OK = makeButton(this, "Btn_OK", 85, panelTop + 6, 110, 28);
    Btn_Cancel = makeButton(this, "Btn_Cancel", 203, panelTop + 6, 110, 28);

    // Enter in the name field confirms, exactly like OK.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(kClientWidth, kClientHeight);
    // Called after every widget exists, because Set_Lang writes into each of them.
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    const StringTable &t = m_context.strings;
    setWindowTitle(t[100]);
    setLabelText(L_SW_Desc, t[101]);
    setLabelText(Label1, t[102]);
    Btn_OK->setText(t[103]);
    Btn_Cancel->setText(t[104]);
    E_New_Proj->setToolTip(t[108]);
    Btn_OK->setToolTip(t[109]);
    Btn_Cancel->setToolTip(t[110]);
}

void TFNew_Project::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFNew_Project::FormShow() {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    // The name exactly as typed: blanks and letter case are part of it.
    const QString name = E_New_Proj->text();
    const CreateOutcome outcome = createConfiguration(m_context.projectsFolder, name);
    // For any outcome other than Created, the message comes from the string table entry for that
    // outcome, and the dialog stays open with the typed name so it can be corrected.
    if (outcome != CreateOutcome::Created) {
        m_context.services.messages->error(m_context.strings[messageIndex(outcome)]);
        return;
    }
    // The configuration is opened only after it was created, and accept comes last, so a caller
    // sees acceptance only once it is open.
    openConfiguration(m_context, name);
    accept();
}

} // namespace lf
