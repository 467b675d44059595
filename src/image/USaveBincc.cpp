#include "image/USaveBincc.h"

#include "common/AtomicFile.h"
#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "lorawan/RuleTables.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace lf {

namespace {

namespace P = bank::param;
namespace A = bank::access;
namespace S = bank::access::settings;
namespace R = bank::access::record;

// Numbers are stored in their field width, keeping the low-order bytes: a
// value of 300 in a one-byte field stores 44, -1 stores 255.
void put8(std::uint8_t *at, qint64 value) {
    at[0] = std::uint8_t(value);
}
void put16(std::uint8_t *at, qint64 value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}
void put32(std::uint8_t *at, qint64 value) {
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

// The reading rule of the parameter file: the text of the root's child element
// of that name; a missing (or unreadable) element gives the fallback.
QString textOr(const QDomNode &root, const char *name, const QString &fallback = QString()) {
    return xml::childText(root, QLatin1String(name)).value_or(fallback);
}
int numberOr(const QDomNode &root, const char *name, int fallback) {
    const std::optional<QString> text = xml::childText(root, QLatin1String(name));
    return text ? decimalOr(*text, fallback) : fallback;
}
// Flags compare exactly, without trimming.
bool isExactly(const QDomNode &root, const char *name, const char *wanted) {
    const std::optional<QString> text = xml::childText(root, QLatin1String(name));
    return text && *text == QLatin1String(wanted);
}

// The attributes of one rule row, read in one pass over the row's attribute
// map: the rule lists are the bulk of a compile, and looking each attribute up
// by name costs several times more.
struct RowAttributes {
    enum Name { Enable, StartByte, NumByte, OnChange, OnCmd, OnTimer, Time, FPort, Count };
    std::optional<QString> values[Count];

    explicit RowAttributes(const QDomNode &node) {
        static const QString names[Count] = {QStringLiteral("Enable"),  QStringLiteral("StartByte"),
                                             QStringLiteral("NumByte"), QStringLiteral("OnChange"),
                                             QStringLiteral("OnCMD"),   QStringLiteral("OnTimer"),
                                             QStringLiteral("Time"),    QStringLiteral("FPort")};
        const QDomNamedNodeMap map = node.attributes();
        for (int i = 0, n = map.length(); i < n; ++i) {
            const QDomAttr attribute = map.item(i).toAttr();
            const QString name = attribute.name();
            for (int k = 0; k < Count; ++k) {
                if (name == names[k]) {
                    values[k] = attribute.value();
                    break;
                }
            }
        }
    }
    int numberOr(Name name, int fallback) const {
        return values[name] ? decimalOr(*values[name], fallback) : fallback;
    }
    // Not trimmed: " Y" is not Y.
    bool isY(Name name) const {
        return values[name] && asciiUpper(*values[name]) == QLatin1String("Y");
    }
};

QString trimmedUpper(const QString &text) {
    return asciiUpper(trimControl(text));
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

std::uint8_t rfBandCode(const QString &text) {
    static const struct {
        const char *name;
        std::uint8_t code;
    } bands[] = {{"AS923", 0}, {"AU915", 1}, {"EU868", 5},       {"KR920", 6},
                 {"IN865", 7}, {"US915", 8}, {"US915-HYBRID", 9}};
    const QString key = trimmedUpper(text);
    for (const auto &band : bands) {
        if (key == QLatin1String(band.name))
            return band.code;
    }
    return 0;
}

std::uint8_t networkTypeCode(const QString &text) {
    return trimmedUpper(text) == QLatin1String("PUBLIC") ? 1 : 0;
}

std::uint8_t activationMethodCode(const QString &text) {
    return trimmedUpper(text) == QLatin1String("OVER-THE-AIR ACTIVATION [OTAA]") ? 1 : 0;
}

std::uint8_t dataRateCode(const QString &text) {
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return 0;
    return std::uint8_t(decimalOr(trimControl(text.left(dash)), 0));
}

std::uint8_t transmissionTypeCode(const QString &text) {
    return text == QLatin1String("Confirmed") ? 1 : 0;
}

std::uint8_t portModeCode(const QString &text) {
    return isVariablePortText(text) ? 1 : 0;
}

std::optional<QByteArray> hexTextToBytes(const QString &text, int size) {
    const int digits = 2 * size;
    if (text.size() > digits)
        return std::nullopt;
    const QString padded = QString(digits - text.size(), u'0') + text;
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        const int high = hexDigit(padded.at(2 * i));
        const int low = hexDigit(padded.at(2 * i + 1));
        bytes[i] = char(high < 0 || low < 0 ? 0 : high * 16 + low);
    }
    return bytes;
}

std::uint32_t parameterBankChecksum(const std::uint8_t *bank) {
    std::uint32_t sum = 0;
    for (int i = 0; i < P::kChecksum; ++i)
        sum += bank[i];
    return sum;
}

// ---------------------------------------------------------------------------
// Parameter bank
// ---------------------------------------------------------------------------

void BankCompiler::Default_Parameter_Bank() {
    std::uint8_t *b = m_parameterBank.data();
    m_parameterBank.fill(0);
    put32(b + P::kFixed0, P::kFixed0Value);
    put32(b + P::kFixed4, P::kFixed4Value);
    put32(b + P::kFixed12, P::kFixed12Value);
    std::copy_n(P::kDefaultIp, P::kAddressSize, b + P::kEthernetIp);
    std::copy_n(P::kDefaultMask, P::kAddressSize, b + P::kSubnetMask);
    std::copy_n(P::kDisabledGateway, P::kAddressSize, b + P::kGateway);
    put16(b + P::kFixed52, P::kFixed52Value);
    put16(b + P::kFixed54, P::kFixed54Value);
    put16(b + P::kFixed56, P::kFixed56Value);
    std::fill_n(b + P::kDataBits, P::kDataBitsCount, P::kDataBitsValue);
}

void BankCompiler::Fill_Parameter_Bank(const QDomNode &root) {
    std::uint8_t *b = m_parameterBank.data();

    std::fill_n(b + P::kVersionText, P::kVersionTextSize, 0);
    std::memcpy(b + P::kVersionText, kVersionTextBytes, sizeof kVersionTextBytes - 1);

    // One byte per character; the last byte stays zero so the name is terminated.
    const QString name = textOr(root, "Eth_Conn_Device_Name");
    std::fill_n(b + P::kDeviceName, P::kDeviceNameSize, 0);
    for (qsizetype i = 0; i < std::min<qsizetype>(name.size(), P::kDeviceNameMaxChars); ++i)
        b[P::kDeviceName + i] = std::uint8_t(name.at(i).unicode() & 0xFF);

    std::uint16_t dhcp = 0;
    if (isExactly(root, "Eth_Conn_DHCP_Cable", "1"))
        dhcp |= P::kDhcpCableBit;
    if (isExactly(root, "Eth_Conn_DHCP_WiFi", "1"))
        dhcp |= P::kDhcpWiFiBit;
    put16(b + P::kDhcpFlags, dhcp);

    std::fill_n(b + P::kSecondaryDns, P::kAddressSize, 0);
    std::fill_n(b + P::kPrimaryDns, P::kAddressSize, 0);
    if (isExactly(root, "Eth_Conn_Enable_DNS", "1")) {
        static const char *secondary[4] = {"Eth_Conn_Secondary_DNS1", "Eth_Conn_Secondary_DNS2",
                                           "Eth_Conn_Secondary_DNS3", "Eth_Conn_Secondary_DNS4"};
        static const char *primary[4] = {"Eth_Conn_Primary_DNS1", "Eth_Conn_Primary_DNS2",
                                         "Eth_Conn_Primary_DNS3", "Eth_Conn_Primary_DNS4"};
        for (int i = 0; i < 4; ++i) {
            put8(b + P::kSecondaryDns + i,
                 numberOr(root, secondary[i], P::kSecondaryDnsFallback[i]));
            put8(b + P::kPrimaryDns + i, numberOr(root, primary[i], P::kPrimaryDnsFallback[i]));
        }
    }

    put32(b + P::kFixed420, P::kFixed420Value);
    put8(b + P::kFixed429, P::kFixed429Value);
    put8(b + P::kFixed435, P::kFixed435Value);
    put8(b + P::kDataBits, P::kDataBitsValue);

    static const char *ip[4] = {"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"};
    static const char *mask[4] = {"Ethernet_SM1", "Ethernet_SM2", "Ethernet_SM3", "Ethernet_SM4"};
    static const char *gateway[4] = {"Ethernet_GAT1", "Ethernet_GAT2", "Ethernet_GAT3",
                                     "Ethernet_GAT4"};
    const bool gatewayEnabled = isExactly(root, "Ethernet_EN_GAT", "1");
    for (int i = 0; i < 4; ++i) {
        put8(b + P::kEthernetIp + i, numberOr(root, ip[i], P::kIpFallback[i]));
        put8(b + P::kSubnetMask + i, numberOr(root, mask[i], P::kMaskFallback[i]));
        put8(b + P::kGateway + i, gatewayEnabled
                                      ? numberOr(root, gateway[i], P::kGatewayFallback[i])
                                      : P::kDisabledGateway[i]);
    }

    put8(b + P::kSerialFlag, isExactly(root, "SERIAL_SERIAL", "0") ? 1 : 0);
    const int baudIndex = numberOr(root, "SERIAL_BAUDRATE", P::kBaudIndexFallback);
    put32(b + P::kBaudRate, baudIndex >= 0 && baudIndex < int(std::size(P::kBaudTable))
                                ? P::kBaudTable[baudIndex]
                                : P::kBaudOutsideTable);
    put8(b + P::kParity, numberOr(root, "SERIAL_PARITY", 0));
    const int stopBits = numberOr(root, "SERIAL_STOPBITS", 0);
    put8(b + P::kStopBits, stopBits == 1 ? 2 : stopBits);
}

void BankCompiler::Image_Parameter_Bank() {
    put32(m_parameterBank.data() + P::kChecksum, parameterBankChecksum(m_parameterBank.data()));
    m_parameterImage = QByteArray(reinterpret_cast<const char *>(m_parameterBank.data()), P::kSize);
}

// ---------------------------------------------------------------------------
// Access-table bank
// ---------------------------------------------------------------------------

void BankCompiler::Default_LoRaWAN_Block() {
    m_settings = LoRaWANSettings();
    m_uplink.fill(RuleRecord());
    m_downlink.fill(RuleRecord());
}

Status BankCompiler::readLoRaWANSettings(const QDomNode &root, const QString &pathForMessages) {
    LoRaWANSettings &s = m_settings;
    s.rfBand = rfBandCode(textOr(root, "LoRa_RF_Band"));
    s.networkType = networkTypeCode(textOr(root, "LoRa_Network_Type"));
    s.activationMethod = activationMethodCode(textOr(root, "LoRa_Activation_Method"));
    s.adaptiveDataRate = std::uint8_t(numberOr(root, "LoRa_Adaptive_DataRate", 0));
    s.dataRate = dataRateCode(textOr(root, "LoRa_DataRate"));
    s.transmissionType = transmissionTypeCode(textOr(root, "LoRa_Transmission_Type"));
    s.payloadSize = std::uint8_t(numberOr(root, "LoRa_Payload_Size", 1));
    s.transmitInterval = std::uint32_t(numberOr(root, "LoRa_Transmit_Interval", 1));
    s.portMode = portModeCode(textOr(root, "LoRa_FPort"));
    s.frequencySubBand = std::uint8_t(numberOr(root, "LoRa_Frequency_SubBand", 1));
    s.linkCheckPeriod = std::uint8_t(numberOr(root, "LoRa_LNCHECK", 5));

    // A hex text longer than its field cannot come from the parameter window;
    // keeping only part of a key would load a device that silently fails to
    // join, so the compile is refused instead.
    auto readHex = [&](const char *element, auto &field) -> Status {
        const QString text = textOr(root, element);
        const std::optional<QByteArray> bytes = hexTextToBytes(text, int(field.size()));
        if (!bytes) {
            return Status::failure(
                QStringLiteral(
                    "\"%1\": the element %2 holds %3 characters; its field takes at most %4 "
                    "hexadecimal digits (%5 bytes)")
                    .arg(displayPath(pathForMessages), QLatin1String(element))
                    .arg(text.size())
                    .arg(2 * field.size())
                    .arg(field.size()));
        }
        std::copy_n(reinterpret_cast<const std::uint8_t *>(bytes->constData()), field.size(),
                    field.begin());
        return {};
    };
    // Only the fields of the chosen activation method are read; the others
    // keep their zero default whatever the file holds.
    if (Status st = readHex("LoRa_JoinEUI", s.joinEui); !st)
        return st;
    if (s.activationMethod == 0) {
        if (Status st = readHex("LoRa_Device_Address", s.deviceAddress); !st)
            return st;
        if (Status st = readHex("LoRa_Network_Session_Key", s.networkSessionKey); !st)
            return st;
        if (Status st = readHex("LoRa_Application_Session_Key", s.applicationSessionKey); !st)
            return st;
    } else {
        if (Status st = readHex("LoRa_Application_Key", s.applicationKey); !st)
            return st;
    }
    return {};
}

Status BankCompiler::Read_Access_Table(std::uint32_t loadAddress, const QDomNode &ruleRoot,
                                       const QString &pathForMessages) {
    m_settings.uplinkTableAddress = loadAddress + A::kUplinkTable;
    m_settings.downlinkTableAddress = loadAddress + A::kDownlinkTable;
    m_settings.uplinkCount = 0;
    m_settings.downlinkCount = 0;
    m_uplink.fill(RuleRecord());
    m_downlink.fill(RuleRecord());
    if (ruleRoot.isNull())
        return {};
    // A missing list compiles as an empty one.
    if (Status s = readTable(xml::childElement(ruleRoot, QStringLiteral("LoRaWAN_Uplink")), true,
                             pathForMessages);
        !s)
        return s;
    return readTable(xml::childElement(ruleRoot, QStringLiteral("LoRaWAN_Downlink")), false,
                     pathForMessages);
}

Status BankCompiler::readTable(const QDomElement &list, bool uplink,
                               const QString &pathForMessages) {
    RuleTable &table = uplink ? m_uplink : m_downlink;
    int count = 0;
    for (QDomNode node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const RowAttributes row(node);
        if (!compilesAsRule(node, row.values[RowAttributes::Enable]))
            continue;
        if (count == A::kTableRecords) {
            return Status::failure(
                QStringLiteral("\"%1\": the list %2 holds more than %3 enabled rules; the device's "
                               "table has room for %3")
                    .arg(displayPath(pathForMessages), list.tagName())
                    .arg(A::kTableRecords));
        }
        RuleRecord &record = table[count];
        record.startByte = std::uint16_t(row.numberOr(RowAttributes::StartByte, 0));
        record.numByte = std::uint16_t(row.numberOr(RowAttributes::NumByte, 0));
        record.port = m_settings.portMode == 1
                          ? std::uint8_t(row.numberOr(RowAttributes::FPort, R::kFixedPort))
                          : R::kFixedPort;
        if (uplink) {
            record.triggers = (row.isY(RowAttributes::OnChange) ? R::kOnChangeBit : 0) |
                              (row.isY(RowAttributes::OnCmd) ? R::kOnCmdBit : 0) |
                              (row.isY(RowAttributes::OnTimer) ? R::kOnTimerBit : 0);
            record.time = std::uint32_t(row.numberOr(RowAttributes::Time, R::kTimeFallback));
        }
        ++count;
    }
    (uplink ? m_settings.uplinkCount : m_settings.downlinkCount) = std::uint16_t(count);
    return {};
}

int BankCompiler::Image_Access_Bank() {
    QByteArray image(A::kSize, '\0');
    auto *b = reinterpret_cast<std::uint8_t *>(image.data());
    const LoRaWANSettings &s = m_settings;
    std::uint8_t *block = b + A::kSettings;
    put8(block + S::kRfBand, s.rfBand);
    put8(block + S::kNetworkType, s.networkType);
    put8(block + S::kActivationMethod, s.activationMethod);
    put8(block + S::kDataRate, s.dataRate);
    std::copy(s.deviceAddress.begin(), s.deviceAddress.end(), block + S::kDeviceAddress);
    std::copy(s.joinEui.begin(), s.joinEui.end(), block + S::kJoinEui);
    std::copy(s.networkSessionKey.begin(), s.networkSessionKey.end(),
              block + S::kNetworkSessionKey);
    std::copy(s.applicationSessionKey.begin(), s.applicationSessionKey.end(),
              block + S::kApplicationSessionKey);
    std::copy(s.applicationKey.begin(), s.applicationKey.end(), block + S::kApplicationKey);
    put8(block + S::kAdaptiveDataRate, s.adaptiveDataRate);
    put8(block + S::kTransmissionType, s.transmissionType);
    put8(block + S::kPayloadSize, s.payloadSize);
    put8(block + S::kPortMode, s.portMode);
    put32(block + S::kTransmitInterval, s.transmitInterval);
    put32(block + S::kUplinkTableAddress, s.uplinkTableAddress);
    put32(block + S::kDownlinkTableAddress, s.downlinkTableAddress);
    put16(block + S::kUplinkCount, s.uplinkCount);
    put16(block + S::kDownlinkCount, s.downlinkCount);
    put8(block + S::kFrequencySubBand, s.frequencySubBand);
    put8(block + S::kLinkCheckPeriod, s.linkCheckPeriod);

    auto writeTable = [](std::uint8_t *at, const RuleTable &table) {
        for (const RuleRecord &r : table) {
            put16(at + R::kStartByte, r.startByte);
            put16(at + R::kNumByte, r.numByte);
            put8(at + R::kTriggers, r.triggers);
            put8(at + R::kPort, r.port);
            put32(at + R::kTime, r.time);
            at += A::kRecordSize;
        }
    };
    writeTable(b + A::kUplinkTable, m_uplink);
    writeTable(b + A::kDownlinkTable, m_downlink);
    m_accessImage = image;
    return int(m_accessImage.size());
}

// ---------------------------------------------------------------------------
// The whole compile and the files
// ---------------------------------------------------------------------------

Status BankCompiler::Compile_Banks(const QString &parameterFilePath, const QString &ruleFilePath) {
    const Result<ProjectDocuments> documents =
        loadProjectDocuments(parameterFilePath, ruleFilePath);
    if (!documents) {
        m_parameterImage.clear();
        m_accessImage.clear();
        return Status::failure(documents.error());
    }
    return Compile_Banks(documents.value());
}

Status BankCompiler::Compile_Banks(const ProjectDocuments &documents) {
    // Nothing of an earlier compile may be saved after a refused one.
    m_parameterImage.clear();
    m_accessImage.clear();

    Default_Parameter_Bank();
    Default_LoRaWAN_Block();
    if (documents.parameters) {
        const QDomNode root = documents.parameters->root();
        Fill_Parameter_Bank(root);
        if (Status s = readLoRaWANSettings(root, documents.parameterFilePath); !s)
            return s;
    }
    put32(m_parameterBank.data() + P::kLoadAddress, A::kLoadAddress);
    if (Status s = Read_Access_Table(A::kLoadAddress,
                                     documents.rules ? documents.rules->root() : QDomNode(),
                                     documents.ruleFilePath);
        !s)
        return s;
    Image_Parameter_Bank();
    Image_Access_Bank();
    return {};
}

Status BankCompiler::Save_Bank_Files(const QString &configurationFolder) const {
    return writeBankFiles(QDir(configurationFolder).filePath(QLatin1String(bank::kBinFolderName)));
}

Status BankCompiler::writeBankFiles(const QString &folder) const {
    if (m_parameterImage.size() != P::kSize || m_accessImage.size() != A::kSize)
        return Status::failure(QStringLiteral("No bank has been compiled; nothing was written"));
    if (Status s = ensureFolder(folder, true); !s)
        return s;
    const QDir dir(folder);
    if (Status s = writeFileAtomically(dir.filePath(QLatin1String(bank::kParameterBankFileName)),
                                       m_parameterImage);
        !s)
        return s;
    return writeFileAtomically(dir.filePath(QLatin1String(bank::kAccessBankFileName)),
                               m_accessImage);
}

} // namespace lf
