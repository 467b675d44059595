/*
 * Declares the new-configuration dialog. Its widgets are public fields filled in by the
 * constructor, and it holds a reference to the application context, which must outlive the dialog.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lf {

struct AppContext;

// Step 1, "New Configuration": creates the configuration folder and opens it.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(AppContext &context, QWidget *parent = nullptr);

    void Set_Lang();
    void Btn_OKClick();

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *E_New_Proj = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    AppContext &m_context;
};

} // namespace lf
