/*
 * Builds the communication-parameter dialog: a CategoryPanelGroup holds four panels of
 * Ethernet-connection, LoRaWAN, serial and Ethernet controls, read from and written to the
 * parameter file named by the context. Each non-spontaneous show loads that file into the controls
 * through showParameters, or shows the defaults and sets m_fileUnreadable when loading fails. OK
 * reads the controls back through shownParameters, checks them, asks before replacing an
 * unreadable file, saves and accepts. While showParameters fills the controls, m_loading stops the
 * change handlers from refilling lists or re-laying panels. One event filter serves the hex key
 * filter, the dot key between octets and the wheel.
 */
#include "params/ui/TFParGen.h"

#include "session/AppContext.h"
#include "common/AtomicFile.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "ui/CategoryPanelGroup.h"
#include "ui/Look.h"
#include "params/ParameterFile.h"
#include "params/ParameterFileNames.h"
#include "params/ParameterValidation.h"
#include "params/RegionalRules.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QWheelEvent>

namespace lf {

namespace {

// The fixed client width. The dialog's minimum and maximum both equal it, and the buttons are
// placed from its right edge.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 700;
constexpr int kButtonPanelHeight = 40;
constexpr int kLabelLeft = 14;
constexpr int kInputLeft = 191;
constexpr int kInputWidth = 238;
constexpr int kOctetWidth = 55;
// The left edges of the four octet fields lie 61 apart: 55 wide plus a 6-pixel gap. The last ends
// at 374 + 55 = 429, the same right edge as a full-width input (191 + 238). Each dot label sits 4
// pixels left of its octet, inside the gap.
constexpr int kOctetLefts[] = {191, 252, 313, 374};
constexpr int kRowStep = 28;
// A label stands this much lower than the input of its row.
constexpr int kLabelDrop = 3;
constexpr int kFirstInputTop = 8;
constexpr int kEditHeight = 21;
constexpr int kListHeight = 22;
// Below each panel's reference control.
constexpr int kPanelBottomMargin = 12;

// A maxLength of 0 or less keeps QLineEdit's own limit. A positive one also caps what setText
// keeps, which is why warnAboutLongTexts checks the file against it.
QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength = 0) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(formFont());
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// The list is not editable, so only the given items can be chosen; the dialog stores the chosen
// index, not the text.
QComboBox *makeList(QWidget *parent, const char *name, const QStringList &items) {
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(formFont());
    list->setEditable(false);
    list->addItems(items);
    return list;
}

QCheckBox *makeCheck(QWidget *parent, const char *name) {
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(formFont());
    return box;
}

// Placed in the left column; the layout sets the vertical position later.
QLabel *makeFieldLabel(QWidget *parent, const char *name) {
    return makeLabel(parent, name, kLabelLeft, 0, false, Qt::black);
}

// Places one row: the label at the cursor, the input 3 pixels higher.
void placeRow(QLabel *label, QWidget *input, int labelTop) {
    label->move(kLabelLeft, labelTop);
    // A list is one pixel taller than an edit, 22 against 21. For a label top of 11, the input
    // goes to 8.
    const int height = qobject_cast<QComboBox *>(input) ? kListHeight : kEditHeight;
    input->setGeometry(kInputLeft, labelTop - kLabelDrop, kInputWidth, height);
}

void showRow(QLabel *label, QWidget *input, bool shown) {
    label->setVisible(shown);
    input->setVisible(shown);
}

// Accepts ASCII hex digits only, in either case; digits of other scripts are refused.
bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

int bottomOf(const QWidget *widget) {
    return widget->y() + widget->height();
}

} // namespace

// Builds the whole window at once; nothing is read from the file until the first show.
TFParGen::TFParGen(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context) {
    FormCreate();
}

