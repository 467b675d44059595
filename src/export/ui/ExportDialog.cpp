/*
 * Exports the open configuration as one network-server import file. The constructor builds the
 * form with empty texts and ends in Set_Lang, which fills every caption and the format list.
 * FormShow reads the configuration's DevEUI, sets m_hadDevEui and only then calls Set_Lang, whose
 * note text depends on that flag. showFormatRows enables the ChirpStack rows only for that format.
 * exportClicked runs the steps in a fixed order: check options, save a typed DevEUI, export, ask
 * for the file, write it; it returns early, keeping the window open, at the first failure.
 */
#include "export/ui/ExportDialog.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "params/DevEuiFile.h"
#include "params/ui/HexKeyEdit.h"
#include "session/AppContext.h"
#include "ui/DialogRunner.h"
#include "ui/DropDownList.h"
#include "ui/Look.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lf {

namespace {

// The window's width in pixels; once setFixedWidth pins it, Set_Lang's adjustSize can only change
// the height to fit translated texts.
constexpr int kClientWidth = 520;

// The formats as the list shows them, in the order of ExportFormat.
const ToolMessage kFormatNames[] = {ToolMessage::ExportFormatTtsCsv,
                                    ToolMessage::ExportFormatTtsJson,
                                    ToolMessage::ExportFormatChirpStack};

// The edit is parented to the form's body, so Qt deletes it with the window; the object name is
// how the edit is found later.
QLineEdit *makeLine(QWidget *parent, const char *name) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(formFont());
    return edit;
}

} // namespace

// The format list is created empty here; Set_Lang at the end of the constructor fills it and every
// caption.
ExportDialog::ExportDialog(AppContext &context, QWidget *parent)
    : ConfiguratorDialog(context, "ExportDialog", true, parent) {
    QWidget *b = body();
    auto *form = new QFormLayout(b);
    form->setContentsMargins(14, 10, 14, 6);
    form->setVerticalSpacing(8);
    m_formatLabel = makeLabel(b, "FormatLabel", 0, 0, false, Qt::black);
    m_format = makeDropDownList(b, "FormatList", {});
    m_applicationIdLabel = makeLabel(b, "ApplicationIdLabel", 0, 0, false, Qt::black);
    m_applicationId = makeLine(b, "ApplicationIdEdit");
    m_deviceProfileLabel = makeLabel(b, "DeviceProfileIdLabel", 0, 0, false, Qt::black);
    m_deviceProfile = makeLine(b, "DeviceProfileIdEdit");
    m_devEuiLabel = makeLabel(b, "ExportDevEuiLabel", 0, 0, false, Qt::black);
    m_devEui = new HexKeyEdit(b, "ExportDevEuiEdit", kDevEuiDigits, false);
    m_devEui->setFont(formFont());
    m_devEuiNote = makeLabel(b, "DevEuiNote", 0, 0, false, Qt::black);
    m_devEuiNote->setWordWrap(true);
    form->addRow(m_formatLabel, m_format);
    form->addRow(m_applicationIdLabel, m_applicationId);
    form->addRow(m_deviceProfileLabel, m_deviceProfile);
    form->addRow(m_devEuiLabel, m_devEui);
    form->addRow(QString(), m_devEuiNote);

    m_export = buttons()->addButton("ExportButton");
    m_cancel = buttons()->addButton("CancelButton");
    m_export->setDefault(true);
    connect(m_export, &QPushButton::clicked, this, &ExportDialog::exportClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A format change re-runs showFormatRows, so the ChirpStack rows follow the list without
    // waiting for Export.
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] { showFormatRows(); });
    // notHex picks the message; for too long a paste, digits is what was pasted and room is what
    // the field still takes.
    connect(m_devEui, &HexKeyEdit::pasteRefused, this, [this](bool notHex, int digits, int room) {
        const QString name = toolMessage(ToolMessage::DevEuiCaption);
        showError(notHex ? toolMessage(ToolMessage::PasteNotHex, {name})
                         : toolMessage(ToolMessage::PasteTooLong,
                                       {name, argument(digits), argument(room)}));
    });
    setFixedWidth(kClientWidth);
    Set_Lang();
}

