#pragma once

#include "ui/ConfiguratorDialog.h"

#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace lf {

class VersionCheck;

// "Software Options": the language, the internet connection and update check,
// and the two behaviours of the rule tables. Everything takes effect on OK,
// except the language's texts, which switch at once when a language is
// chosen (Cancel then keeps the old language for the next start).
class OptionsDialog : public ConfiguratorDialog {
    Q_OBJECT
public:
    static constexpr int kSlotsPerPage = 6;

    explicit OptionsDialog(AppContext &context, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    void Set_Lang() override;
    void FormShow() override;
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_NextClick(QObject *sender);
    // Slot k (1 to 6) of the page on display.
    void LangClick(int k);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();

    // The language files found, and "English.lng" for the built-in language.
    QStringList SL_Languages;
    int Show_Page = 1;
    QString Language_In_Use;

    QTabWidget *PC_Options = nullptr;
    QWidget *TS_Language = nullptr;
    QWidget *TS_Con_Options = nullptr;
    QWidget *TS_Soft_Settings = nullptr;
    QLabel *L_Sel_Lang = nullptr;
    std::array<QLabel *, kSlotsPerPage> I_L{};
    std::array<QLabel *, kSlotsPerPage> L_L{};
    QLabel *L_Page_Lang = nullptr;
    // Says where language files go when there is none.
    QLabel *L_No_Lang = nullptr;
    QPushButton *Btn_Prev = nullptr;
    QPushButton *Btn_Next = nullptr;
    QCheckBox *CB_En_Con = nullptr;
    QCheckBox *CB_Update = nullptr;
    QPushButton *Btn_Check_Update = nullptr;
    QLabel *LL_Check_Update = nullptr;
    QCheckBox *CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox *CB_DoubleClick_Auto_Size = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

Q_SIGNALS:
    // The string table holds another language now; the main window answers
    // by re-applying the texts of every window, this one included.
    void languageLoaded();

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int pageCount() const;
    QString languageName(int listIndex) const;
    void showSelectedLanguage();
    void showCheckResult(bool newer);

    std::unique_ptr<VersionCheck> m_check;
    // No language file is installed: L_No_Lang says where they go.
    bool m_noLanguageFile = false;
};

} // namespace lf
