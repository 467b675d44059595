/*
 * Builds and runs the parameter dialog: four collapsible panels of fields in a CategoryPanelGroup,
 * filled from the parameter file when shown and written back on OK. FormShow loads the file, or
 * defaults when it cannot, together with the DevEUI, and keeps both as m_opened and m_devEuiOpened
 * so hasUnsavedEdits can compare the shown values with them. The band, data-rate and activation
 * handlers do nothing while m_loading is set. OK passes three gates in turn: the parameter checks,
 * the DevEUI length and the key-length question. Only then does it save the parameter file and,
 * when it changed, the DevEUI file.
 */
#include "params/ui/ParameterWindow.h"

#include "common/Paths.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "lang/TextIds.h"
#include "params/DevEuiFile.h"
#include "params/HexKeys.h"
#include "params/ParameterFile.h"
#include "params/ParameterFileNames.h"
#include "params/ParameterValidation.h"
#include "params/RegionalRules.h"
#include "session/AppContext.h"
#include "ui/AddressInput.h"
#include "ui/CategoryPanelGroup.h"
#include "ui/DropDownList.h"
#include "ui/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lf {

namespace {

// The client width is fixed at this value; the height is only the starting size.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 700;

// A maxLength of 0 keeps QLineEdit's own limit.
QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength = 0) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(formFont());
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// isKey decides whether the field's context menu offers a random key.
HexKeyEdit *makeHexEdit(QWidget *parent, const char *name, int length, bool isKey) {
    auto *edit = new HexKeyEdit(parent, name, length, isKey);
    edit->setFont(formFont());
    return edit;
}

QLabel *makeFieldLabel(QWidget *parent, const char *name) {
    return makeLabel(parent, name, 0, 0, false, Qt::black);
}

} // namespace

ParameterWindow::ParameterWindow(AppContext &context, QWidget *parent)
    : ConfiguratorDialog(context, "FParGen", false, parent) {
    // The constructor builds the whole window at once; no file is read until FormShow.
    FormCreate();
}

void ParameterWindow::FormCreate() {
    // Controls must exist before connectControls wires them and installs the event filter on them.
    createControls();
    connectControls();

    // The width is held; the height is the user's, and the panel group takes it.
    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(CPG);
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    Order_TAB_Panels();
    // The window starts on the defaults; FormShow later replaces them with the file's values.
    showParameters(defaultParameters());
    Set_Lang();
}

