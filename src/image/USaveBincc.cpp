/*
 * Compiles a configuration into two byte images. The parameter bank comes from the values of
 * ParGen.xml; the access bank holds a LoRaWAN settings block followed by the uplink and downlink
 * rule tables. Compile_Banks clears the previous images and resets all state to defaults, then
 * fills the parameter bank and settings from the parameter document, stamps the access table's
 * load address, reads both rule lists, and only then builds the images. writeBankFiles writes them
 * only when both have their full size, so a refused compile is never saved. The file-local helpers
 * and conversion functions turn XML texts into stored codes and little-endian fields.
 */
#include "image/USaveBincc.h"

#include "common/AtomicFile.h"
#include "common/ToolMessages.h"
#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "session/ProjectFiles.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleFileNames.h"
#include "params/ParameterFileNames.h"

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
    // Little-endian: 0x1234 stores 0x34, then 0x12.
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}
// Writes four bytes lowest first, so 0x12345678 stores 78 56 34 12; bits beyond 32 are dropped.
void put32(std::uint8_t *at, qint64 value) {
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

// The reading rule of the parameter file: the text of the root's child element
// of that name; a missing (or unreadable) element gives the fallback.
QString textOr(const QDomNode &root, pargen::Name name, const QString &fallback = QString()) {
    return xml::childText(root, name).value_or(fallback);
}
int numberOr(const QDomNode &root, pargen::Name name, int fallback) {
    const std::optional<QString> text = xml::childText(root, name);
    return text ? decimalOr(*text, fallback) : fallback;
}
// Flags compare exactly, without trimming.
bool isExactly(const QDomNode &root, pargen::Name name, const char *wanted) {
    const std::optional<QString> text = xml::childText(root, name);
    return text && *text == QLatin1String(wanted);
}

// The attributes of one rule row, read in one pass over the row's attribute
// map: the rule lists are the bulk of a compile, and looking each attribute up
// by name costs several times more.
struct RowAttributes {
    // Count is the number of attribute names and the size of values; the enumerators index values
    // and names alike.
    enum Name { Enable, StartByte, NumByte, OnChange, OnCmd, OnTimer, Time, FPort, Count };
    // An entry stays empty when the row has no such attribute, and the readers then use their
    // fallback.
    std::optional<QString> values[Count];

    explicit RowAttributes(const QDomNode &node) {
        static constexpr rulefile::Name names[Count] = {
            rulefile::kEnable,  rulefile::kStartByte, rulefile::kNumByte, rulefile::kOnChange,
            rulefile::kOnCmd,   rulefile::kOnTimer,   rulefile::kTime,    rulefile::kFPort};
        const QDomNamedNodeMap map = node.attributes();
        // Each attribute of the row is compared against the eight names; attributes with any other
        // name are ignored.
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
    // A missing attribute gives the fallback; a present one is parsed by decimalOr with the same
    // fallback.
    int numberOr(Name name, int fallback) const {
        return values[name] ? decimalOr(*values[name], fallback) : fallback;
    }
    // Not trimmed: " Y" is not Y.
    bool isY(Name name) const {
        // Case is ignored through asciiUpper, so "y" counts as Y.
        return values[name] && asciiUpper(*values[name]) == QLatin1String("Y");
    }
};

// Lets the code conversions below ignore case and whatever trimControl removes around the text.
QString trimmedUpper(const QString &text) {
    return asciiUpper(trimControl(text));
}

// Returns the value 0 to 15 of one hex digit in either case, or -1 for any other character.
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
    // Matching uses the trimmed, upper-cased text, so "eu868" gives 5; an unlisted text gives 0,
    // the same code as AS923.
    const QString key = trimmedUpper(text);
    for (const auto &band : bands) {
        if (key == QLatin1String(band.name))
            return band.code;
    }
    return 0;
}

std::uint8_t networkTypeCode(const QString &text) {
    // Any case of PUBLIC gives 1; everything else, an empty text included, gives 0.
    return trimmedUpper(text) == QLatin1String("PUBLIC") ? 1 : 0;
}

std::uint8_t activationMethodCode(const QString &text) {
    // Only this one activation text gives 1; any other text gives 0, which readLoRaWANSettings
    // treats as the session-key set of fields.
    return trimmedUpper(text) == QLatin1String("OVER-THE-AIR ACTIVATION [OTAA]") ? 1 : 0;
}

std::uint8_t dataRateCode(const QString &text) {
    // Takes the number before the first dash, so "3-anything" gives 3 and a text without a dash
    // gives 0. The stored byte keeps only the low 8 bits of the number.
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return 0;
    return std::uint8_t(decimalOr(trimControl(text.left(dash)), 0));
}

std::uint8_t transmissionTypeCode(const QString &text) {
    // The comparison is exact, case-sensitive and untrimmed, so "confirmed" or " Confirmed" gives
    // 0.
    return text == QLatin1String("Confirmed") ? 1 : 0;
}

std::uint8_t portModeCode(const QString &text) {
    return isVariablePortText(text) ? 1 : 0;
}

// Short texts are padded with leading zeros to 2 × size digits. For size 2, "ABC" becomes "0ABC"
// and gives 0x0A 0xBC; an empty text gives all zeros.
std::optional<QByteArray> hexTextToBytes(const QString &text, int size) {
    const int digits = 2 * size;
    // A text with more digits than the field holds is refused rather than cut.
    if (text.size() > digits)
        return std::nullopt;
    const QString padded = QString(digits - text.size(), u'0') + text;
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        const int high = hexDigit(padded.at(2 * i));
        const int low = hexDigit(padded.at(2 * i + 1));
        // A pair containing a character that is not a hex digit stores 0 for that byte instead of
        // failing.
        bytes[i] = char(high < 0 || low < 0 ? 0 : high * 16 + low);
    }
    return bytes;
}

