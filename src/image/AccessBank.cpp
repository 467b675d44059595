// The access-table bank (bank 2) of the bank compiler: the LoRaWAN settings
// block and the two rule tables.

#include "image/BankCompiler.h"

#include "common/Paths.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "common/XmlDocument.h"
#include "image/BankBytes.h"
#include "image/ParGenReading.h"
#include "lorawan/RuleFileNames.h"

#include <algorithm>

namespace lf {

namespace {

namespace A = bank::access;
namespace S = bank::access::settings;
namespace R = bank::access::record;
using bank::put16;
using bank::put32;
using bank::put8;
using pargenread::numberOr;
using pargenread::textOr;

// The attributes of one rule row, read in one pass over the row's attribute
// map: the rule lists are the bulk of a compile, and looking each attribute up
// by name costs several times more.
struct RowAttributes {
    // Count is the array size and is not an attribute; the order of the names must match the names
    // array in the constructor.
    enum Name { Enable, StartByte, NumByte, OnChange, OnCmd, OnTimer, Time, FPort, Count };
    // The values' bytes: numbers and flags are read from them directly.
    std::optional<std::string_view> values[Count];

    explicit RowAttributes(const xml::Node &node) {
        static constexpr rulefile::Name names[Count] = {
            rulefile::kEnable, rulefile::kStartByte, rulefile::kNumByte, rulefile::kOnChange,
            rulefile::kOnCmd,  rulefile::kOnTimer,   rulefile::kTime,    rulefile::kFPort};
        // One pass fills values at the index of each matching name.
        xml::attributeBytes(node, names, values);
    }
    // An absent attribute gives the fallback; present text goes to decimalUtf8Or with the same
    // fallback.
    int numberOr(Name name, int fallback) const {
        return values[name] ? decimalUtf8Or(*values[name], fallback) : fallback;
    }
    // Not trimmed: " Y" is not Y.
    bool isY(Name name) const {
        // Exactly one byte, Y or y: "Yes", "" and " Y" all count as not set.
        return values[name] && values[name]->size() == 1 &&
               ((*values[name])[0] == 'Y' || (*values[name])[0] == 'y');
    }
};

} // namespace

// Resets the settings and every record of both tables to their default-constructed values.
void BankCompiler::Default_LoRaWAN_Block() {
    m_settings = LoRaWANSettings();
    m_uplink.fill(RuleRecord());
    m_downlink.fill(RuleRecord());
}

// Fields left unset fall back to fixed values: payload size 1, transmit interval 1, sub-band 1,
// link check period 5, ADR 0. Each number is cast down to its field's width.
Status BankCompiler::readLoRaWANSettings(const xml::ChildIndex &root,
                                         const QString &pathForMessages) {
    LoRaWANSettings &s = m_settings;
    s.rfBand = rfBandCode(textOr(root, pargen::kRfBand));
    s.networkType = networkTypeCode(textOr(root, pargen::kNetworkType));
    s.activationMethod = activationMethodCode(textOr(root, pargen::kActivationMethod));
    s.adaptiveDataRate = std::uint8_t(numberOr(root, pargen::kAdaptiveDataRate, 0));
    s.dataRate = dataRateCode(textOr(root, pargen::kDataRate));
    s.transmissionType = transmissionTypeCode(textOr(root, pargen::kTransmissionType));
    s.payloadSize = std::uint8_t(numberOr(root, pargen::kPayloadSize, 1));
    s.transmitInterval = std::uint32_t(numberOr(root, pargen::kTransmitInterval, 1));
    s.portMode = portModeCode(textOr(root, pargen::kFPort));
    s.frequencySubBand = std::uint8_t(numberOr(root, pargen::kFrequencySubBand, 1));
    s.linkCheckPeriod = std::uint8_t(numberOr(root, pargen::kLinkCheck, 5));

    // A hex text longer than its field cannot come from the parameter window;
    // keeping only part of a key would load a device that silently fails to
    // join, so the compile is refused instead.
    auto readHex = [&](pargen::Name element, auto &field) -> Status {
        const QString text = textOr(root, element);
        // Returns nothing when the text has more digits than the field holds. For a 16-byte key,
        // 32 digits fit; a 34-digit text is refused with the message arguments 34, 32 and 16.
        const std::optional<QByteArray> bytes = hexTextToBytes(text, int(field.size()));
        if (!bytes) {
            return Status::failure(
                toolMessage(ToolMessage::HexTextTooLong,
                            {displayPath(pathForMessages), element, argument(text.size()),
                             argument(2 * field.size()), argument(field.size())}));
        }
        // Copies exactly field.size() bytes into the fixed array.
        std::copy_n(reinterpret_cast<const std::uint8_t *>(bytes->constData()), field.size(),
                    field.begin());
        return {};
    };
    // Only the fields of the chosen activation method are read; the others
    // keep their zero default whatever the file holds.
    if (Status st = readHex(pargen::kJoinEui, s.joinEui); !st)
        return st;
    // The join EUI is read for every method. Code 0 reads the device address and both session
    // keys; any other code reads only the application key.
    if (s.activationMethod == 0) {
        if (Status st = readHex(pargen::kDeviceAddress, s.deviceAddress); !st)
            return st;
        if (Status st = readHex(pargen::kNetworkSessionKey, s.networkSessionKey); !st)
            return st;
        if (Status st = readHex(pargen::kApplicationSessionKey, s.applicationSessionKey); !st)
            return st;
    } else {
        if (Status st = readHex(pargen::kApplicationKey, s.applicationKey); !st)
            return st;
    }
    return {};
}

Status BankCompiler::Read_Access_Table(std::uint32_t loadAddress, const xml::Node &ruleRoot,
                                       const QString &pathForMessages) {
    // Both addresses are the load address plus fixed offsets and are set even when no rules
    // follow.
    m_settings.uplinkTableAddress = loadAddress + A::kUplinkTable;
    m_settings.downlinkTableAddress = loadAddress + A::kDownlinkTable;
    // Counts and records are cleared first, so a null root or an empty list leaves empty tables. A
    // failed read may leave rows already compiled before it.
    m_settings.uplinkCount = 0;
    m_settings.downlinkCount = 0;
    m_uplink.fill(RuleRecord());
    m_downlink.fill(RuleRecord());
    if (ruleRoot.isNull())
        return {};
    // A missing list compiles as an empty one.
    if (Status s =
            readTable(xml::childElement(ruleRoot, rulefile::kUplinkList), true, pathForMessages);
        !s)
        return s;
    // Reached only when the uplink list compiled; its failure stops before the downlink list.
    return readTable(xml::childElement(ruleRoot, rulefile::kDownlinkList), false, pathForMessages);
}

Status BankCompiler::readTable(const xml::Node &list, bool uplink, const QString &pathForMessages) {
    RuleTable &table = uplink ? m_uplink : m_downlink;
    int count = 0;
    for (xml::Node node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // A comment or stray text in a hand-edited list: passed over here,
        // without a look at attributes it cannot have.
        if (!node.isElement())
            continue;
        const RowAttributes row(node);
        // compilesAsRule decides from the node and its Enable value; rows it rejects take no slot.
        if (!compilesAsRule(node, row.values[RowAttributes::Enable]))
            continue;
        // A table may be completely full; the refusal comes only when one more compiling row
        // arrives after kTableRecords rows.
        if (count == A::kTableRecords) {
            return Status::failure(
                toolMessage(ToolMessage::TooManyRules, {displayPath(pathForMessages), list.name(),
                                                        argument(A::kTableRecords)}));
        }
        RuleRecord &record = table[count];
        record.startByte = std::uint16_t(row.numberOr(RowAttributes::StartByte, 0));
        record.numByte = std::uint16_t(row.numberOr(RowAttributes::NumByte, 0));
        // With port mode 1, each row may give its own FPort, defaulting to kFixedPort; in any
        // other mode, every row gets kFixedPort.
        record.port = m_settings.portMode == 1
                          ? std::uint8_t(row.numberOr(RowAttributes::FPort, R::kFixedPort))
                          : R::kFixedPort;
        // Triggers and time are uplink-only; downlink records keep the defaults from the reset in
        // Read_Access_Table.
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
    // The image is zero-filled, so every byte no put or copy reaches stays zero.
    QByteArray image(A::kSize, '\0');
    auto *b = reinterpret_cast<std::uint8_t *>(image.data());
    const LoRaWANSettings &s = m_settings;
    std::uint8_t *block = b + A::kSettings;
    put8(block + S::kRfBand, s.rfBand);
    put8(block + S::kNetworkType, s.networkType);
    put8(block + S::kActivationMethod, s.activationMethod);
    put8(block + S::kDataRate, s.dataRate);
    // All key fields are copied whatever the method; those not read for it hold what m_settings
    // had before.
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

    // Every record of the table is written, including unused ones past the count, which hold
    // default records.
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
    // The image is kept for later use; its size is always A::kSize.
    m_accessImage = image;
    return int(m_accessImage.size());
}

} // namespace lf