void ParameterWindow::createControls() {
    CPG = new CategoryPanelGroup(body());
    CPG->setObjectName(QStringLiteral("CPG"));
    // The group itself is no Tab stop: an invisible one would sit between
    // Cancel and the first field.
    CPG->setFocusPolicy(Qt::NoFocus);
    CP_Ethernet_Connection = CPG->addPanel(QStringLiteral("CP_Ethernet_Connection"));
    CP_LoRa = CPG->addPanel(QStringLiteral("CP_LoRa"));
    CP_Serial = CPG->addPanel(QStringLiteral("CP_Serial"));
    CP_Ethernet = CPG->addPanel(QStringLiteral("CP_Ethernet"));

    // The Ethernet connection panel
    QWidget *p1 = CP_Ethernet_Connection->body();
    L_EthConn_Device_Name = makeFieldLabel(p1, "L_EthConn_Device_Name");
    E_EthConn_Device_Name = makeEdit(p1, "E_EthConn_Device_Name", 31);
    CB_EthConn_En_DHCP_Cable = makeCheckBox(p1, "CB_EthConn_En_DHCP_Cable");
    CB_EthConn_En_DHCP_WiFi = makeCheckBox(p1, "CB_EthConn_En_DHCP_WiFi");
    CB_EthConn_Enable_DNS = makeCheckBox(p1, "CB_EthConn_Enable_DNS");
    L_EthConn_Primary_DNS = makeFieldLabel(p1, "L_EthConn_Primary_DNS");
    m_primaryDns = new AddressInput(p1, {"E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2",
                                         "E_EthConn_Pri_DNS_IP3", "E_EthConn_Pri_DNS_IP4"});
    L_EthConn_Secondary_DNS = makeFieldLabel(p1, "L_EthConn_Secondary_DNS");
    m_secondaryDns = new AddressInput(p1, {"E_EthConn_Sec_DNS_IP1", "E_EthConn_Sec_DNS_IP2",
                                           "E_EthConn_Sec_DNS_IP3", "E_EthConn_Sec_DNS_IP4"});
    // The four octet fields of each address are also kept in the named members, unpacked from
    // octets().
    std::tie(E_EthConn_Pri_DNS_IP1, E_EthConn_Pri_DNS_IP2, E_EthConn_Pri_DNS_IP3,
             E_EthConn_Pri_DNS_IP4) = std::tuple_cat(m_primaryDns->octets());
    std::tie(E_EthConn_Sec_DNS_IP1, E_EthConn_Sec_DNS_IP2, E_EthConn_Sec_DNS_IP3,
             E_EthConn_Sec_DNS_IP4) = std::tuple_cat(m_secondaryDns->octets());

    // The LoRaWAN panel
    QWidget *p2 = CP_LoRa->body();
    L_LoRa_RF_Band = makeFieldLabel(p2, "L_LoRa_RF_Band");
    // The band list is rfBandTexts, so the combo's current index equals the band index used by the
    // regional tables.
    CB_LoRa_RF_Band = makeDropDownList(p2, "CB_LoRa_RF_Band", rfBandTexts());
    L_LoRa_FrequencySubBand = makeFieldLabel(p2, "L_LoRa_FrequencySubBand");
    CB_LoRa_FrequencySubBand =
        makeDropDownList(p2, "CB_LoRa_FrequencySubBand", items::frequencySubBands());
    L_LoRa_Network_Type = makeFieldLabel(p2, "L_LoRa_Network_Type");
    CB_LoRa_Network_Type = makeDropDownList(p2, "CB_LoRa_Network_Type", items::networkTypes());
    CB_LoRa_Adaptive_DataRate = makeCheckBox(p2, "CB_LoRa_Adaptive_DataRate");
    L_LoRa_DataRate = makeFieldLabel(p2, "L_LoRa_DataRate");
    // Starts empty; Change_LoRa_DataRate fills it from the selected band.
    CB_LoRa_DataRate = makeDropDownList(p2, "CB_LoRa_DataRate", {});
    L_LoRa_Transmission_Type = makeFieldLabel(p2, "L_LoRa_Transmission_Type");
    CB_LoRa_Transmission_Type =
        makeDropDownList(p2, "CB_LoRa_Transmission_Type", items::transmissionTypes());
    L_LoRa_Payload_Size = makeFieldLabel(p2, "L_LoRa_Payload_Size");
    E_LoRa_Payload_Size = makeEdit(p2, "E_LoRa_Payload_Size");
    // Read-only: Set_Max_Payload_Size writes it from the band and data rate.
    E_LoRa_Payload_Size->setReadOnly(true);
    L_LoRa_JoinEUI = makeFieldLabel(p2, "L_LoRa_JoinEUI");
    E_LoRa_JoinEUI = makeHexEdit(p2, "E_LoRa_JoinEUI", 16, false);
    m_devEuiLabel = makeFieldLabel(p2, "DevEuiLabel");
    // The DevEUI field takes kDevEuiDigits digits and, like the identifiers, offers no random key.
    m_devEuiEdit = makeHexEdit(p2, "DevEuiEdit", kDevEuiDigits, false);
    L_LoRa_Activation_Method = makeFieldLabel(p2, "L_LoRa_Activation_Method");
    CB_LoRa_Activation_Method =
        makeDropDownList(p2, "CB_LoRa_Activation_Method", items::activationMethods());
    L_LoRa_Device_Address = makeFieldLabel(p2, "L_LoRa_Device_Address");
    E_LoRa_Device_Address = makeHexEdit(p2, "E_LoRa_Device_Address", 8, false);
    L_LoRa_Network_Session_Key = makeFieldLabel(p2, "L_LoRa_Network_Session_Key");
    // The session and application keys are 32 digits long and offer a random key.
    E_LoRa_Network_Session_Key = makeHexEdit(p2, "E_LoRa_Network_Session_Key", 32, true);
    L_LoRa_Application_Session_Key = makeFieldLabel(p2, "L_LoRa_Application_Session_Key");
    E_LoRa_Application_Session_Key = makeHexEdit(p2, "E_LoRa_Application_Session_Key", 32, true);
    L_LoRa_Application_Key = makeFieldLabel(p2, "L_LoRa_Application_Key");
    E_LoRa_Application_Key = makeHexEdit(p2, "E_LoRa_Application_Key", 32, true);
    L_LoRa_FPort = makeFieldLabel(p2, "L_LoRa_FPort");
    CB_LoRa_FPort = makeDropDownList(p2, "CB_LoRa_FPort", items::fPorts());
    L_LoRa_LNCHECK = makeFieldLabel(p2, "L_LoRa_LNCHECK");
    E_LoRa_LNCHECK = makeEdit(p2, "E_LoRa_LNCHECK", 32);

    // The serial panel
    QWidget *p3 = CP_Serial->body();
    L_Serial_Serial = makeFieldLabel(p3, "L_Serial_Serial");
    CB_Serial_Serial = makeDropDownList(p3, "CB_Serial_Serial", items::serialInterfaces());
    L_Serial_Baudrate = makeFieldLabel(p3, "L_Serial_Baudrate");
    CB_Serial_Baudrate = makeDropDownList(p3, "CB_Serial_Baudrate", items::baudRates());
    L_Serial_Parity = makeFieldLabel(p3, "L_Serial_Parity");
    Cb_Serial_Parity = makeDropDownList(p3, "Cb_Serial_Parity", items::parities());
    L_Serial_StopBits = makeFieldLabel(p3, "L_Serial_StopBits");
    CB_Serial_StopBits = makeDropDownList(p3, "CB_Serial_StopBits", items::stopBits());

    // The Ethernet panel
    QWidget *p4 = CP_Ethernet->body();
    L_Ethernet_IP = makeFieldLabel(p4, "L_Ethernet_IP");
    m_ip = new AddressInput(
        p4, {"E_Ethernet_IP1", "E_Ethernet_IP2", "E_Ethernet_IP3", "E_Ethernet_IP4"});
    L_Ethernet_SM = makeFieldLabel(p4, "L_Ethernet_SM");
    m_mask = new AddressInput(
        p4, {"E_Ethernet_SM1", "E_Ethernet_SM2", "E_Ethernet_SM3", "E_Ethernet_SM4"});
    CB_Ethernet_En_GAT = makeCheckBox(p4, "CB_Ethernet_En_GAT");
    m_gateway = new AddressInput(
        p4, {"E_Ethernet_GAT1", "E_Ethernet_GAT2", "E_Ethernet_GAT3", "E_Ethernet_GAT4"});
    std::tie(E_Ethernet_IP1, E_Ethernet_IP2, E_Ethernet_IP3, E_Ethernet_IP4) =
        std::tuple_cat(m_ip->octets());
    std::tie(E_Ethernet_SM1, E_Ethernet_SM2, E_Ethernet_SM3, E_Ethernet_SM4) =
        std::tuple_cat(m_mask->octets());
    std::tie(E_Ethernet_GAT1, E_Ethernet_GAT2, E_Ethernet_GAT3, E_Ethernet_GAT4) =
        std::tuple_cat(m_gateway->octets());
    L_Ethernet_TCP_Port = makeFieldLabel(p4, "L_Ethernet_TCP_Port");
    E_Ethernet_TCP_Port = makeEdit(p4, "E_Ethernet_TCP_Port");
    L_Ethernet_UDP_Port = makeFieldLabel(p4, "L_Ethernet_UDP_Port");
    E_Ethernet_UDP_Port = makeEdit(p4, "E_Ethernet_UDP_Port");

    Btn_OK = buttons()->addButton("Btn_OK");
    Btn_Cancel = buttons()->addButton("Btn_Cancel");
}

