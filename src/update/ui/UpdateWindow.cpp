/*
 * Builds the device-update dialog from two fixed-height panels and a button strip: the address
 * panel holds four octet fields, and the options panel holds the operation list, the read-back box
 * and a status line. FormShow refreshes the texts and restores the last address, operation and
 * read-back choice kept in the context. A click on Update first checks the typed address, then
 * pings it. Only when the device answers are the choices stored and updateDevice run, which hands
 * updaterInputs to updateAnsweredDevice and reports what became of the preparation, the updater
 * run and the log. setBusy brackets the ping and the update, so a second click and every way of
 * closing the window are refused meanwhile.
 */
#include "update/ui/UpdateWindow.h"

#include "common/BuildInfo.h"
#include "common/IpAddress.h"
#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/TextIds.h"
#include "platform/Clock.h"
#include "platform/ProgramStarter.h"
#include "session/AppContext.h"
#include "ui/AddressInput.h"
#include "ui/DropDownList.h"
#include "ui/Look.h"
#include "update/DeviceUpdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lf {

namespace {
namespace T = txt::updateWindow;

constexpr int kClientWidth = 449;
constexpr int kAddressPanelHeight = 60;
constexpr int kOptionsPanelHeight = 84;
constexpr int kUpdateButtonWidth = 170;
} // namespace

UpdateWindow::UpdateWindow(AppContext &context, QWidget *parent)
    : ConfiguratorDialog(context, "FBoot", true, parent) {
    P_IP_Address = new QWidget(body());
    P_IP_Address->setObjectName(QStringLiteral("P_IP_Address"));
    P_IP_Address->setFixedHeight(kAddressPanelHeight);
    L_IP_Address = makeLabel(P_IP_Address, "L_IP_Address", 16, 8);
    m_address = new AddressInput(P_IP_Address, {"E_IP1", "E_IP2", "E_IP3", "E_IP4"});
    m_address->move(16, 28);
    // The four edits made by the address input are kept as E_IP1 to E_IP4, so that the tab order
    // and FormShow's focus can name them.
    std::tie(E_IP1, E_IP2, E_IP3, E_IP4) = std::tuple_cat(m_address->octets());
    // The fields read 0.0.0.0 until an address is known.
    m_address->setTexts(
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});

    P_Options = new QWidget(body());
    P_Options->setObjectName(QStringLiteral("P_Options"));
    P_Options->setFixedHeight(kOptionsPanelHeight);
    L_Update_Option = makeLabel(P_Options, "L_Update_Option", 16, 8);
    CB_Update_Options = makeDropDownList(P_Options, "CB_Update_Options");
    CB_Update_Options->setGeometry(16, 28, 238, 22);
    CB_Update_Option_Read_Back = makeCheckBox(P_Options, "CB_Update_Option_Read_Back", 270, 30);
    // Checked by default, as UpdaterFileInputs also defaults readBack to true.
    CB_Update_Option_Read_Back->setChecked(true);
    L_Status = makeLabel(P_Options, "L_Status", 16, 60, false, Qt::black);

    auto *panels = new QVBoxLayout(body());
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    panels->addWidget(P_IP_Address);
    panels->addWidget(P_Options);

    buttons()->keepTo(Qt::AlignRight, 16);
    Btn_Cancel = buttons()->addButton("Btn_Cancel");
    Btn_Update = buttons()->addButton("Btn_Update", kUpdateButtonWidth);
    connect(Btn_Cancel, &QPushButton::clicked, this, &UpdateWindow::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &UpdateWindow::Btn_UpdateClick);

    // Width 449, and a height that sums the title panel, 60 + 84 for the two panels, and the
    // button strip.
    setFixedSize(kClientWidth, TitlePanel::kHeight + kAddressPanelHeight + kOptionsPanelHeight +
                                   ButtonStrip::kHeight);
    // Title, address, options, buttons.
    setTabOrder(E_IP4, CB_Update_Options);
    // The chain starts at the last octet; the octets' own order is left to the address input.
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);
    Set_Lang();
}

void UpdateWindow::Set_Lang() {
    const StringTable &t = m_context.strings;
    setWindowTitle(t[T::kCaption]);
    setLabelText(L_SW_Desc, t[T::kSubtitle]);
    setLabelText(L_IP_Address, t[T::kIpAddress]);
    setLabelText(L_Update_Option, t[T::kUpdateOption]);
    {
        // Without the blocker, clearing and refilling would emit index changes as if the user had
        // chosen; index 0 is only a start, since FormShow restores the last choice after calling
        // Set_Lang.
        const QSignalBlocker blocker(CB_Update_Options);
        CB_Update_Options->clear();
        // The three items follow UpdateOption's order, so an item's index is its enum value.
        for (int i = 0; i < 3; ++i)
            CB_Update_Options->addItem(t[T::kFirstOption + i]);
        CB_Update_Options->setCurrentIndex(0);
    }
    CB_Update_Option_Read_Back->setText(t[T::kReadBack]);
    CB_Update_Option_Read_Back->adjustSize();
    Btn_Cancel->setText(t[T::kCancel]);
    Btn_Update->setText(t[T::kUpdate]);
    // The four octet hints are consecutive text ids starting at kFirstOctetHint.
    m_address->setOctetHints({t[T::kFirstOctetHint], t[T::kFirstOctetHint + 1],
                              t[T::kFirstOctetHint + 2], t[T::kFirstOctetHint + 3]});
    CB_Update_Options->setToolTip(t[T::kOptionsHint]);
    CB_Update_Option_Read_Back->setToolTip(t[T::kReadBackHint]);
    Btn_Cancel->setToolTip(t[T::kCancelHint]);
    Btn_Update->setToolTip(t[T::kUpdateHint]);
}

