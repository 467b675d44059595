#pragma once

#include "ui/ConfiguratorDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lf {

// Step 1, "New Configuration": creates the configuration folder and opens it.
class NewConfigurationDialog : public ConfiguratorDialog {
    Q_OBJECT
public:
    explicit NewConfigurationDialog(AppContext &context, QWidget *parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    void Btn_OKClick();

    QLabel *Label1 = nullptr;
    QLineEdit *E_New_Proj = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace lf