// Sums every byte before the checksum offset as unsigned values, wrapping modulo 2^32.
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
    // The whole bank is zeroed first, so any byte that no later step writes is 0.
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
    // The zeroed field keeps the remainder after the version bytes, which omit the last byte of
    // kVersionTextBytes.
    std::memcpy(b + P::kVersionText, kVersionTextBytes, sizeof kVersionTextBytes - 1);

    // One byte per character; the last byte stays zero so the name is terminated.
    const QString name = textOr(root, pargen::kDeviceName);
    std::fill_n(b + P::kDeviceName, P::kDeviceNameSize, 0);
    // Each character keeps only its low byte, so U+0141 stores 0x41.
    for (qsizetype i = 0; i < std::min<qsizetype>(name.size(), P::kDeviceNameMaxChars); ++i)
        b[P::kDeviceName + i] = std::uint8_t(name.at(i).unicode() & 0xFF);

    std::uint16_t dhcp = 0;
    if (isExactly(root, pargen::kDhcpCable, "1"))
        dhcp |= P::kDhcpCableBit;
    if (isExactly(root, pargen::kDhcpWiFi, "1"))
        dhcp |= P::kDhcpWiFiBit;
    put16(b + P::kDhcpFlags, dhcp);

    std::fill_n(b + P::kSecondaryDns, P::kAddressSize, 0);
    std::fill_n(b + P::kPrimaryDns, P::kAddressSize, 0);
    // DNS octets are written only when the flag is exactly "1"; otherwise both addresses stay
    // zero.
    if (isExactly(root, pargen::kEnableDns, "1")) {
        for (int i = 0; i < 4; ++i) {
            put8(b + P::kSecondaryDns + i,
                 numberOr(root, pargen::kSecondaryDns[i], P::kSecondaryDnsFallback[i]));
            put8(b + P::kPrimaryDns + i, numberOr(root, pargen::kPrimaryDns[i], P::kPrimaryDnsFallback[i]));
        }
    }

    put32(b + P::kFixed420, P::kFixed420Value);
    put8(b + P::kFixed429, P::kFixed429Value);
    put8(b + P::kFixed435, P::kFixed435Value);
    put8(b + P::kDataBits, P::kDataBitsValue);

    const bool gatewayEnabled = isExactly(root, pargen::kGatewayEnabled, "1");
    for (int i = 0; i < 4; ++i) {
        put8(b + P::kEthernetIp + i, numberOr(root, pargen::kIp[i], P::kIpFallback[i]));
        put8(b + P::kSubnetMask + i, numberOr(root, pargen::kSubnetMask[i], P::kMaskFallback[i]));
        // When the gateway flag is not exactly "1", the file's gateway octets are ignored.
        put8(b + P::kGateway + i, gatewayEnabled
                                      ? numberOr(root, pargen::kGateway[i], P::kGatewayFallback[i])
                                      : P::kDisabledGateway[i]);
    }

    // Stored inverted: only the exact text "0" gives 1.
    put8(b + P::kSerialFlag, isExactly(root, pargen::kSerialInterface, "0") ? 1 : 0);
    const int baudIndex = numberOr(root, pargen::kBaudRate, P::kBaudIndexFallback);
    // An index outside kBaudTable, such as -1, stores kBaudOutsideTable rather than a table entry.
    put32(b + P::kBaudRate, baudIndex >= 0 && baudIndex < int(std::size(P::kBaudTable))
                                ? P::kBaudTable[baudIndex]
                                : P::kBaudOutsideTable);
    put8(b + P::kParity, numberOr(root, pargen::kParity, 0));
    const int stopBits = numberOr(root, pargen::kStopBits, 0);
    // A value of 1 is stored as 2; other values pass through unchanged.
    put8(b + P::kStopBits, stopBits == 1 ? 2 : stopBits);
}