void UpdateWindow::FormShow() {
    // Set_Lang resets the option list to 0, so the stored option must be applied after it, never
    // before.
    Set_Lang();
    setLabelText(L_SW_Code, kSoftwareCode);
    showStatus(QString());
    std::array<QString, 4> parts;
    const QString &last = m_context.settings.lastDeviceIp;
    if (!last.isEmpty() && Split_IP_Address(last, parts[0], parts[1], parts[2], parts[3]))
        m_address->setTexts(parts);
    CB_Update_Options->setCurrentIndex(m_context.lastUpdateOption);
    CB_Update_Option_Read_Back->setChecked(m_context.lastReadBack);
    if (E_IP1->isEnabled())
        E_IP1->setFocus();
}

QString UpdateWindow::typedAddress() const {
    const std::array<QString, 4> parts = m_address->texts();
    return QStringList(parts.begin(), parts.end()).join(u'.');
}

UpdaterFileInputs UpdateWindow::updaterInputs() const {
    UpdaterFileInputs inputs;
    inputs.address = typedAddress();
    // Clamped to 0..2: an index of -1, from a list with no current item, becomes
    // FirmwareAndConfiguration.
    inputs.option = UpdateOption(qBound(0, CB_Update_Options->currentIndex(), 2));
    inputs.readBack = CB_Update_Option_Read_Back->isChecked();
    inputs.masterFolder = firmwareFolder(m_context.masterFolders());
    inputs.configurationFolder = m_context.activeConfigurationFolder;
    return inputs;
}

PingResult UpdateWindow::Send_Ping() {
    // pingDevice receives ping_res as well and leaves there the state that pingFailureText later
    // reads.
    return pingDevice(*m_context.services.pinger, *m_context.services.clock, typedAddress(),
                      ping_res);
}

void UpdateWindow::Btn_UpdateClick() {
    // A click that arrives while a ping or an update is under way does nothing.
    if (m_busy)
        return;
    // A typo is told at once: no ping, and no wait for a name server.
    if (const std::optional<QString> refused = addressRefusal(typedAddress(), m_context.strings)) {
        // Reset so that a state from an earlier ping does not linger after a refused address.
        ping_res = PingState::NoReply;
        showStatus(QString());
        showError(*refused);
        return;
    }
    setBusy(true);
    showStatus(toolMessage(ToolMessage::Pinging, {typedAddress()}));
    const PingResult ping = Send_Ping();
    if (ping.answered) {
        // The choices are stored only after an answer, so an unreachable address never replaces
        // the last one that worked.
        m_context.settings.lastDeviceIp = typedAddress();
        m_context.lastUpdateOption = CB_Update_Options->currentIndex();
        m_context.lastReadBack = CB_Update_Option_Read_Back->isChecked();
        updateDevice();
    } else {
        showStatus(QString());
        const QString text = pingFailureText(ping, ping_res, m_context.strings);
        // A time-out is shown as a warning; any other failure to answer is shown as an error.
        if (ping_res == PingState::TimedOut)
            showWarning(text);
        else
            showError(text);
    }
    // Reached on both ping outcomes; the refusal path returns before setBusy(true) and so needs no
    // reset.
    setBusy(false);
}

void UpdateWindow::updateDevice() {
    const UpdateAttempt attempt = updateAnsweredDevice(
        updaterInputs(), m_context.applicationFolder, *m_context.services.programs,
        *m_context.services.clock, [this](int seconds) {
            // Called with the seconds spent so far, so the status line counts while the updater
            // runs.
            showStatus(toolMessage(ToolMessage::UpdaterRunning, {argument(seconds)}));
        });
    // The files or the updater file could not be prepared: the updater never ran, so only the
    // error is shown.
    if (!attempt.prepared) {
        showStatus(QString());
        showError(attempt.prepared.error());
        return;
    }
    const QString outcome = updaterOutcomeText(attempt.run);
    showStatus(outcome);
    // NotStarted carries its own error text; any other failed outcome is shown as a warning
    // instead.
    if (attempt.run.outcome == UpdaterRun::Outcome::NotStarted) {
        showError(attempt.run.error);
    } else if (!attempt.run.succeeded()) {
        // Another exit code, a crash or no end in time: the device may hold
        // half an update, which a status line alone would not make plain.
        QString text = outcome;
        // When the log was written, the warning also names the log's path in the active
        // configuration's folder.
        if (attempt.logged) {
            text += u'\n' +
                    toolMessage(ToolMessage::UpdateRecordedIn,
                                {displayPath(updateLogPath(m_context.activeConfigurationFolder))});
        }
        showWarning(text);
    }
    // A missing log is reported separately, after any failure message, whatever the run's outcome.
    if (!attempt.logged) {
        // After a success the status line alone would pass for a plain one.
        showWarning(attempt.run.succeeded()
                        ? updatedNotRecordedText(attempt.run, attempt.logged)
                        : toolMessage(ToolMessage::UpdateLogUnwritable, {attempt.logged.error()}));
    }
}

void UpdateWindow::setBusy(bool busy) {
    m_busy = busy;
    Btn_Update->setEnabled(!busy);
    Btn_Cancel->setEnabled(!busy);
    // Disabling the button moved the focus away; it comes back for a keyboard user.
    if (!busy)
        Btn_Update->setFocus();
}

void UpdateWindow::showStatus(const QString &text) {
    setLabelText(L_Status, text);
}

void UpdateWindow::reject() {
    // The updater reads the files that this window wrote: no leaving while it
    // runs, by Cancel, Esc or the close box (whose closing goes through here).
    if (!m_busy)
        ConfiguratorDialog::reject();
}

} // namespace lf
