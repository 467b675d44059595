#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace lf {

struct AppContext;

// Step 1, "Open Configuration": lists the configuration folders and returns
// the chosen name in Name_Conf.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(AppContext &context, QWidget *parent = nullptr);

    void Set_Lang();
    void FormShow();
    void Load_Existing_Configuration();
    void ListBox1Click();
    // After OK: makes Name_Conf the open configuration (none when empty).
    void openChosenConfiguration();

    QStringList SL;
    QString Name_Conf;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppContext &m_context;
    QWidget *m_titlePanel = nullptr;
};

} // namespace lf
