#pragma once

#include "export/DeviceExport.h"
#include "ui/ConfiguratorDialog.h"

#include <QString>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lf {

class HexKeyEdit;

// "Export for network server...": the open configuration as one import file
// for a network server, so that the device is registered without typing its
// keys. Asks for the format, what the format needs (ChirpStack's application
// and device profile), the DevEUI when the configuration has none (saved in
// DevEUI.txt) and, on Export, the file; the export's refusals or its result
// are told as a message.
class ExportDialog : public ConfiguratorDialog {
    Q_OBJECT
public:
    explicit ExportDialog(AppContext &context, QWidget *parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;

    // The options as the controls give them.
    ExportOptions shownOptions() const;
    // Checks, saves a DevEUI typed here, asks for the file, exports; stays
    // open on every refusal.
    void exportClicked();

    // Of the tool's own, found by these objectNames.
    QComboBox *m_format = nullptr;        // FormatList
    QLineEdit *m_applicationId = nullptr; // ApplicationIdEdit
    QLineEdit *m_deviceProfile = nullptr; // DeviceProfileIdEdit
    HexKeyEdit *m_devEui = nullptr;       // ExportDevEuiEdit
    QPushButton *m_export = nullptr;      // ExportButton
    QPushButton *m_cancel = nullptr;      // CancelButton

private:
    void showFormatRows();
    void showDevEuiKept(bool kept);
    // The file chosen in a save dialog, run through the context's dialog
    // runner; empty when the user cancels.
    QString askForFile();
    QString suggestedFileName() const;

    QLabel *m_formatLabel = nullptr;
    QLabel *m_applicationIdLabel = nullptr;
    QLabel *m_deviceProfileLabel = nullptr;
    QLabel *m_devEuiLabel = nullptr;
    QLabel *m_devEuiNote = nullptr;
    // Whether the configuration had its DevEUI when the window opened.
    bool m_hadDevEui = false;
};

} // namespace lf
