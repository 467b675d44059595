#include "params/ParameterFile.h"

#include "common/BuildInfo.h"

#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "params/RegionalRules.h"

#include <QFileInfo>

namespace lf {

namespace {

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

QString flagText(bool flag) {
    return flag ? kOne : kZero;
}

// An item text as a list shows it, or a list index for the serial lists.
QString indexText(int index) {
    return QString::number(index < 0 ? -1 : index);
}

const char *const kPrimaryDns[] = {"Eth_Conn_Primary_DNS1", "Eth_Conn_Primary_DNS2",
                                   "Eth_Conn_Primary_DNS3", "Eth_Conn_Primary_DNS4"};
const char *const kSecondaryDns[] = {"Eth_Conn_Secondary_DNS1", "Eth_Conn_Secondary_DNS2",
                                     "Eth_Conn_Secondary_DNS3", "Eth_Conn_Secondary_DNS4"};
const char *const kIp[] = {"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"};
const char *const kMask[] = {"Ethernet_SM1", "Ethernet_SM2", "Ethernet_SM3", "Ethernet_SM4"};
const char *const kGateway[] = {"Ethernet_GAT1", "Ethernet_GAT2", "Ethernet_GAT3", "Ethernet_GAT4"};

class Reader {
public:
    explicit Reader(const QDomNode &root) : m_root(root) {}

    std::optional<QString> text(const char *name) const {
        return xml::childText(m_root, QLatin1String(name));
    }

    void readText(const char *name, QString &value) const {
        if (const auto stored = text(name))
            value = *stored;
    }

    void readOctets(const char *const (&names)[4], Octets &octets) const {
        for (std::size_t i = 0; i < 4; ++i)
            readText(names[i], octets[i]);
    }

    void readFlag(const char *name, bool &value) const {
        if (const auto stored = text(name))
            value = *stored == kOne;
    }

    // The item whose text equals the stored one ignoring letter case; -1 when
    // none does. A missing element keeps the default.
    void readItem(const char *name, const QStringList &list, int &index) const {
        if (const auto stored = text(name))
            index = matchItem(list, *stored);
    }

    // A list position; text that is not a number counts as the default, and a
    // position outside the list leaves it without a selection.
    void readIndex(const char *name, int listSize, int &index) const {
        const auto stored = text(name);
        if (!stored)
            return;
        const int parsed = decimalOr(*stored, index);
        index = parsed >= 0 && parsed < listSize ? parsed : -1;
    }