// The steps run in a fixed order. Every control is created before the event filters go onto the
// panel group's children and before the handlers are connected. The frame is sized before the
// panels are laid out, the defaults are shown once all controls exist, and the texts come last.
void TFParGen::FormCreate() {
    const TitlePanel title = setUpWindow(*this, "FParGen", kClientWidth, false);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    CPG = new CategoryPanelGroup(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CP_Ethernet_Connection = CPG->addPanel(QStringLiteral("CP_Ethernet_Connection"));
    CP_LoRa = CPG->addPanel(QStringLiteral("CP_LoRa"));
    CP_Serial = CPG->addPanel(QStringLiteral("CP_Serial"));
    CP_Ethernet = CPG->addPanel(QStringLiteral("CP_Ethernet"));

    // A running number for the dot labels across all five address rows: three per row, so 15 in
    // m_dots, named L_Dot1 to L_Dot15. The DNS rows take indices 0 to 5, and the address, mask and
    // gateway rows take 6 to 14. The layout methods depend on this creation order.
    int dot = 0;
    const auto makeOctets = [this, &dot](QWidget *parent, const char *const(&names)[4]) {
        OctetFields fields{};
        for (std::size_t i = 0; i < 4; ++i) {
            fields[i] = makeEdit(parent, names[i]);
            if (i > 0) {
                // makeLabel is given an empty name, so the dot takes its object name from the
                // counter.
                QLabel *label = makeLabel(parent, "", 0, 0, false, Qt::black);
                label->setObjectName(QStringLiteral("L_Dot%1").arg(dot + 1));
                label->setText(QStringLiteral("."));
                label->adjustSize();
                m_dots[std::size_t(dot++)] = label;
            }
        }
        return fields;
    };

    // 1. Ethernet connection
    QWidget *p1 = CP_Ethernet_Connection->body();
    L_EthConn_Device_Name = makeFieldLabel(p1, "L_EthConn_Device_Name");
    // Limits like this 31 cap typed and loaded text alike; warnAboutLongTexts compares the file's
    // texts with them.
    E_EthConn_Device_Name = makeEdit(p1, "E_EthConn_Device_Name", 31);
    CB_EthConn_En_DHCP_Cable = makeCheck(p1, "CB_EthConn_En_DHCP_Cable");
    CB_EthConn_En_DHCP_WiFi = makeCheck(p1, "CB_EthConn_En_DHCP_WiFi");
    CB_EthConn_Enable_DNS = makeCheck(p1, "CB_EthConn_Enable_DNS");
    L_EthConn_Primary_DNS = makeFieldLabel(p1, "L_EthConn_Primary_DNS");
    m_primaryDns = makeOctets(p1, {"E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2",
                                   "E_EthConn_Pri_DNS_IP3", "E_EthConn_Pri_DNS_IP4"});
    L_EthConn_Secondary_DNS = makeFieldLabel(p1, "L_EthConn_Secondary_DNS");
    m_secondaryDns = makeOctets(p1, {"E_EthConn_Sec_DNS_IP1", "E_EthConn_Sec_DNS_IP2",
                                     "E_EthConn_Sec_DNS_IP3", "E_EthConn_Sec_DNS_IP4"});
    // Copies each group's four octet pointers into the named per-octet members, which then point
    // at the same edits the group holds.
    std::tie(E_EthConn_Pri_DNS_IP1, E_EthConn_Pri_DNS_IP2, E_EthConn_Pri_DNS_IP3,
             E_EthConn_Pri_DNS_IP4) = std::tuple_cat(m_primaryDns);
    std::tie(E_EthConn_Sec_DNS_IP1, E_EthConn_Sec_DNS_IP2, E_EthConn_Sec_DNS_IP3,
             E_EthConn_Sec_DNS_IP4) = std::tuple_cat(m_secondaryDns);

    // 2. LoRaWAN
    QWidget *p2 = CP_LoRa->body();
    L_LoRa_RF_Band = makeFieldLabel(p2, "L_LoRa_RF_Band");
    CB_LoRa_RF_Band = makeList(p2, "CB_LoRa_RF_Band", rfBandTexts());
    L_LoRa_FrequencySubBand = makeFieldLabel(p2, "L_LoRa_FrequencySubBand");
    CB_LoRa_FrequencySubBand = makeList(p2, "CB_LoRa_FrequencySubBand", items::frequencySubBands());
    L_LoRa_Network_Type = makeFieldLabel(p2, "L_LoRa_Network_Type");
    CB_LoRa_Network_Type = makeList(p2, "CB_LoRa_Network_Type", items::networkTypes());
    CB_LoRa_Adaptive_DataRate = makeCheck(p2, "CB_LoRa_Adaptive_DataRate");
    L_LoRa_DataRate = makeFieldLabel(p2, "L_LoRa_DataRate");
    CB_LoRa_DataRate = makeList(p2, "CB_LoRa_DataRate", {});
    // Up to nine data rates show in the open list before it scrolls.
    CB_LoRa_DataRate->setMaxVisibleItems(9);
    L_LoRa_Transmission_Type = makeFieldLabel(p2, "L_LoRa_Transmission_Type");
    CB_LoRa_Transmission_Type =
        makeList(p2, "CB_LoRa_Transmission_Type", items::transmissionTypes());
    L_LoRa_Payload_Size = makeFieldLabel(p2, "L_LoRa_Payload_Size");
    E_LoRa_Payload_Size = makeEdit(p2, "E_LoRa_Payload_Size");
    // Set_Max_Payload_Size fills this field from the band and data rate; the user does not type
    // it.
    E_LoRa_Payload_Size->setReadOnly(true);
    L_LoRa_JoinEUI = makeFieldLabel(p2, "L_LoRa_JoinEUI");
    E_LoRa_JoinEUI = makeEdit(p2, "E_LoRa_JoinEUI", 16);
    L_LoRa_Activation_Method = makeFieldLabel(p2, "L_LoRa_Activation_Method");
    CB_LoRa_Activation_Method =
        makeList(p2, "CB_LoRa_Activation_Method", items::activationMethods());
    L_LoRa_Device_Address = makeFieldLabel(p2, "L_LoRa_Device_Address");
    E_LoRa_Device_Address = makeEdit(p2, "E_LoRa_Device_Address", 8);
    L_LoRa_Network_Session_Key = makeFieldLabel(p2, "L_LoRa_Network_Session_Key");
    E_LoRa_Network_Session_Key = makeEdit(p2, "E_LoRa_Network_Session_Key", 32);
    L_LoRa_Application_Session_Key = makeFieldLabel(p2, "L_LoRa_Application_Session_Key");
    E_LoRa_Application_Session_Key = makeEdit(p2, "E_LoRa_Application_Session_Key", 32);
    L_LoRa_Application_Key = makeFieldLabel(p2, "L_LoRa_Application_Key");
    E_LoRa_Application_Key = makeEdit(p2, "E_LoRa_Application_Key", 32);
    L_LoRa_FPort = makeFieldLabel(p2, "L_LoRa_FPort");
    CB_LoRa_FPort = makeList(p2, "CB_LoRa_FPort", items::fPorts());
    L_LoRa_LNCHECK = makeFieldLabel(p2, "L_LoRa_LNCHECK");
    E_LoRa_LNCHECK = makeEdit(p2, "E_LoRa_LNCHECK", 32);

    // 3. Serial
    QWidget *p3 = CP_Serial->body();
    L_Serial_Serial = makeFieldLabel(p3, "L_Serial_Serial");
    CB_Serial_Serial = makeList(p3, "CB_Serial_Serial", items::serialInterfaces());
    L_Serial_Baudrate = makeFieldLabel(p3, "L_Serial_Baudrate");
    CB_Serial_Baudrate = makeList(p3, "CB_Serial_Baudrate", items::baudRates());
    L_Serial_Parity = makeFieldLabel(p3, "L_Serial_Parity");
    Cb_Serial_Parity = makeList(p3, "Cb_Serial_Parity", items::parities());
    L_Serial_StopBits = makeFieldLabel(p3, "L_Serial_StopBits");
    CB_Serial_StopBits = makeList(p3, "CB_Serial_StopBits", items::stopBits());

    // 4. Ethernet
    QWidget *p4 = CP_Ethernet->body();
    L_Ethernet_IP = makeFieldLabel(p4, "L_Ethernet_IP");
    m_ip = makeOctets(p4, {"E_Ethernet_IP1", "E_Ethernet_IP2", "E_Ethernet_IP3", "E_Ethernet_IP4"});
    L_Ethernet_SM = makeFieldLabel(p4, "L_Ethernet_SM");
    m_mask =
        makeOctets(p4, {"E_Ethernet_SM1", "E_Ethernet_SM2", "E_Ethernet_SM3", "E_Ethernet_SM4"});
    CB_Ethernet_En_GAT = makeCheck(p4, "CB_Ethernet_En_GAT");
    m_gateway = makeOctets(
        p4, {"E_Ethernet_GAT1", "E_Ethernet_GAT2", "E_Ethernet_GAT3", "E_Ethernet_GAT4"});
    std::tie(E_Ethernet_IP1, E_Ethernet_IP2, E_Ethernet_IP3, E_Ethernet_IP4) = std::tuple_cat(m_ip);
    std::tie(E_Ethernet_SM1, E_Ethernet_SM2, E_Ethernet_SM3, E_Ethernet_SM4) =
        std::tuple_cat(m_mask);
    std::tie(E_Ethernet_GAT1, E_Ethernet_GAT2, E_Ethernet_GAT3, E_Ethernet_GAT4) =
        std::tuple_cat(m_gateway);
    L_Ethernet_TCP_Port = makeFieldLabel(p4, "L_Ethernet_TCP_Port");
    E_Ethernet_TCP_Port = makeEdit(p4, "E_Ethernet_TCP_Port");
    L_Ethernet_UDP_Port = makeFieldLabel(p4, "L_Ethernet_UDP_Port");
    E_Ethernet_UDP_Port = makeEdit(p4, "E_Ethernet_UDP_Port");

    // Buttons, anchored to the right edge of the bottom strip.
    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("P_Buttons"));
    // OK sits at 460 - 236 = 224 and Cancel at 460 - 118 = 342, both 110 wide. That leaves 8
    // pixels between them (224 + 110 = 334) and 8 before the right edge (342 + 110 = 452).
    Btn_OK = makeButton(m_buttonPanel, "Btn_OK", kClientWidth - 236, 6, 110, 28);
    Btn_Cancel = makeButton(m_buttonPanel, "Btn_Cancel", kClientWidth - 118, 6, 110, 28);

    // Input rules of the fields.
    m_hexFields = {E_LoRa_JoinEUI,
                   E_LoRa_Device_Address,
                   E_LoRa_Network_Session_Key,
                   E_LoRa_Application_Session_Key,
                   E_LoRa_Application_Key,
                   E_LoRa_LNCHECK,
                   E_LoRa_Payload_Size};
    // Each hex field's keys pass through eventFilter, which drops any press whose text holds a
    // non-hex character.
    for (QLineEdit *field : std::as_const(m_hexFields)) {
        field->installEventFilter(this);
        // Typed and pasted letters alike become capitals.
        connect(field, &QLineEdit::textEdited, this, [field](const QString &text) {
            // Returning when nothing changed avoids a needless setText. setText itself does not
            // emit textEdited, so the handler never calls itself.
            const QString upper = asciiUpper(text);
            if (upper == text)
                return;
            // setText moves the cursor to the end, so the saved position puts it back where the
            // user was typing. Upper-casing keeps the length, so the position stays valid.
            const int cursor = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(cursor);
        });
    }
    // Flattens octet groups into one ordered list, so the dot key walks from the last octet of one
    // address to the first of the next. The two DNS rows give 8 fields; the address, mask and
    // gateway give 12.
    const auto chain = [](std::initializer_list<OctetFields> groups) {
        QList<QLineEdit *> fields;
        for (const OctetFields &group : groups)
            fields.append(QList<QLineEdit *>(group.begin(), group.end()));
        return fields;
    };
    m_dotChains = {chain({m_primaryDns, m_secondaryDns}), chain({m_ip, m_mask, m_gateway})};
    for (const QList<QLineEdit *> &fields : std::as_const(m_dotChains)) {
        for (QLineEdit *field : fields)
            field->installEventFilter(this);
    }
    // The wheel anywhere over the panel group scrolls the group.
    CPG->viewport()->installEventFilter(this);
    // findChildren searches every level, but only widgets that exist now get the filter. This step
    // therefore has to follow the creation of every panel control.
    for (QWidget *child : CPG->widget()->findChildren<QWidget *>())
        child->installEventFilter(this);

    // Changes that re-lay the panels or recompute the payload.
    connect(CB_LoRa_RF_Band, &QComboBox::currentIndexChanged, this, [this] {
        // showParameters sets the band before the data rate. Without this check, the refill,
        // payload and layout would run mid-load on half-set values; showParameters makes these
        // calls itself once loading ends.
        if (m_loading)
            return;
        Change_LoRa_DataRate();
        Set_Max_Payload_Size();
        Move_GroupBoxs();
    });
    // A new data rate changes the maximum payload, so the payload field is recomputed.
    connect(CB_LoRa_DataRate, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            Set_Max_Payload_Size();
    });
    // The activation method decides which key rows show, so the panels are re-laid.
    connect(CB_LoRa_Activation_Method, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            Move_GroupBoxs();
    });
    // The cable DHCP box enables or disables the address fields. These two handlers have no
    // m_loading check, so a change of the box during showParameters re-lays the panels there as
    // well.
    connect(CB_EthConn_En_DHCP_Cable, &QCheckBox::toggled, this, [this] { Move_GroupBoxs(); });
    connect(CB_EthConn_En_DHCP_WiFi, &QCheckBox::toggled, this, [this] { Move_GroupBoxs(); });
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Equal minimum and maximum fix the width; only the height can change.
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    // Places the panel group and the button strip for the starting height before any panel is laid
    // out.
    FormResize();
    Order_TAB_Panels();
    // Gives every control a value before the first show; FormShow then replaces them with the
    // file's values.
    showParameters(defaultParameters());
    Set_Lang();
}