void ExportDialog::Set_Lang() {
    setWindowTitle(toolMessage(ToolMessage::ExportWindowTitle));
    setLabelText(L_SW_Desc, toolMessage(ToolMessage::ExportWindowTitle));
    // clear() resets the index to -1, so the selection is saved first and restored after
    // refilling. qMax turns the -1 of the still empty list in the first call into 0.
    const int format = qMax(0, m_format->currentIndex());
    m_format->clear();
    for (const ToolMessage name : kFormatNames)
        m_format->addItem(toolMessage(name));
    m_format->setCurrentIndex(format);
    setLabelText(m_formatLabel, toolMessage(ToolMessage::ExportFormatCaption));
    setLabelText(m_applicationIdLabel, toolMessage(ToolMessage::ExportApplicationIdCaption));
    setLabelText(m_deviceProfileLabel, toolMessage(ToolMessage::ExportDeviceProfileCaption));
    m_applicationId->setToolTip(toolMessage(ToolMessage::ExportIdHint));
    m_deviceProfile->setToolTip(toolMessage(ToolMessage::ExportIdHint));
    setLabelText(m_devEuiLabel, toolMessage(ToolMessage::DevEuiCaption));
    m_devEui->setToolTip(toolMessage(ToolMessage::DevEuiHint));
    // Must run after m_hadDevEui is set: FormShow and exportClicked both call Set_Lang afterwards
    // for this.
    m_devEuiNote->setText(
        toolMessage(m_hadDevEui ? ToolMessage::ExportDevEuiKept : ToolMessage::ExportDevEuiAsked));
    m_export->setText(toolMessage(ToolMessage::ExportButtonCaption));
    m_cancel->setText(toolMessage(ToolMessage::ExportCancelCaption));
    adjustSize();
}

// The configuration's DevEUI is changed in the parameter window; here it is
// only asked for when there is none. A kept one is shown as text on the
// window's ground, so that it does not look like a field to type in (and can
// still be selected and copied).
void ExportDialog::showDevEuiKept(bool kept) {
    // Read-only, not disabled, so the kept DevEUI can still be selected and copied.
    m_devEui->setReadOnly(kept);
    m_devEui->setFrame(!kept);
    // Starts from the dialog's own palette every time, so a call with false restores the normal
    // field ground after an earlier true.
    QPalette colours = palette();
    if (kept)
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    m_devEui->setPalette(colours);
}

void ExportDialog::FormShow() {
    // Three outcomes: an error (file unusable), an empty optional (no DevEUI yet) or a value. Only
    // the last counts as had; the other two leave an empty, editable field to type into.
    const Result<std::optional<QString>> devEui = readDevEui(m_context.activeConfigurationFolder);
    m_hadDevEui = devEui && devEui.value();
    m_devEui->setText(m_hadDevEui ? *devEui.value() : QString());
    showDevEuiKept(m_hadDevEui);
    showFormatRows();
    Set_Lang();
    // The warning comes after the window is set up, with the field left editable so a DevEUI can
    // still be typed.
    if (!devEui)
        showWarning(toolMessage(ToolMessage::DevEuiUnusable, {devEui.error()}));
}

void ExportDialog::showFormatRows() {
    // Compared by index, which holds because kFormatNames lists the formats in ExportFormat's
    // order.
    const bool chirpStack = m_format->currentIndex() == int(ExportFormat::ChirpStackJson);
    // The rows are disabled, not hidden; shownOptions ignores their text for the other formats
    // anyway.
    for (QWidget *row :
         {static_cast<QWidget *>(m_applicationIdLabel), static_cast<QWidget *>(m_applicationId),
          static_cast<QWidget *>(m_deviceProfileLabel), static_cast<QWidget *>(m_deviceProfile)})
        row->setEnabled(chirpStack);
}