    static int matchItem(const QStringList &list, const QString &text) {
        for (int i = 0; i < list.size(); ++i) {
            if (equalsIgnoringAsciiCase(list.at(i), text))
                return i;
        }
        return -1;
    }

private:
    QDomNode m_root;
};

} // namespace

QList<QPair<QString, QString>> parameterElements(const ParameterSet &p) {
    QList<QPair<QString, QString>> elements;
    const auto add = [&elements](const char *name, const QString &text) {
        elements.append({QLatin1String(name), text});
    };
    const auto addOctets = [&add](const char *const(&names)[4], const Octets &octets) {
        for (std::size_t i = 0; i < 4; ++i)
            add(names[i], octets[i]);
    };
    add("Eth_Conn_Device_Name", p.deviceName);
    add("Eth_Conn_DHCP_Cable", flagText(p.dhcpCable));
    add("Eth_Conn_DHCP_WiFi", flagText(p.dhcpWiFi));
    add("Eth_Conn_Enable_DNS", flagText(p.enableDns));
    addOctets(kPrimaryDns, p.primaryDns);
    addOctets(kSecondaryDns, p.secondaryDns);
    add("LoRa_RF_Band", p.rfBandText());
    add("LoRa_Network_Type", p.networkTypeText());
    add("LoRa_Adaptive_DataRate", flagText(p.adaptiveDataRate));
    add("LoRa_DataRate", p.dataRateText());
    add("LoRa_Transmission_Type", p.transmissionTypeText());
    add("LoRa_Payload_Size", p.payloadSize);
    add("LoRa_Activation_Method", p.activationMethodText());
    add("LoRa_Device_Address", p.deviceAddress);
    add("LoRa_JoinEUI", p.joinEui);
    add("LoRa_Network_Session_Key", p.networkSessionKey);
    add("LoRa_Application_Session_Key", p.applicationSessionKey);
    add("LoRa_Application_Key", p.applicationKey);
    add("LoRa_FPort", p.fPortText());
    add("LoRa_Frequency_SubBand", p.frequencySubBandText());
    add("LoRa_LNCHECK", p.linkCheck);
    addOctets(kIp, p.ipAddress);
    addOctets(kMask, p.subnetMask);
    addOctets(kGateway, p.gateway);
    add("Ethernet_EN_GAT", flagText(p.gatewayEnabled));
    add("SERIAL_SERIAL", indexText(p.serialInterface));
    add("SERIAL_BAUDRATE", indexText(p.baudRate));
    add("SERIAL_PARITY", indexText(p.parity));
    add("SERIAL_STOPBITS", indexText(p.stopBits));
    return elements;
}

ParameterSet readParameters(const QDomNode &root) {
    ParameterSet p;
    const Reader r(root);

    r.readText("Eth_Conn_Device_Name", p.deviceName);
    r.readFlag("Eth_Conn_DHCP_Cable", p.dhcpCable);
    p.dhcpWiFi = false;
    r.readFlag("Eth_Conn_Enable_DNS", p.enableDns);
    r.readOctets(kPrimaryDns, p.primaryDns);
    r.readOctets(kSecondaryDns, p.secondaryDns);

    // The data-rate list belongs to the band: read the band, rebuild the list
    // (its first item selected), and only then match the stored data rate.
    r.readItem("LoRa_RF_Band", rfBandTexts(), p.rfBand);
    p.selectBand(p.rfBand);
    if (const auto stored = r.text("LoRa_DataRate")) {
        const int match = Reader::matchItem(dataRateItems(p.rfBandText()), *stored);
        if (match >= 0)
            p.dataRate = match;
    }
    r.readItem("LoRa_Network_Type", items::networkTypes(), p.networkType);
    r.readFlag("LoRa_Adaptive_DataRate", p.adaptiveDataRate);
    r.readItem("LoRa_Transmission_Type", items::transmissionTypes(), p.transmissionType);
    r.readItem("LoRa_Activation_Method", items::activationMethods(), p.activationMethod);
    r.readText("LoRa_Device_Address", p.deviceAddress);
    r.readText("LoRa_JoinEUI", p.joinEui);
    r.readText("LoRa_Network_Session_Key", p.networkSessionKey);
    r.readText("LoRa_Application_Session_Key", p.applicationSessionKey);
    r.readText("LoRa_Application_Key", p.applicationKey);
    r.readItem("LoRa_FPort", items::fPorts(), p.fPort);
    r.readItem("LoRa_Frequency_SubBand", items::frequencySubBands(), p.frequencySubBand);
    r.readText("LoRa_LNCHECK", p.linkCheck);
    // The stored payload only records the last save: the field always shows
    // the maximum of the band and data rate.
    p.recomputePayload();

    r.readOctets(kIp, p.ipAddress);
    r.readOctets(kMask, p.subnetMask);
    r.readOctets(kGateway, p.gateway);
    r.readFlag("Ethernet_EN_GAT", p.gatewayEnabled);

    r.readIndex("SERIAL_SERIAL", int(items::serialInterfaces().size()), p.serialInterface);
    r.readIndex("SERIAL_BAUDRATE", int(items::baudRates().size()), p.baudRate);
    r.readIndex("SERIAL_PARITY", int(items::parities().size()), p.parity);
    r.readIndex("SERIAL_STOPBITS", int(items::stopBits().size()), p.stopBits);
    return p;
}

Result<ParameterSet> loadParameterFile(const QString &path) {
    if (!QFileInfo::exists(path))
        return defaultParameters();
    Result<XmlDocument> document = XmlDocument::load(path);
    if (!document)
        return Result<ParameterSet>::failure(document.error());
    return readParameters(document->root());
}

void writeParameters(const ParameterSet &parameters, XmlDocument &document) {
    document.clear();
    QDomElement root = document.addRoot(kParameterRootName);
    document.appendComment(kProjectFileComment);
    for (const auto &[name, text] : parameterElements(parameters))
        xml::addTextChild(root, name, text);
}

Status saveParameterFile(const ParameterSet &parameters, const QString &path) {
    XmlDocument document;
    writeParameters(parameters, document);
    return document.save(path);
}

} // namespace lf