// Numbers each panel caption from the string table and links the LoRaWAN controls into one tab
// chain. Each setTabOrder(a, b) makes b follow a, so the 17 entries give 16 links, from the last
// secondary DNS octet to the first serial list.
void TFParGen::Order_TAB_Panels() {
    const StringTable &t = m_context.strings;
    CP_Ethernet_Connection->setCaption(QStringLiteral("1. ") + t[2906]);
    CP_LoRa->setCaption(QStringLiteral("2. ") + t[406]);
    CP_Serial->setCaption(QStringLiteral("3. ") + t[741]);
    CP_Ethernet->setCaption(QStringLiteral("4. ") + t[436]);

    // Inside the LoRaWAN panel the tab follows the rows, with the sub-band
    // after the port field; the panels follow each other in their order.
    QWidget *order[] = {E_EthConn_Sec_DNS_IP4,
                        CB_LoRa_RF_Band,
                        CB_LoRa_Network_Type,
                        CB_LoRa_Adaptive_DataRate,
                        CB_LoRa_DataRate,
                        CB_LoRa_Transmission_Type,
                        E_LoRa_Payload_Size,
                        E_LoRa_JoinEUI,
                        CB_LoRa_Activation_Method,
                        E_LoRa_Device_Address,
                        E_LoRa_Network_Session_Key,
                        E_LoRa_Application_Session_Key,
                        E_LoRa_Application_Key,
                        CB_LoRa_FPort,
                        CB_LoRa_FrequencySubBand,
                        E_LoRa_LNCHECK,
                        CB_Serial_Serial};
    // Stopping at i + 1 < 17 keeps order[i + 1] inside the array. The sub-band list comes after
    // the port list here, though it is laid out under the band.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Every caption and hint is a string-table index, given here in pairs. The panel captions come
// from Order_TAB_Panels.
void TFParGen::Set_Lang() {
    const StringTable &t = m_context.strings;
    const auto row = [&t](QLabel *label, QWidget *input, int caption, int hint) {
        setLabelText(label, t[caption]);
        input->setToolTip(t[hint]);
    };
    const auto check = [&t](QCheckBox *box, int caption, int hint) {
        box->setText(t[caption]);
        // The box is resized to its new text, so a longer caption is not cut off.
        box->adjustSize();
        box->setToolTip(t[hint]);
    };
    // Four consecutive hints, one per octet: a firstHint of n gives n to n + 3.
    const auto octetHints = [&t](const OctetFields &fields, int firstHint) {
        for (int i = 0; i < 4; ++i)
            fields[std::size_t(i)]->setToolTip(t[firstHint + i]);
    };

    setWindowTitle(t[400]);
    setLabelText(L_SW_Desc, t[401]);
    Btn_OK->setText(t[402]);
    Btn_Cancel->setText(t[403]);
    Btn_OK->setToolTip(t[404]);
    Btn_Cancel->setToolTip(t[405]);

    row(L_EthConn_Device_Name, E_EthConn_Device_Name, 2907, 2908);
    check(CB_EthConn_En_DHCP_Cable, 2909, 2910);
    check(CB_EthConn_En_DHCP_WiFi, 2911, 2912);
    check(CB_EthConn_Enable_DNS, 2913, 2914);
    setLabelText(L_EthConn_Primary_DNS, t[2915]);
    octetHints(m_primaryDns, 2916);
    setLabelText(L_EthConn_Secondary_DNS, t[2920]);
    octetHints(m_secondaryDns, 2921);

    row(L_LoRa_RF_Band, CB_LoRa_RF_Band, 407, 408);
    row(L_LoRa_Network_Type, CB_LoRa_Network_Type, 409, 410);
    row(L_LoRa_Activation_Method, CB_LoRa_Activation_Method, 411, 412);
    row(L_LoRa_Device_Address, E_LoRa_Device_Address, 413, 414);
    row(L_LoRa_JoinEUI, E_LoRa_JoinEUI, 415, 416);
    row(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key, 417, 418);
    row(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key, 419, 420);
    row(L_LoRa_Application_Key, E_LoRa_Application_Key, 421, 422);
    check(CB_LoRa_Adaptive_DataRate, 483, 484);
    row(L_LoRa_DataRate, CB_LoRa_DataRate, 485, 486);
    row(L_LoRa_Transmission_Type, CB_LoRa_Transmission_Type, 487, 488);
    row(L_LoRa_Payload_Size, E_LoRa_Payload_Size, 489, 490);
    row(L_LoRa_FPort, CB_LoRa_FPort, 491, 492);
    row(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand, 2904, 2905);
    row(L_LoRa_LNCHECK, E_LoRa_LNCHECK, 2933, 2934);

    row(L_Serial_Serial, CB_Serial_Serial, 742, 743);
    row(L_Serial_Baudrate, CB_Serial_Baudrate, 744, 745);
    row(L_Serial_Parity, Cb_Serial_Parity, 746, 747);
    row(L_Serial_StopBits, CB_Serial_StopBits, 748, 749);

    setLabelText(L_Ethernet_IP, t[437]);
    octetHints(m_ip, 438);
    setLabelText(L_Ethernet_SM, t[442]);
    octetHints(m_mask, 443);
    // The gateway row has no label; its check box carries the caption.
    check(CB_Ethernet_En_GAT, 447, 448);
    octetHints(m_gateway, 449);
    // The port rows get texts, though the layout keeps them hidden.
    row(L_Ethernet_TCP_Port, E_Ethernet_TCP_Port, 459, 460);
    row(L_Ethernet_UDP_Port, E_Ethernet_UDP_Port, 461, 462);
}

// The base class runs first. A spontaneous show, such as a window restored by the system, keeps
// whatever the user has typed instead of reloading the file.
void TFParGen::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A window restored by the system is not a new opening.
    if (!event->spontaneous())
        FormShow();
}