void BankCompiler::Image_Parameter_Bank() {
    // Must run after every field, the load address included, is final, since the sum is taken only
    // once, here.
    put32(m_parameterBank.data() + P::kChecksum, parameterBankChecksum(m_parameterBank.data()));
    // An image length of P::kSize is what writeBankFiles checks to recognise a completed compile.
    m_parameterImage = QByteArray(reinterpret_cast<const char *>(m_parameterBank.data()), P::kSize);
}

// ---------------------------------------------------------------------------
// Access-table bank
// ---------------------------------------------------------------------------

void BankCompiler::Default_LoRaWAN_Block() {
    // Resets the settings and both rule tables to default-constructed values, so nothing of an
    // earlier compile remains.
    m_settings = LoRaWANSettings();
    m_uplink.fill(RuleRecord());
    m_downlink.fill(RuleRecord());
}

// Fills m_settings from the parameter document, converting texts through the code functions above.
// The first hex field that does not fit fails the whole read and leaves the settings partly
// filled.
Status BankCompiler::readLoRaWANSettings(const QDomNode &root, const QString &pathForMessages) {
    LoRaWANSettings &s = m_settings;
    s.rfBand = rfBandCode(textOr(root, pargen::kRfBand));
    s.networkType = networkTypeCode(textOr(root, pargen::kNetworkType));
    s.activationMethod = activationMethodCode(textOr(root, pargen::kActivationMethod));
    // Numbers are cast to the field's width, so an adaptive data rate of 300 stores 44.
    s.adaptiveDataRate = std::uint8_t(numberOr(root, pargen::kAdaptiveDataRate, 0));
    s.dataRate = dataRateCode(textOr(root, pargen::kDataRate));
    s.transmissionType = transmissionTypeCode(textOr(root, pargen::kTransmissionType));
    // Fallbacks when an element is missing: payload size 1, transmit interval 1, sub-band 1 and
    // link check period 5.
    s.payloadSize = std::uint8_t(numberOr(root, pargen::kPayloadSize, 1));
    s.transmitInterval = std::uint32_t(numberOr(root, pargen::kTransmitInterval, 1));
    s.portMode = portModeCode(textOr(root, pargen::kFPort));
    s.frequencySubBand = std::uint8_t(numberOr(root, pargen::kFrequencySubBand, 1));
    s.linkCheckPeriod = std::uint8_t(numberOr(root, pargen::kLinkCheck, 5));

    // A hex text longer than its field cannot come from the parameter window;
    // keeping only part of a key would load a device that silently fails to
    // join, so the compile is refused instead.
    auto readHex = [&](pargen::Name element, auto &field) -> Status {
        // A missing element gives an empty text, which hexTextToBytes turns into an all-zero
        // field.
        const QString text = textOr(root, element);
        const std::optional<QByteArray> bytes = hexTextToBytes(text, int(field.size()));
        // The message names the file, the element, the text's length, the number of digits allowed
        // and the field's byte count.
        if (!bytes) {
            return Status::failure(toolMessage(
                ToolMessage::HexTextTooLong,
                {displayPath(pathForMessages), element, argument(text.size()),
                 argument(2 * field.size()), argument(field.size())}));
        }
        std::copy_n(reinterpret_cast<const std::uint8_t *>(bytes->constData()), field.size(),
                    field.begin());
        return {};
    };
    // Only the fields of the chosen activation method are read; the others
    // keep their zero default whatever the file holds.
    if (Status st = readHex(pargen::kJoinEui, s.joinEui); !st)
        return st;
    // Activation code 0 reads the device address and both session keys; code 1 reads only the
    // application key. The join EUI is read in both cases.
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

Status BankCompiler::Read_Access_Table(std::uint32_t loadAddress, const QDomNode &ruleRoot,
                                       const QString &pathForMessages) {
    // The table addresses are offsets from loadAddress, so they move together with the load
    // address.
    m_settings.uplinkTableAddress = loadAddress + A::kUplinkTable;
    m_settings.downlinkTableAddress = loadAddress + A::kDownlinkTable;
    m_settings.uplinkCount = 0;
    m_settings.downlinkCount = 0;
    m_uplink.fill(RuleRecord());
    m_downlink.fill(RuleRecord());
    // Without a rule document both tables stay empty with counts of 0, as the resets above already
    // set them.
    if (ruleRoot.isNull())
        return {};
    // A missing list compiles as an empty one.
    if (Status s = readTable(xml::childElement(ruleRoot, rulefile::kUplinkList), true,
                             pathForMessages);
        !s)
        return s;
    // The downlink list is read only when the uplink list compiled, and its failure is returned
    // unchanged.
    return readTable(xml::childElement(ruleRoot, rulefile::kDownlinkList), false,
                     pathForMessages);
}

// Copies each row that compilesAsRule accepts into the next record of the uplink or downlink
// table. It then stores the number of records used in the matching count.
Status BankCompiler::readTable(const QDomElement &list, bool uplink,
                               const QString &pathForMessages) {
    RuleTable &table = uplink ? m_uplink : m_downlink;
    int count = 0;
    // A missing list is a null element whose first child is null, so the loop does not run and the
    // count becomes 0.
    for (QDomNode node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const RowAttributes row(node);
        if (!compilesAsRule(node, row.values[RowAttributes::Enable]))
            continue;
        // The limit is tested only when one more compiling row arrives, so exactly kTableRecords
        // rows fit and the next one fails.
        if (count == A::kTableRecords) {
            return Status::failure(toolMessage(
                ToolMessage::TooManyRules,
                {displayPath(pathForMessages), list.tagName(), argument(A::kTableRecords)}));
        }
        RuleRecord &record = table[count];
        // Casts keep the low 16 bits, so a StartByte of -1 stores 65535.
        record.startByte = std::uint16_t(row.numberOr(RowAttributes::StartByte, 0));
        record.numByte = std::uint16_t(row.numberOr(RowAttributes::NumByte, 0));
        // In port mode 1 each row's FPort is read, with kFixedPort when it is missing; otherwise
        // every record gets kFixedPort whatever the row says.
        record.port = m_settings.portMode == 1
                          ? std::uint8_t(row.numberOr(RowAttributes::FPort, R::kFixedPort))
                          : R::kFixedPort;
        // Downlink records keep the triggers and time of a default RuleRecord.
        if (uplink) {
            // Each trigger attribute that passes isY adds its bit, so OnChange and OnTimer set
            // give kOnChangeBit | kOnTimerBit.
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
    // The image starts all zero, so any byte that no field covers stays 0.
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

    // Every record of the table is written, used or not, so unused slots carry the values of a
    // default RuleRecord.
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
    // Returns the size of the finished image, which is A::kSize.
    return int(m_accessImage.size());
}

// ---------------------------------------------------------------------------
// The whole compile and the files
// ---------------------------------------------------------------------------

Status BankCompiler::Compile_Banks(const QString &parameterFilePath, const QString &ruleFilePath) {
    const Result<ProjectDocuments> documents =
        loadProjectDocuments(parameterFilePath, ruleFilePath);
    // A load failure also clears the images, so a following writeBankFiles reports that nothing
    // was compiled.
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

    // The defaults come first, so without a parameter document the parameter bank and the settings
    // keep them.
    Default_Parameter_Bank();
    Default_LoRaWAN_Block();
    if (documents.parameters) {
        const QDomNode root = documents.parameters->root();
        Fill_Parameter_Bank(root);
        if (Status s = readLoRaWANSettings(root, documents.parameterFilePath); !s)
            return s;
    }
    // Written after Fill_Parameter_Bank and before Image_Parameter_Bank, so the checksum is taken
    // with the load address in place.
    put32(m_parameterBank.data() + P::kLoadAddress, A::kLoadAddress);
    if (Status s = Read_Access_Table(A::kLoadAddress,
                                     documents.rules ? documents.rules->root() : QDomNode(),
                                     documents.ruleFilePath);
        !s)
        return s;
    // The images are built only here, after every read has succeeded; any earlier return leaves
    // both empty.
    Image_Parameter_Bank();
    Image_Access_Bank();
    return {};
}

Status BankCompiler::Save_Bank_Files(const QString &configurationFolder) const {
    // Writes into the folder that binFolderIn gives for the configuration folder.
    return writeBankFiles(binFolderIn(configurationFolder));
}

Status BankCompiler::writeBankFiles(const QString &folder) const {
    // Both images must have their full size. A cleared image after a refused or failed compile
    // fails here, before any folder or file is touched.
    if (m_parameterImage.size() != P::kSize || m_accessImage.size() != A::kSize)
        return Status::failure(toolMessage(ToolMessage::NothingCompiled));
    if (Status s = ensureFolder(folder, true); !s)
        return s;
    const QDir dir(folder);
    // The parameter bank file is written first, and a failure stops before the access bank file.
    // If the access bank file then fails, the new parameter bank file is already in place.
    if (Status s = writeFileAtomically(dir.filePath(QLatin1String(bank::kParameterBankFileName)),
                                       m_parameterImage);
        !s)
        return s;
    return writeFileAtomically(dir.filePath(QLatin1String(bank::kAccessBankFileName)),
                               m_accessImage);
}

} // namespace lf
