/*
 * Converts a ParameterSet to and from the flat element list of ParGen.xml. parameterElements fixes
 * the element order and text forms that writeParameters writes. readParameters does the reverse
 * through Reader, which looks up each element by name in an xml::ChildIndex and leaves a field at
 * its ParameterSet default when the element is missing. Most drop-down lists are stored as item
 * texts and matched back ignoring case; the serial lists are stored as positions and flags as "1"
 * or "0". Loading and parsing differ only in where the XML comes from. Saving rebuilds the whole
 * document and writes it with owner-only access.
 */
#include "params/ParameterFile.h"

#include "common/BuildInfo.h"
#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "params/ParameterFileNames.h"
#include "params/RegionalRules.h"
#include "platform/DocumentFiles.h"

namespace lf {

namespace {

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// readFlag treats only exactly "1" as true, so any other stored text reads back as false.
QString flagText(bool flag) {
    return flag ? kOne : kZero;
}

// An item text as a list shows it, or a list index for the serial lists.
QString indexText(int index) {
    // Every negative index is written as -1, so the file uses a single form for "no selection".
    return QString::number(index < 0 ? -1 : index);
}

class Reader {
public:
    explicit Reader(const xml::ChildIndex &values) : m_values(values) {}

    std::optional<QString> text(pargen::Name name) const { return m_values.text(name); }

    // A missing element leaves value as it was, which keeps the ParameterSet default.
    void readText(pargen::Name name, QString &value) const {
        if (const auto stored = text(name))
            value = *stored;
    }

    // Each octet is its own element and is read on its own, so a file that lacks some octets gives
    // a mix of stored and default values.
    void readOctets(const pargen::OctetNames &names, Octets &octets) const {
        for (std::size_t i = 0; i < 4; ++i)
            readText(names[i], octets[i]);
    }

    void readFlag(pargen::Name name, bool &value) const {
        if (const auto stored = text(name))
            value = *stored == kOne;
    }

    // The item whose text equals the stored one ignoring letter case; -1 when
    // none does. A missing element keeps the default.
    void readItem(pargen::Name name, const QStringList &list, int &index) const {
        // Stored text that matches no item sets -1, whereas a missing element keeps the default.
        if (const auto stored = text(name))
            index = matchItem(list, *stored);
    }

    // A list position; text that is not a number counts as the default, and a
    // position outside the list leaves it without a selection.
    void readIndex(pargen::Name name, int listSize, int &index) const {
        const auto stored = text(name);
        if (!stored)
            return;
        // The current index is the fallback for non-numeric text. Example: with baudRate at its
        // default of 7, "abc" keeps 7, "3" gives 3, and "12" lies outside the 8 baud rates and
        // gives -1.
        const int parsed = decimalOr(*stored, index);
        index = parsed >= 0 && parsed < listSize ? parsed : -1;
    }

