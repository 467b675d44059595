#pragma once

#include "ui/ConfiguratorDialog.h"
#include "update/DevicePing.h"
#include "update/UpdaterFile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lf {

class AddressInput;

// "Update Device by Ethernet (UDP)": asks for the device's address and
// what to send, pings the device, writes Ethernet_Update.xml and starts the
// updater. The banks have been written by the main window before it opens.
// While the ping and the updater run, the window keeps painting, tells what
// is going on, and can be neither closed nor started a second time.
class UpdateWindow : public ConfiguratorDialog {
    Q_OBJECT
public:
    explicit UpdateWindow(AppContext &context, QWidget *parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    void Btn_UpdateClick();
    // Pings the address typed; sets ping_res.
    PingResult Send_Ping();

    // The address typed, the four texts joined with ".".
    QString typedAddress() const;
    UpdaterFileInputs updaterInputs() const;
    bool isBusy() const { return m_busy; }

    PingState ping_res = PingState::NoReply;

    QWidget *P_IP_Address = nullptr;
    QLabel *L_IP_Address = nullptr;
    QLineEdit *E_IP1 = nullptr;
    QLineEdit *E_IP2 = nullptr;
    QLineEdit *E_IP3 = nullptr;
    QLineEdit *E_IP4 = nullptr;
    QWidget *P_Options = nullptr;
    QLabel *L_Update_Option = nullptr;
    QComboBox *CB_Update_Options = nullptr;
    QCheckBox *CB_Update_Option_Read_Back = nullptr;
    // What the window is doing, and how the last update ended.
    QLabel *L_Status = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Update = nullptr;

public Q_SLOTS:
    void reject() override;

private:
    void setBusy(bool busy);
    void showStatus(const QString &text);
    // After the device answered: the files, the updater file, the updater,
    // and what became of them shown.
    void updateDevice();

    AddressInput *m_address = nullptr;
    bool m_busy = false;
};

} // namespace lf
