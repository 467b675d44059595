#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lf {

struct AppContext;

// The About box: the logo, the software's codes and version, the folder the
// tool works in, and the web address. Its texts are fixed English and never
// change with the language.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(AppContext &context, QWidget *parent = nullptr);

    // Fills the texts; runs on every opening.
    void FormShow();
    // Opens the home page; a click on the address or on the logo runs it.
    void Label4Click();

    QLabel *Image1 = nullptr;     // the logo, drawn at its first showing
    QLabel *Label1 = nullptr;     // "Software <site> "
    QLabel *Label2 = nullptr;     // the software's description
    QLabel *Label3 = nullptr;     // "Software Code : "
    QLabel *L_SW_Code = nullptr;  // its value
    QLabel *Label5 = nullptr;     // "Version :"
    QLabel *L_Version = nullptr;  // its value
    QLabel *Label6 = nullptr;     // "Document Code :"
    QLabel *L_Doc_Code = nullptr; // its value
    QLabel *Label4 = nullptr;     // the web address
    QPushButton *Btn_OK = nullptr;

    // The folder the tool works in, below the logo.
    QLabel *L_Working_Folder = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutTexts();

    AppContext &m_context;
};

} // namespace lf