    // Returns the first match, so items that differ only in case would always resolve to the lower
    // index.
    static int matchItem(const QStringList &list, const QString &text) {
        for (int i = 0; i < list.size(); ++i) {
            if (equalsIgnoringAsciiCase(list.at(i), text))
                return i;
        }
        return -1;
    }

private:
    // Held by reference, so a Reader must not outlive its ChildIndex; readParameters uses it only
    // within its own call.
    const xml::ChildIndex &m_values;
};

} // namespace

QList<QPair<QString, QString>> parameterElements(const ParameterSet &p) {
    QList<QPair<QString, QString>> elements;
    const auto add = [&elements](pargen::Name name, const QString &text) {
        elements.append({name, text});
    };
    const auto addOctets = [&add](const pargen::OctetNames &names, const Octets &octets) {
        for (std::size_t i = 0; i < 4; ++i)
            add(names[i], octets[i]);
    };
    // The order of these calls is the file order that writeParameters reproduces.
    add(pargen::kDeviceName, p.deviceName);
    add(pargen::kDhcpCable, flagText(p.dhcpCable));
    add(pargen::kDhcpWiFi, flagText(p.dhcpWiFi));
    add(pargen::kEnableDns, flagText(p.enableDns));
    addOctets(pargen::kPrimaryDns, p.primaryDns);
    addOctets(pargen::kSecondaryDns, p.secondaryDns);
    // Lists are written as the texts of their items, so a -1 selection becomes an empty element.
    add(pargen::kRfBand, p.rfBandText());
    add(pargen::kNetworkType, p.networkTypeText());
    add(pargen::kAdaptiveDataRate, flagText(p.adaptiveDataRate));
    add(pargen::kDataRate, p.dataRateText());
    add(pargen::kTransmissionType, p.transmissionTypeText());
    // Written as held, but readParameters never reads this element back and recomputes the payload
    // instead.
    add(pargen::kPayloadSize, p.payloadSize);
    add(pargen::kActivationMethod, p.activationMethodText());
    add(pargen::kDeviceAddress, p.deviceAddress);
    add(pargen::kJoinEui, p.joinEui);
    add(pargen::kNetworkSessionKey, p.networkSessionKey);
    add(pargen::kApplicationSessionKey, p.applicationSessionKey);
    add(pargen::kApplicationKey, p.applicationKey);
    add(pargen::kFPort, p.fPortText());
    add(pargen::kFrequencySubBand, p.frequencySubBandText());
    add(pargen::kLinkCheck, p.linkCheck);
    addOctets(pargen::kIp, p.ipAddress);
    addOctets(pargen::kSubnetMask, p.subnetMask);
    addOctets(pargen::kGateway, p.gateway);
    add(pargen::kGatewayEnabled, flagText(p.gatewayEnabled));
    // Serial lists are written as positions through indexText, not as texts.
    add(pargen::kSerialInterface, indexText(p.serialInterface));
    add(pargen::kBaudRate, indexText(p.baudRate));
    add(pargen::kParity, indexText(p.parity));
    add(pargen::kStopBits, indexText(p.stopBits));
    return elements;
}

ParameterSet readParameters(const xml::Node &root) {
    return readParameters(xml::ChildIndex(root));
}

ParameterSet readParameters(const xml::ChildIndex &values) {
    // Starts from the ParameterSet defaults; each element found in the file overrides its own
    // field.
    ParameterSet p;
    const Reader r(values);

    r.readText(pargen::kDeviceName, p.deviceName);
    r.readFlag(pargen::kDhcpCable, p.dhcpCable);
    // The Wi-Fi DHCP element is written but never read; the flag is always forced to false.
    p.dhcpWiFi = false;
    r.readFlag(pargen::kEnableDns, p.enableDns);
    r.readOctets(pargen::kPrimaryDns, p.primaryDns);
    r.readOctets(pargen::kSecondaryDns, p.secondaryDns);

    // The data-rate list belongs to the band: read the band, rebuild the list
    // (its first item selected), and only then match the stored data rate.
    r.readItem(pargen::kRfBand, rfBandTexts(), p.rfBand);
    // selectBand resets dataRate to 0, or to -1 for a band without rates, so it must come before
    // the data-rate match, which would otherwise be overwritten.
    p.selectBand(p.rfBand);
    if (const auto stored = r.text(pargen::kDataRate)) {
        // The stored rate is matched against the list of the band just read. If it is not in that
        // list, the band's first item stays selected rather than -1, which differs from readItem.
        const int match = Reader::matchItem(dataRateItems(p.rfBandText()), *stored);
        if (match >= 0)
            p.dataRate = match;
    }
    r.readItem(pargen::kNetworkType, items::networkTypes(), p.networkType);
    r.readFlag(pargen::kAdaptiveDataRate, p.adaptiveDataRate);
    r.readItem(pargen::kTransmissionType, items::transmissionTypes(), p.transmissionType);
    r.readItem(pargen::kActivationMethod, items::activationMethods(), p.activationMethod);
    r.readText(pargen::kDeviceAddress, p.deviceAddress);
    r.readText(pargen::kJoinEui, p.joinEui);
    r.readText(pargen::kNetworkSessionKey, p.networkSessionKey);
    r.readText(pargen::kApplicationSessionKey, p.applicationSessionKey);
    r.readText(pargen::kApplicationKey, p.applicationKey);
    r.readItem(pargen::kFPort, items::fPorts(), p.fPort);
    r.readItem(pargen::kFrequencySubBand, items::frequencySubBands(), p.frequencySubBand);
    r.readText(pargen::kLinkCheck, p.linkCheck);
    // The stored payload only records the last save: the field always shows
    // the maximum of the band and data rate.
    p.recomputePayload();

    // Every octet element is read independently. A missing one keeps the default, so the IP
    // address, subnet mask and gateway can mix stored and default octets.
    r.readOctets(pargen::kIp, p.ipAddress);
    r.readOctets(pargen::kSubnetMask, p.subnetMask);
    r.readOctets(pargen::kGateway, p.gateway);
    r.readFlag(pargen::kGatewayEnabled, p.gatewayEnabled);

    // The size of each list bounds the stored position, so a position beyond the end of a list
    // reads as no selection.
    r.readIndex(pargen::kSerialInterface, int(items::serialInterfaces().size()), p.serialInterface);
    r.readIndex(pargen::kBaudRate, int(items::baudRates().size()), p.baudRate);
    r.readIndex(pargen::kParity, int(items::parities().size()), p.parity);
    r.readIndex(pargen::kStopBits, int(items::stopBits().size()), p.stopBits);
    return p;
}

Result<ParameterSet> loadParameterFile(const QString &path) {
    const Result<std::optional<XmlDocument>> document = loadXmlDocumentIfPresent(path);
    if (!document)
        return Result<ParameterSet>::failure(document.error());
    // A missing file gives the defaults without any failure. A file that exists is read whatever
    // its root element is.
    return document.value() ? readParameters(document.value()->root()) : defaultParameters();
}

Result<ParameterSet> parseParameterFile(const QByteArray &bytes, const QString &pathForMessages) {
    Result<XmlDocument> document = XmlDocument::parse(bytes, pathForMessages);
    if (!document)
        return Result<ParameterSet>::failure(document.error());
    return readParameters(document->root());
}

void writeParameters(const ParameterSet &parameters, XmlDocument &document) {
    // Clearing first leaves the document holding only this root, its comment and these elements,
    // whatever it held before.
    document.clear();
    xml::Element root = document.addRoot(pargen::kRoot);
    document.appendComment(kProjectFileComment);
    for (const auto &[name, text] : parameterElements(parameters))
        xml::addTextChild(root, name, text);
}

Status saveParameterFile(const ParameterSet &parameters, const QString &path) {
    XmlDocument document;
    writeParameters(parameters, document);
    // The session keys and the application key are in it.
    return saveXmlDocument(document, path, FileAccess::OwnerOnly);
}

} // namespace lf
