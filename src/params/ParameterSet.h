#pragma once

#include "common/Result.h"

#include <QString>
#include <QStringList>

#include <array>

namespace lf {

// The fixed items of the parameter window's drop-down lists (the data-rate
// list depends on the band: RegionalRules.h). The texts are stored in
// ParGen.xml as they are here, whatever the language.
namespace items {
const QStringList &networkTypes();      // "Private", "Public"
const QStringList &transmissionTypes(); // "Unconfirmed", "Confirmed"
const QStringList &activationMethods(); // ABP, OTAA
const QStringList &fPorts();            // "Fixed", "Variable"
const QStringList &frequencySubBands(); // "1" .. "8"
const QStringList &serialInterfaces();  // "RS232", "RS485"
const QStringList &baudRates();         // "1200" .. "115200"
const QStringList &parities();          // "NONE", "ODD", "EVEN"
const QStringList &stopBits();          // "1 Stop Bits", "2 Stop Bits"

// The item at index, or "" for no selection (-1) and any index outside.
QString at(const QStringList &list, int index);
} // namespace items

using Octets = std::array<QString, 4>;

// The communication parameters of one configuration, held as the parameter
// window holds them: edit texts as typed, check-box flags, and for every
// drop-down list the index of its selected item (-1 for no selection).
struct ParameterSet {
    // Ethernet connection
    QString deviceName;
    bool dhcpCable = false;
    bool dhcpWiFi = false; // never set: the device has no Wi-Fi
    bool enableDns = false;
    Octets primaryDns{QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("8"),
                      QStringLiteral("8")};
    Octets secondaryDns{QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("4"),
                        QStringLiteral("4")};

    // LoRaWAN
    int rfBand = 0;   // rfBandTexts()
    int dataRate = 6; // dataRateTable(rfBand)
    int networkType = 0;
    bool adaptiveDataRate = false;
    int transmissionType = 0;
    QString payloadSize = QStringLiteral("230");
    int activationMethod = 0;
    QString deviceAddress;
    QString joinEui;
    QString networkSessionKey;
    QString applicationSessionKey;
    QString applicationKey;
    int fPort = 0;
    int frequencySubBand = 0;
    QString linkCheck = QStringLiteral("5");

    // Ethernet
    Octets ipAddress{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                     QStringLiteral("10")};
    Octets subnetMask{QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"),
                      QStringLiteral("0")};
    Octets gateway{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                   QStringLiteral("1")};
    bool gatewayEnabled = false;

    // Serial
    int serialInterface = 0;
    int baudRate = 7;
    int parity = 0;
    int stopBits = 0;

    bool operator==(const ParameterSet &) const = default;

    // The texts the lists show for the selected items ("" for none).
    QString rfBandText() const;
    QString dataRateText() const;
    QString networkTypeText() const { return items::at(items::networkTypes(), networkType); }
    QString transmissionTypeText() const {
        return items::at(items::transmissionTypes(), transmissionType);
    }
    QString activationMethodText() const {
        return items::at(items::activationMethods(), activationMethod);
    }
    QString fPortText() const { return items::at(items::fPorts(), fPort); }
    QString frequencySubBandText() const {
        return items::at(items::frequencySubBands(), frequencySubBand);
    }

    bool isAbp() const { return activationMethod == 0; }

    // The largest payload of the band and data rate (0 when either is unset).
    int maxPayload() const;
    // The payload field always shows the band's maximum.
    void recomputePayload() { payloadSize = QString::number(maxPayload()); }
    // Picks another band the way the window does: the data-rate list is
    // rebuilt with its first item selected and the payload recomputed.
    void selectBand(int bandIndex);
};

// The values for a configuration without ParGen.xml.
inline ParameterSet defaultParameters() {
    return ParameterSet{};
}

} // namespace lf
