/*
 * Step 1's dialog for a new configuration: it takes a name, creates that configuration's folder
 * under the projects folder and makes it the open configuration. The constructor builds the name
 * field and the OK and Cancel buttons. FormShow empties the field. Btn_OKClick is reached from OK
 * or from Enter in the field.
 */
#include "app/NewConfigurationDialog.h"

#include "lang/TextIds.h"
#include "session/AppContext.h"
#include "session/Configurations.h"
#include "ui/Look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lf {

namespace {
constexpr int kClientWidth = 331;
constexpr int kClientHeight = 162;
} // namespace

NewConfigurationDialog::NewConfigurationDialog(AppContext &context, QWidget *parent)
    : ConfiguratorDialog(context, "FNew_Project", true, parent) {
    Label1 = makeLabel(body(), "Label1", 16, 1);
    E_New_Proj = new QLineEdit(body());
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 25, 297, 22);
    buttons()->keepTo(Qt::AlignRight, 18);
    Btn_OK = buttons()->addButton("Btn_OK");
    Btn_Cancel = buttons()->addButton("Btn_Cancel");

    // Enter in the name field confirms, exactly like OK.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &NewConfigurationDialog::Btn_OKClick);
    connect(Btn_OK, &QPushButton::clicked, this, &NewConfigurationDialog::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(kClientWidth, kClientHeight);
    Set_Lang();
}

void NewConfigurationDialog::Set_Lang() {
    namespace T = txt::newConfiguration;
    const StringTable &t = m_context.strings;
    setWindowTitle(t[T::kCaption]);
    setLabelText(L_SW_Desc, t[T::kSubtitle]);
    setLabelText(Label1, t[T::kNameLabel]);
    Btn_OK->setText(t[T::kOk]);
    Btn_Cancel->setText(t[T::kCancel]);
    E_New_Proj->setToolTip(t[T::kNameHint]);
    Btn_OK->setToolTip(t[T::kOkHint]);
    Btn_Cancel->setToolTip(t[T::kCancelHint]);
}

void NewConfigurationDialog::FormShow() {
    // The field is cleared here, so a name typed in an earlier use of the dialog is not offered
    // again.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void NewConfigurationDialog::Btn_OKClick() {
    // The name exactly as typed: blanks and letter case are part of it.
    const QString name = E_New_Proj->text();
    const CreateOutcome outcome = createConfiguration(m_context.projectsFolder, name);
    // Any outcome but Created keeps the dialog open with the name still in the field, so the user
    // can correct it.
    if (outcome != CreateOutcome::Created) {
        showError(createRefusal(outcome, name, m_context.strings));
        return;
    }
    // The configuration is opened only once its folder exists. The accept() that follows lets
    // MainWindow::Create_New_Project refresh its configuration labels.
    openConfiguration(m_context, name);
    accept();
}

} // namespace lf
