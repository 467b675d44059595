#pragma once

#include "ui/ConfiguratorDialog.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace lf {

// Step 1, "Open Configuration": lists the configuration folders and returns
// the chosen name in Name_Conf.
class OpenConfigurationDialog : public ConfiguratorDialog {
    Q_OBJECT
public:
    explicit OpenConfigurationDialog(AppContext &context, QWidget *parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    void Load_Existing_Configuration();
    // The index of snc in SL, ignoring ASCII letter case; -1 when absent.
    int Search_Open_Conf(const QString &snc) const;
    void ListBox1Click();
    // After OK: makes Name_Conf the open configuration (none when empty).
    void openChosenConfiguration();

    QStringList SL;
    QString Name_Conf;

    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace lf