void TFParGen::FormShow() {
    const Result<ParameterSet> loaded = loadParameterFile(m_context.parameterFilePath());
    // Kept until the next show, so that OK can ask before overwriting a file that could not be
    // read.
    m_fileUnreadable = !loaded.ok();
    if (!loaded) {
        // The broken file stays as it is unless the user confirms the window.
        showParameters(defaultParameters());
        // The message carries the load error; no long-text check runs on the defaults.
        m_context.services.messages->error(toolMessage(ToolMessage::ShowsDefaults, {loaded.error()}));
        return;
    }
    showParameters(loaded.value());
    // Works on the loaded values, not the controls, because setText has already cut long texts to
    // each field's limit.
    warnAboutLongTexts(loaded.value());
}

// Gathers into one warning every text of the file that is longer than its field's maximum length.
// For example, a 40-character device name in the 31-character field gives one line with 40 and 31.
// Nothing shows when every text fits.
void TFParGen::warnAboutLongTexts(const ParameterSet &loaded) {
    const struct {
        pargen::Name element;
        // A reference into loaded; both it and the array live only during this call.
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
        if (text.stored.size() > text.field->maxLength()) {
            tooLong << toolMessage(ToolMessage::TextTooLong,
                                   {text.element, argument(text.stored.size()),
                                    argument(text.field->maxLength())});
        }
    }
    if (tooLong.isEmpty())
        return;
    m_context.services.messages->warning(toolMessage(
        ToolMessage::TextsTooLong, {displayPath(m_context.parameterFilePath()), tooLong.join(u'\n')}));
}