void ParameterWindow::connectControls() {
    // LNCHECK and the payload size are not HexKeyEdits, but they share the capitalising below.
    m_hexFields = {E_LoRa_JoinEUI,
                   m_devEuiEdit,
                   E_LoRa_Device_Address,
                   E_LoRa_Network_Session_Key,
                   E_LoRa_Application_Session_Key,
                   E_LoRa_Application_Key,
                   E_LoRa_LNCHECK,
                   E_LoRa_Payload_Size};
    for (QLineEdit *field : std::as_const(m_hexFields)) {
        // Typed and pasted letters alike become capitals.
        connect(field, &QLineEdit::textEdited, this, [field](const QString &text) {
            const QString upper = asciiUpper(text);
            if (upper == text)
                return;
            // setText moves the cursor to the end, so the position is put back.
            const int cursor = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(cursor);
        });
    }
    // The five key fields name themselves in paste messages by their string-table caption.
    for (const auto &[field, caption] : hexKeyFields()) {
        connect(field, &HexKeyEdit::pasteRefused, this,
                [this, caption](bool notHex, int digits, int room) {
                    // The caption text is looked up when the refusal happens.
                    const QString name = m_context.strings[caption];
                    showError(notHex ? toolMessage(ToolMessage::PasteNotHex, {name})
                                     : toolMessage(ToolMessage::PasteTooLong,
                                                   {name, argument(digits), argument(room)}));
                });
    }
    // The DevEUI is not among hexKeyFields and takes its caption from the tool messages instead.
    connect(m_devEuiEdit, &HexKeyEdit::pasteRefused, this,
            [this](bool notHex, int digits, int room) {
                const QString name = toolMessage(ToolMessage::DevEuiCaption);
                showError(notHex ? toolMessage(ToolMessage::PasteNotHex, {name})
                                 : toolMessage(ToolMessage::PasteTooLong,
                                               {name, argument(digits), argument(room)}));
            });
    // Links the address inputs in these pairs; the secondary DNS and the gateway have no next.
    m_primaryDns->setNext(m_secondaryDns);
    m_ip->setNext(m_mask);
    m_mask->setNext(m_gateway);
    for (AddressInput *address : {m_primaryDns, m_secondaryDns, m_ip, m_mask, m_gateway}) {
        connect(address, &AddressInput::movedTo, this,
                [this](QLineEdit *field) { CPG->ensureWidgetVisible(field); });
    }
    // The key filter of the hexadecimal fields, and the wheel anywhere over
    // the panel group, which scrolls the group.
    CPG->viewport()->installEventFilter(this);
    // Only children existing at this point receive the filter; a widget created later gets none.
    for (QWidget *child : CPG->widget()->findChildren<QWidget *>())
        child->installEventFilter(this);

    // Changes that re-lay the panels or recompute the payload.
    connect(CB_LoRa_RF_Band, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        // Rebuilds the data-rate list before the payload is recomputed from its new first item,
        // then re-lays the panels.
        Change_LoRa_DataRate();
        Set_Max_Payload_Size();
        Move_GroupBoxs();
    });
    connect(CB_LoRa_DataRate, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            Set_Max_Payload_Size();
    });
    connect(CB_LoRa_Activation_Method, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            Move_GroupBoxs();
    });
    // The DHCP boxes re-lay the panels without the m_loading test.
    connect(CB_EthConn_En_DHCP_Cable, &QCheckBox::toggled, this, [this] { Move_GroupBoxs(); });
    connect(CB_EthConn_En_DHCP_WiFi, &QCheckBox::toggled, this, [this] { Move_GroupBoxs(); });
    connect(Btn_OK, &QPushButton::clicked, this, &ParameterWindow::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ParameterWindow::FormShow() {
    const Result<ParameterSet> loaded = loadParameterFile(m_context.parameterFilePath());
    // Remembered so that OK can pass it to saveAndAccept.
    m_fileUnreadable = !loaded.ok();
    if (!loaded) {
        // The broken file stays as it is unless the user confirms the window.
        showParameters(defaultParameters());
        // The defaults become the opened state, so hasUnsavedEdits compares against what is shown.
        m_opened = shownParameters();
        // One message for the folder: a DevEUI.txt beside the file is
        // likely not readable either, and stays as it is unless one is typed.
        loadDevEui(false);
        // The error comes after the defaults are filled in, so the window behind it already shows
        // them.
        showError(toolMessage(ToolMessage::ShowsDefaults, {loaded.error()}));
        return;
    }
    showParameters(loaded.value());
    m_opened = shownParameters();
    // Read faults of the DevEUI are reported here, since the parameter file itself loaded.
    loadDevEui(true);
    warnAboutLongTexts(loaded.value());
}

void ParameterWindow::loadDevEui(bool tellFaults) {
    const Result<std::optional<QString>> devEui = readDevEui(m_context.activeConfigurationFolder);
    // A read failure and a missing DevEUI both leave the field empty.
    m_devEuiEdit->setText(devEui ? devEui.value().value_or(QString()) : QString());
    // Stored so that saveDevEuiIfChanged and hasUnsavedEdits can tell a typed DevEUI from the
    // loaded one.
    m_devEuiOpened = m_devEuiEdit->text();
    // The device receives the same without it: a warning, and the file stays
    // as it is unless a DevEUI is typed.
    if (!devEui && tellFaults)
        showWarning(toolMessage(ToolMessage::DevEuiUnusable, {devEui.error()}));
}

bool ParameterWindow::devEuiAccepted() {
    const QString text = m_devEuiEdit->text();
    // Empty means no DevEUI; otherwise exactly kDevEuiDigits characters are required, so a DevEUI
    // one digit short is refused.
    if (text.isEmpty() || text.size() == kDevEuiDigits)
        return true;
    showField(m_devEuiEdit);
    showError(toolMessage(ToolMessage::DevEuiInvalid, {text, argument(kDevEuiDigits)}));
    return false;
}

Status ParameterWindow::saveDevEuiIfChanged() const {
    // An unchanged DevEUI writes nothing, which leaves an unreadable DevEUI file untouched.
    if (m_devEuiEdit->text() == m_devEuiOpened)
        return {};
    return saveDevEui(m_context.activeConfigurationFolder, m_devEuiEdit->text());
}

// True when either the shown parameters or the DevEUI text differ from what was opened.
bool ParameterWindow::hasUnsavedEdits() const {
    return shownParameters() != m_opened || m_devEuiEdit->text() != m_devEuiOpened;
}

void ParameterWindow::warnAboutLongTexts(const ParameterSet &loaded) {
    const struct {
        pargen::Name element;
        const QString &stored;
        const QLineEdit *field;
    } texts[] = {
        {pargen::kDeviceName, loaded.deviceName, E_EthConn_Device_Name},
        {pargen::kDeviceAddress, loaded.deviceAddress, E_LoRa_Device_Address},
        {pargen::kJoinEui, loaded.joinEui, E_LoRa_JoinEUI},
        {pargen::kNetworkSessionKey, loaded.networkSessionKey, E_LoRa_Network_Session_Key},
        {pargen::kApplicationSessionKey, loaded.applicationSessionKey,
         E_LoRa_Application_Session_Key},
        {pargen::kApplicationKey, loaded.applicationKey, E_LoRa_Application_Key},
        {pargen::kLinkCheck, loaded.linkCheck, E_LoRa_LNCHECK},
    };
    QStringList tooLong;
    for (const auto &text : texts) {
        // QLineEdit cuts text to maxLength, so a longer stored value is listed: a 40-character
        // device name against the field's 31 gives one line.
        if (text.stored.size() > text.field->maxLength()) {
            tooLong << toolMessage(
                ToolMessage::TextTooLong,
                {text.element, argument(text.stored.size()), argument(text.field->maxLength())});
        }
    }
    if (tooLong.isEmpty())
        return;
    // All too-long texts go into one warning, one line each, together with the file's path.
    showWarning(toolMessage(ToolMessage::TextsTooLong,
                            {displayPath(m_context.parameterFilePath()), tooLong.join(u'\n')}));
}

void ParameterWindow::Change_LoRa_DataRate() {
    // Clearing and refilling moves the selection, so the first item is chosen explicitly; an
    // unknown band leaves the list empty.
    CB_LoRa_DataRate->clear();
    CB_LoRa_DataRate->addItems(dataRateItems(CB_LoRa_RF_Band->currentText()));
    if (CB_LoRa_DataRate->count() > 0)
        CB_LoRa_DataRate->setCurrentIndex(0);
}

void ParameterWindow::Set_Max_Payload_Size() {
    // Shows 0 when the band or the data rate matches no table entry, which the payload check then
    // rejects.
    E_LoRa_Payload_Size->setText(QString::number(
        Find_Max_PayLoad(CB_LoRa_RF_Band->currentText(), CB_LoRa_DataRate->currentText())));
}

bool ParameterWindow::Controllo_Dati() {
    const QList<ParameterFault> faults = checkParameters(shownParameters(), m_context.strings);
    // The focus moves to the first fault's field before showFirstFault reports it.
    if (!faults.isEmpty())
        showWhere(faults.first());
    return showFirstFault(faults);
}

void ParameterWindow::showWhere(const ParameterFault &fault) {
    using F = ParameterField;
    // Maps each fault field to the widget to focus; an address resolves to the field of the
    // faulting octet.
    const struct {
        ParameterField field;
        QWidget *widget;
        AddressInput *address; // an address: the widget is its octet's
    } fields[] = {
        {F::PrimaryDns, nullptr, m_primaryDns},
        {F::SecondaryDns, nullptr, m_secondaryDns},
        {F::RfBand, CB_LoRa_RF_Band, nullptr},
        {F::NetworkType, CB_LoRa_Network_Type, nullptr},
        {F::DataRate, CB_LoRa_DataRate, nullptr},
        {F::TransmissionType, CB_LoRa_Transmission_Type, nullptr},
        {F::PayloadSize, E_LoRa_Payload_Size, nullptr},
        {F::ActivationMethod, CB_LoRa_Activation_Method, nullptr},
        {F::LinkCheck, E_LoRa_LNCHECK, nullptr},
        {F::IpAddress, nullptr, m_ip},
        {F::SubnetMask, nullptr, m_mask},
        {F::Gateway, nullptr, m_gateway},
        {F::StopBits, CB_Serial_StopBits, nullptr},
    };
    for (const auto &entry : fields) {
        if (entry.field == fault.field) {
            // qBound keeps the octet index within 0 to 3 for the address's octet fields.
            showField(entry.address ? entry.address->octet(qBound(0, fault.octet, 3))
                                    : entry.widget);
            return;
        }
    }
}

void ParameterWindow::showField(QWidget *field) {
    // A collapsed panel would hide the field, so each panel that contains it is opened first.
    for (CategoryPanel *panel : CPG->panels()) {
        if (panel->isAncestorOf(field) && panel->isCollapsed())
            panel->setCollapsed(false);
    }
    CPG->ensureWidgetVisible(field);
    // OtherFocusReason marks focus set by the program rather than by Tab or a click.
    field->setFocus(Qt::OtherFocusReason);
}

// Pairs each key field with its caption index; hexKeysAccepted matches the first shortfall's
// caption against these pairs.
std::vector<std::pair<HexKeyEdit *, int>> ParameterWindow::hexKeyFields() const {
    namespace T = txt::parameterWindow;
    return {{E_LoRa_JoinEUI, T::kJoinEui},
            {E_LoRa_Device_Address, T::kDeviceAddress},
            {E_LoRa_Network_Session_Key, T::kNetworkSessionKey},
            {E_LoRa_Application_Session_Key, T::kApplicationSessionKey},
            {E_LoRa_Application_Key, T::kApplicationKey}};
}

bool ParameterWindow::hexKeysAccepted() {
    const QList<HexKeyShortfall> shortfalls = hexKeyShortfalls(shownParameters());
    if (shortfalls.isEmpty())
        return true;
    QStringList lines;
    // Each shortfall becomes one line of a single question.
    for (const HexKeyShortfall &shortfall : shortfalls)
        lines << hexKeyShortfallText(shortfall, m_context.strings);
    // The question defaults to No; answering yes saves despite the shortfalls.
    if (ask(toolMessage(ToolMessage::KeysAskBeforeSave, {lines.join(u'\n')}), DefaultAnswer::No))
        return true;
    for (const auto &[field, caption] : hexKeyFields()) {
        // Otherwise the field of the first shortfall is shown so that the user can complete it.
        if (caption == shortfalls.first().captionText)
            showField(field);
    }
    return false;
}

void ParameterWindow::Btn_OKClick() {
    // The gates run in this order and stop at the first that fails, so a data fault is shown
    // before any DevEUI or key question.
    if (!Controllo_Dati() || !devEuiAccepted() || !hexKeysAccepted())
        return;
    const QString path = m_context.parameterFilePath();
    // m_fileUnreadable is passed along with the save step, which writes the parameter file first.
    saveAndAccept(path, m_fileUnreadable, [this, &path] {
        const Status saved = saveParameterFile(shownParameters(), path);
        // The DevEUI is saved only after the parameter file; a failed parameter save returns its
        // status and leaves the DevEUI file alone.
        return saved ? saveDevEuiIfChanged() : saved;
    });
}

} // namespace lf