ExportOptions ExportDialog::shownOptions() const {
    ExportOptions options;
    // qBound maps the -1 of an empty list to the first format (TtsCsv) and caps the index at 2,
    // the last of the three formats.
    options.format = ExportFormat(qBound(0, m_format->currentIndex(), 2));
    if (options.format == ExportFormat::ChirpStackJson) {
        options.applicationId = m_applicationId->text().trimmed();
        options.deviceProfileId = m_deviceProfile->text().trimmed();
    }
    return options;
}

QString ExportDialog::suggestedFileName() const {
    const QString name = QFileInfo(m_context.activeConfigurationFolder).fileName();
    // For a configuration folder ending in Sensor1 and the CSV format, this gives
    // projectsFolder/Sensor1-<format name>.csv; both JSON formats get .json.
    const QString suffix = shownOptions().format == ExportFormat::TtsCsv ? QStringLiteral(".csv")
                                                                         : QStringLiteral(".json");
    return QDir(m_context.projectsFolder)
        .filePath(name + u'-' + exportFormatName(shownOptions().format) + suffix);
}

QString ExportDialog::askForFile() {
    QFileDialog chooser(this, toolMessage(ToolMessage::ExportFileTitle));
    chooser.setObjectName(QStringLiteral("ExportFileDialog"));
    // The same dialog on every system and offscreen, run like every window.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.selectFile(suggestedFileName());
    // Run through the context's dialog runner; anything but Accepted yields an empty path, which
    // exportClicked takes as a cancel.
    if (m_context.services.dialogs->run(chooser) != QDialog::Accepted)
        return QString();
    const QStringList chosen = chooser.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void ExportDialog::exportClicked() {
    const ExportOptions options = shownOptions();
    const ExportOptionNames captions{toolMessage(ToolMessage::ExportApplicationIdCaption),
                                     toolMessage(ToolMessage::ExportDeviceProfileCaption)};
    // Options are checked before the DevEUI, so a bad ChirpStack ID is reported without touching
    // the configuration.
    if (const Status usable = checkExportOptions(options, captions); !usable) {
        showError(usable.error());
        return;
    }
    // Only when the configuration had no DevEUI; a kept one is already saved and is not re-checked
    // here.
    if (!m_hadDevEui) {
        const Result<QString> devEui = checkedDevEui(m_devEui->text());
        if (!devEui) {
            m_devEui->setFocus(Qt::OtherFocusReason);
            showError(devEui.error());
            return;
        }
        // Kept with the configuration, as the parameter window keeps it.
        if (const Status saved = saveDevEui(m_context.activeConfigurationFolder, devEui.value());
            !saved) {
            showError(saved.error());
            return;
        }
        m_hadDevEui = true;
        showDevEuiKept(true);
        // Switches the note to its kept text now that m_hadDevEui is true.
        Set_Lang();
    }
    const ExportSource source{QFileInfo(m_context.activeConfigurationFolder).fileName(),
                              m_context.activeConfigurationFolder};
    const ExportOutcome outcome = exportDevices({source}, options, m_context.strings);
    // Each refused device gives one line, with its name and reason.
    if (!outcome.ok()) {
        QStringList reasons;
        for (const ExportRefusal &refusal : outcome.refusals)
            reasons << toolMessage(ToolMessage::ExportRefused, {refusal.name, refusal.reason});
        showError(reasons.join(u'\n'));
        return;
    }
    // The file is asked for only after a successful export, so a refused export never opens the
    // save dialog.
    const QString path = askForFile();
    if (path.isEmpty())
        return;
    if (const Status written = saveImportFile(path, outcome.content); !written) {
        showError(written.error());
        return;
    }
    m_context.services.messages->information(toolMessage(
        ToolMessage::ExportWritten, {displayPath(path), argument(outcome.devices.size())}));
    // The window closes only after the file is written and reported.
    accept();
}

} // namespace lf