// Writes each value into its control while m_loading is set, so the change handlers skip their
// work. The layout and the payload then run once, after the flag is cleared.
void TFParGen::showParameters(const ParameterSet &p) {
    m_loading = true;
    const auto setOctets = [](const OctetFields &fields, const Octets &values) {
        for (std::size_t i = 0; i < 4; ++i)
            fields[i]->setText(values[i]);
    };
    E_EthConn_Device_Name->setText(p.deviceName);
    CB_EthConn_En_DHCP_Cable->setChecked(p.dhcpCable);
    // The Wi-Fi DHCP box is unchecked whatever p holds.
    CB_EthConn_En_DHCP_WiFi->setChecked(false);
    CB_EthConn_Enable_DNS->setChecked(p.enableDns);
    setOctets(m_primaryDns, p.primaryDns);
    setOctets(m_secondaryDns, p.secondaryDns);

    CB_LoRa_RF_Band->setCurrentIndex(p.rfBand);
    // Refilling the list selects its first item, so the stored data-rate index is set only after
    // it. m_loading blocks the band handler, which is why the refill is called directly here.
    Change_LoRa_DataRate();
    CB_LoRa_DataRate->setCurrentIndex(p.dataRate);
    CB_LoRa_Network_Type->setCurrentIndex(p.networkType);
    CB_LoRa_Adaptive_DataRate->setChecked(p.adaptiveDataRate);
    CB_LoRa_Transmission_Type->setCurrentIndex(p.transmissionType);
    // Set_Max_Payload_Size replaces this text at the end, recomputing it from the band and data
    // rate.
    E_LoRa_Payload_Size->setText(p.payloadSize);
    CB_LoRa_Activation_Method->setCurrentIndex(p.activationMethod);
    E_LoRa_Device_Address->setText(p.deviceAddress);
    E_LoRa_JoinEUI->setText(p.joinEui);
    E_LoRa_Network_Session_Key->setText(p.networkSessionKey);
    E_LoRa_Application_Session_Key->setText(p.applicationSessionKey);
    E_LoRa_Application_Key->setText(p.applicationKey);
    CB_LoRa_FPort->setCurrentIndex(p.fPort);
    CB_LoRa_FrequencySubBand->setCurrentIndex(p.frequencySubBand);
    E_LoRa_LNCHECK->setText(p.linkCheck);

    CB_Serial_Serial->setCurrentIndex(p.serialInterface);
    CB_Serial_Baudrate->setCurrentIndex(p.baudRate);
    Cb_Serial_Parity->setCurrentIndex(p.parity);
    CB_Serial_StopBits->setCurrentIndex(p.stopBits);

    setOctets(m_ip, p.ipAddress);
    setOctets(m_mask, p.subnetMask);
    setOctets(m_gateway, p.gateway);
    CB_Ethernet_En_GAT->setChecked(p.gatewayEnabled);
    m_loading = false;

    // Runs once all values are in place, because the layout depends on the band, the activation
    // method and the DHCP box.
    Move_GroupBoxs();
    Set_Max_Payload_Size();
}

// Builds a fresh set from the controls alone, so it carries the user's edits. List choices come
// back as indices, and an empty list gives -1.
ParameterSet TFParGen::shownParameters() const {
    ParameterSet p;
    const auto octets = [](const OctetFields &fields) {
        Octets values;
        for (std::size_t i = 0; i < 4; ++i)
            values[i] = fields[i]->text();
        return values;
    };
    p.deviceName = E_EthConn_Device_Name->text();
    p.dhcpCable = CB_EthConn_En_DHCP_Cable->isChecked();
    p.dhcpWiFi = CB_EthConn_En_DHCP_WiFi->isChecked();
    p.enableDns = CB_EthConn_Enable_DNS->isChecked();
    p.primaryDns = octets(m_primaryDns);
    p.secondaryDns = octets(m_secondaryDns);

    p.rfBand = CB_LoRa_RF_Band->currentIndex();
    p.dataRate = CB_LoRa_DataRate->currentIndex();
    p.networkType = CB_LoRa_Network_Type->currentIndex();
    p.adaptiveDataRate = CB_LoRa_Adaptive_DataRate->isChecked();
    p.transmissionType = CB_LoRa_Transmission_Type->currentIndex();
    p.payloadSize = E_LoRa_Payload_Size->text();
    p.activationMethod = CB_LoRa_Activation_Method->currentIndex();
    p.deviceAddress = E_LoRa_Device_Address->text();
    p.joinEui = E_LoRa_JoinEUI->text();
    p.networkSessionKey = E_LoRa_Network_Session_Key->text();
    p.applicationSessionKey = E_LoRa_Application_Session_Key->text();
    p.applicationKey = E_LoRa_Application_Key->text();
    p.fPort = CB_LoRa_FPort->currentIndex();
    p.frequencySubBand = CB_LoRa_FrequencySubBand->currentIndex();
    p.linkCheck = E_LoRa_LNCHECK->text();

    p.serialInterface = CB_Serial_Serial->currentIndex();
    p.baudRate = CB_Serial_Baudrate->currentIndex();
    p.parity = Cb_Serial_Parity->currentIndex();
    p.stopBits = CB_Serial_StopBits->currentIndex();

    p.ipAddress = octets(m_ip);
    p.subnetMask = octets(m_mask);
    p.gateway = octets(m_gateway);
    p.gatewayEnabled = CB_Ethernet_En_GAT->isChecked();
    return p;
}

// The items are chosen by the band's text, not its index. Clearing and refilling each move the
// current index. Item 0 is then selected if the list has any items; an empty list stays at -1.
void TFParGen::Change_LoRa_DataRate() {
    CB_LoRa_DataRate->clear();
    CB_LoRa_DataRate->addItems(dataRateItems(CB_LoRa_RF_Band->currentText()));
    if (CB_LoRa_DataRate->count() > 0)
        CB_LoRa_DataRate->setCurrentIndex(0);
}

// Looks the limit up from the band and data-rate texts and shows it in decimal. With no data rate
// selected, the data-rate text is empty.
void TFParGen::Set_Max_Payload_Size() {
    E_LoRa_Payload_Size->setText(QString::number(
        Find_Max_PayLoad(CB_LoRa_RF_Band->currentText(), CB_LoRa_DataRate->currentText())));
}

// checkParameters checks all values, but only the first fault is shown. The result tells
// Btn_OKClick whether to go on.
bool TFParGen::Controllo_Dati() {
    const QList<ParameterFault> faults = checkParameters(shownParameters(), m_context.strings);
    if (faults.isEmpty())
        return true;
    m_context.services.messages->error(faults.first().message);
    return false;
}

// Validation, then confirmation, then saving. Any step that fails or is refused returns and leaves
// the dialog open with the user's values; accept() runs only after a successful save.
void TFParGen::Btn_OKClick() {
    if (!Controllo_Dati())
        return;
    // Asked only when the last show could not read the file, since saving replaces that file.
    if (m_fileUnreadable && !m_context.services.messages->confirm(
                                replaceUnreadableFileQuestion(m_context.parameterFilePath())))
        return;
    const Status saved = saveParameterFile(shownParameters(), m_context.parameterFilePath());
    if (!saved) {
        // Nothing was replaced; the user's values stay in the window.
        m_context.services.messages->error(saved.error());
        return;
    }
    accept();
}

// Each panel's height is set first; relayout then arranges the panels with those heights.
void TFParGen::Move_GroupBoxs() {
    layOutEthernetConnection();
    layOutLoRa();
    layOutSerial();
    layOutEthernet();
    CPG->relayout();
}

// Rows sit on a 28-pixel grid starting at top 8. The check boxes sit one pixel above a label's
// spot: row 1 has an input top of 36, so its box goes to 36 + 3 - 1 = 38.
void TFParGen::layOutEthernetConnection() {
    const auto top = [](int row) { return kFirstInputTop + row * kRowStep; };
    placeRow(L_EthConn_Device_Name, E_EthConn_Device_Name, top(0) + kLabelDrop);
    CB_EthConn_En_DHCP_Cable->move(kLabelLeft, top(1) + kLabelDrop - 1);
    CB_EthConn_En_DHCP_WiFi->move(kLabelLeft, top(2) + kLabelDrop - 1);
    CB_EthConn_Enable_DNS->move(kLabelLeft, top(3) + kLabelDrop - 1);
    // The device has no Wi-Fi.
    CB_EthConn_En_DHCP_WiFi->setEnabled(false);
    // Dots 0 to 5 belong to the two DNS rows, in creation order.
    int dot = 0;
    const auto placeOctets = [this, &dot](QLabel *label, const OctetFields &fields, int inputTop) {
        label->move(kLabelLeft, inputTop + kLabelDrop);
        for (std::size_t i = 0; i < 4; ++i) {
            fields[i]->setGeometry(kOctetLefts[i], inputTop, kOctetWidth, kEditHeight);
            if (i > 0)
                m_dots[std::size_t(dot++)]->move(kOctetLefts[i] - 4, inputTop + kLabelDrop);
        }
    };
    placeOctets(L_EthConn_Primary_DNS, m_primaryDns, top(4));
    placeOctets(L_EthConn_Secondary_DNS, m_secondaryDns, top(5));
    // The secondary DNS row is at 148, so its last octet ends at 169; the header and a 12-pixel
    // margin are added to that.
    CP_Ethernet_Connection->setPanelHeight(bottomOf(E_EthConn_Sec_DNS_IP4) + CPG->headerHeight() +
                                           kPanelBottomMargin);
}

// The rows follow a cursor, so hidden rows leave no gap. The first input is at 8, so the cursor
// starts at 8 + 28 = 36 as the next label top, which puts that row's input at 33.
void TFParGen::layOutLoRa() {
    // A row cursor: each row shown takes the label top at the cursor.
    placeRow(L_LoRa_RF_Band, CB_LoRa_RF_Band, kFirstInputTop + kLabelDrop);
    int cursor = CB_LoRa_RF_Band->y() + kRowStep;
    const auto next = [&cursor](QLabel *label, QWidget *input) {
        placeRow(label, input, cursor);
        showRow(label, input, true);
        cursor += kRowStep;
    };
    // The sub-band row shows only for bands that use it. A hidden row keeps its last position.
    const bool subBand = usesFrequencySubBand(CB_LoRa_RF_Band->currentIndex());
    if (subBand)
        next(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand);
    else
        showRow(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand, false);
    next(L_LoRa_Network_Type, CB_LoRa_Network_Type);
    // The adaptive-data-rate box takes a row of its own at the cursor, with no label.
    CB_LoRa_Adaptive_DataRate->move(kLabelLeft, cursor);
    cursor += kRowStep;
    next(L_LoRa_DataRate, CB_LoRa_DataRate);
    next(L_LoRa_Transmission_Type, CB_LoRa_Transmission_Type);
    next(L_LoRa_Payload_Size, E_LoRa_Payload_Size);
    next(L_LoRa_JoinEUI, E_LoRa_JoinEUI);
    next(L_LoRa_Activation_Method, CB_LoRa_Activation_Method);
    // Index 0 of the activation list shows the device address and both session keys and hides the
    // application key; any other index does the reverse.
    if (CB_LoRa_Activation_Method->currentIndex() == 0) {
        next(L_LoRa_Device_Address, E_LoRa_Device_Address);
        next(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key);
        next(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key);
        showRow(L_LoRa_Application_Key, E_LoRa_Application_Key, false);
    } else {
        showRow(L_LoRa_Device_Address, E_LoRa_Device_Address, false);
        showRow(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key, false);
        showRow(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key, false);
        next(L_LoRa_Application_Key, E_LoRa_Application_Key);
    }
    next(L_LoRa_FPort, CB_LoRa_FPort);
    next(L_LoRa_LNCHECK, E_LoRa_LNCHECK);
    // The height follows the last row, whose position depends on which rows show above it.
    CP_LoRa->setPanelHeight(bottomOf(L_LoRa_LNCHECK) + CPG->headerHeight() + kPanelBottomMargin);
}

// Four fixed rows, with label tops at 11, 39, 67 and 95.
void TFParGen::layOutSerial() {
    QLabel *labels[] = {L_Serial_Serial, L_Serial_Baudrate, L_Serial_Parity, L_Serial_StopBits};
    QComboBox *lists[] = {CB_Serial_Serial, CB_Serial_Baudrate, Cb_Serial_Parity,
                          CB_Serial_StopBits};
    for (int row = 0; row < 4; ++row)
        placeRow(labels[row], lists[row], kFirstInputTop + row * kRowStep + kLabelDrop);
    CP_Serial->setPanelHeight(bottomOf(CB_Serial_StopBits) + CPG->headerHeight() +
                              kPanelBottomMargin);
}

// Dots 6 to 14 serve the three rows here, after the DNS dots that makeOctets numbered first.
void TFParGen::layOutEthernet() {
    const auto top = [](int row) { return kFirstInputTop + row * kRowStep; };
    int dot = 6; // the dots of the two DNS rows come first
    const auto placeOctets = [this, &dot](const OctetFields &fields, int inputTop) {
        for (std::size_t i = 0; i < 4; ++i) {
            fields[i]->setGeometry(kOctetLefts[i], inputTop, kOctetWidth, kEditHeight);
            if (i > 0)
                m_dots[std::size_t(dot++)]->move(kOctetLefts[i] - 4, inputTop + kLabelDrop);
        }
    };
    L_Ethernet_IP->move(kLabelLeft, top(0) + kLabelDrop);
    placeOctets(m_ip, top(0));
    L_Ethernet_SM->move(kLabelLeft, top(1) + kLabelDrop);
    placeOctets(m_mask, top(1));
    CB_Ethernet_En_GAT->move(kLabelLeft, top(2) + kLabelDrop - 1);
    placeOctets(m_gateway, top(2));
    // The port rows never show in this window.
    showRow(L_Ethernet_TCP_Port, E_Ethernet_TCP_Port, false);
    showRow(L_Ethernet_UDP_Port, E_Ethernet_UDP_Port, false);

    // With DHCP the device takes its address from the server; the fields keep
    // their values and are still checked and saved.
    const bool manual = !CB_EthConn_En_DHCP_Cable->isChecked();
    // Each octet field is enabled or disabled on its own; the values stay either way.
    for (const OctetFields *fields : {&m_ip, &m_mask, &m_gateway}) {
        for (QLineEdit *field : *fields)
            field->setEnabled(manual);
    }
    CB_Ethernet_En_GAT->setEnabled(manual);
    // The gateway row is at 64, so its last octet ends at 85, before the header and margin are
    // added.
    CP_Ethernet->setPanelHeight(bottomOf(E_Ethernet_GAT4) + CPG->headerHeight() +
                                kPanelBottomMargin);
}

void TFParGen::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// The group fills the space between the title panel and a 40-pixel button strip at the bottom. At
// a height of 700 the strip starts at 660. std::max keeps the group's height from going negative
// when the window is shorter than the title and the strip together.
void TFParGen::FormResize() {
    // The width is held by the minimum and maximum; the height is the user's.
    const int groupTop = TitlePanel::kHeight;
    const int buttonsTop = std::max(groupTop, height() - kButtonPanelHeight);
    CPG->setGeometry(0, groupTop, kClientWidth, buttonsTop - groupTop);
    m_buttonPanel->setGeometry(0, buttonsTop, kClientWidth, kButtonPanelHeight);
}

// Returns the field after field in its chain. The last field of a chain, or a field in no chain,
// gives null.
QLineEdit *TFParGen::nextInChain(QLineEdit *field) const {
    for (const QList<QLineEdit *> &fields : m_dotChains) {
        const qsizetype at = fields.indexOf(field);
        if (at >= 0)
            return at + 1 < fields.size() ? fields.at(at + 1) : nullptr;
    }
    return nullptr;
}

// Handles only a typed dot; any other text returns false and reaches the field. Every dot is
// swallowed, whether or not a next field exists, so a dot never enters the text. Focus moves only
// to a next field that is visible and enabled.
bool TFParGen::KeyPress(QLineEdit *field, const QString &typed) {
    if (typed != QLatin1String("."))
        return false;
    QLineEdit *next = nextInChain(field);
    if (next && next->isVisible() && next->isEnabled()) {
        // Tab-style focus and a full selection let the user type over the next octet, and the
        // group scrolls so that it is in view.
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
        CPG->ensureWidgetVisible(next);
    }
    return true;
}

// Returns true, swallowing the whole key press, when any character above the space code is not a
// hex digit; control characters and the space pass. For example, "1g" is dropped, while "1f" goes
// through and the textEdited handler turns it into "1F".
bool TFParGen::OnKeyPress(const QString &typed) const {
    for (const QChar c : typed) {
        if (c.unicode() > 32 && !isHexDigit(c))
            return true;
    }
    return false;
}

// The position is mapped into the group's viewport; outside it the event is left alone. The raw
// delta goes to scrollByWheel.
bool TFParGen::FormMouseWheel(const QPoint &globalPosition, int delta) {
    QWidget *area = CPG->viewport();
    if (!area->rect().contains(area->mapFromGlobal(globalPosition)))
        return false;
    CPG->scrollByWheel(delta);
    return true;
}

// A key press with text goes to the hex filter for hex fields and to the dot handler for any other
// line edit. A wheel turn over this window scrolls the panel group.
bool TFParGen::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (field && !typed.isEmpty()) {
            if (m_hexFields.contains(field))
                return OnKeyPress(typed);
            return KeyPress(field, typed);
        }
    } else if (event->type() == QEvent::Wheel) {
        // Only vertical turns inside this dialog are taken. Open drop-down lists are separate
        // windows and keep their wheel, and horizontal turns pass on as well.
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Drop-down lists open in windows of their own: those keep the wheel.
        if (widget && widget->window() == this && wheel->angleDelta().y() != 0)
            return FormMouseWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y());
    }
    // Every event not handled above goes on to QDialog's handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace lf
