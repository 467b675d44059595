/*
 * Turns a bank image back into named fields, choosing the layout by the image's size. A Reader
 * wraps the bytes and marks the bytes of every field it reads as named. decodeParameterBank or
 * decodeAccessBank then walks the layout of BankLayout.h, adding a BankField with a value and an
 * optional meaning for each field; the access side also fills the two rule lists through
 * readTable. Only after decoding does decodeBank count the non-zero bytes that no read has marked,
 * so a field must be read through the Reader to count as named.
 */
#include "image/BankDecoder.h"

#include "common/ToolMessages.h"
#include "image/BankBytes.h"
#include "image/BankCodes.h"
#include "params/ParameterSet.h"

#include <QStringList>

#include <vector>

namespace lf {

namespace {

namespace P = bank::param;
namespace A = bank::access;
namespace S = bank::access::settings;
namespace R = bank::access::record;

// Reads fields and remembers which bytes belong to a named field.
class Reader {
public:
    // Keeps a pointer into the caller's array rather than a copy, so the QByteArray must outlive
    // the Reader; there is one named flag per byte, all false at first.
    explicit Reader(const QByteArray &bytes)
        : m_bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData())),
          m_named(std::size_t(bytes.size()), false) {}

    std::uint32_t number(int offset, int size) {
        mark(offset, size);
        return bank::numberAt(m_bytes + offset, size);
    }
    QString dotted(int offset) {
        mark(offset, 4);
        return QStringLiteral("%1.%2.%3.%4")
            .arg(m_bytes[offset])
            .arg(m_bytes[offset + 1])
            .arg(m_bytes[offset + 2])
            .arg(m_bytes[offset + 3]);
    }
    // fromRawData reads in place without copying; a '\0' separator puts nothing between the pairs,
    // so bytes 0x0A 0xBC give "0ABC", while ' ' gives "0A BC".
    QString hex(int offset, int size, char separator = '\0') {
        mark(offset, size);
        const auto bytes =
            QByteArray::fromRawData(reinterpret_cast<const char *>(m_bytes + offset), size);
        return QString::fromLatin1(bytes.toHex(separator).toUpper());
    }
    // Single-byte characters up to the first zero byte.
    QString text(int offset, int size) {
        // The whole field is marked, even past the zero terminator, so bytes after the terminator
        // never count as unnamed.
        mark(offset, size);
        QString result;
        for (int i = 0; i < size && m_bytes[offset + i] != 0; ++i)
            result += QChar(m_bytes[offset + i]);
        return result;
    }
    void mark(int offset, int size) {
        for (int i = 0; i < size; ++i)
            m_named[std::size_t(offset + i)] = true;
    }
    // Counts the bytes that no read has marked and that are not zero; reading a byte twice marks
    // it no differently than reading it once.
    int unnamedNonZero() const {
        int count = 0;
        for (std::size_t i = 0; i < m_named.size(); ++i)
            count += !m_named[i] && m_bytes[i] != 0;
        return count;
    }
    const std::uint8_t *bytes() const { return m_bytes; }

private:
    const std::uint8_t *m_bytes;
    std::vector<bool> m_named;
};

// A code past the end of the list, such as 2 for a two-name list, gives "unknown" instead of
// indexing out of range.
QString listItem(std::uint32_t code, std::initializer_list<const char *> names) {
    return code < names.size() ? QLatin1String(names.begin()[code]) : QStringLiteral("unknown");
}

QString listItem(std::uint32_t code, const QStringList &names) {
    return code < std::uint32_t(names.size()) ? names.at(qsizetype(code))
                                              : QStringLiteral("unknown");
}

// Formats eight zero-padded hex digits; upper-casing also turns the prefix into "0X", which the
// replace restores, so 0xabc gives "0x00000ABC".
QString address(std::uint32_t value) {
    return QStringLiteral("0x%1")
        .arg(value, 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

void decodeParameterBank(Reader &r, DecodedBank &bank) {
    // Reads and marks the field through the Reader, and stores the unsigned number as a double in
    // the JSON value.
    auto number = [&](const char *key, int offset, int size, QString meaning = QString()) {
        bank.fields << BankField{QLatin1String(key), offset, size, double(r.number(offset, size)),
                                 meaning};
    };
    // The caller computes the value, and that Reader call is what marks the bytes.
    auto field = [&](const char *key, int offset, int size, const QString &value) {
        bank.fields << BankField{QLatin1String(key), offset, size, value, QString()};
    };
    const std::uint8_t *b = r.bytes();
    number("fixed_0", P::kFixed0, 4);
    number("fixed_4", P::kFixed4, 4);
    number("zero_8", P::kZero8, 4);
    number("fixed_12", P::kFixed12, 4);
    field("ethernet_ip", P::kEthernetIp, 4, r.dotted(P::kEthernetIp));
    field("subnet_mask", P::kSubnetMask, 4, r.dotted(P::kSubnetMask));
    field("default_gateway", P::kGateway, 4, r.dotted(P::kGateway));
    number("fixed_52", P::kFixed52, 2);
    number("fixed_54", P::kFixed54, 2);
    number("fixed_56", P::kFixed56, 2);
    // Any stored value other than 1 is shown as RS485.
    number("serial_rs232_flag", P::kSerialFlag, 1, b[P::kSerialFlag] == 1 ? "RS232" : "RS485");
    number("serial_baud_rate", P::kBaudRate, 4);
    number("fixed_420", P::kFixed420, 4);
    number("serial_parity", P::kParity, 1, listItem(b[P::kParity], items::parities()));
    number("fixed_429", P::kFixed429, 1);
    const std::uint8_t stop = b[P::kStopBits];
    // Only stop codes 0 and 2 have names; every other byte, 1 included, is shown as unknown.
    number("serial_stop_bits", P::kStopBits, 1,
           stop == 0   ? QStringLiteral("1 stop bit")
           : stop == 2 ? QStringLiteral("2 stop bits")
                       : QStringLiteral("unknown"));
    number("fixed_435", P::kFixed435, 1);
    number("serial_data_bits", P::kDataBits, 1);
    // The seven bytes after the data-bit count form one field, shown as space-separated hex.
    field("fixed_437", P::kDataBits + 1, P::kDataBitsCount - 1,
          r.hex(P::kDataBits + 1, P::kDataBitsCount - 1, ' '));
    // Read first so its bits can be named; the number call below reads the same bytes again.
    const std::uint32_t dhcp = r.number(P::kDhcpFlags, 2);
    QStringList dhcpOn;
    if (dhcp & P::kDhcpCableBit)
        dhcpOn << QStringLiteral("cable");
    if (dhcp & P::kDhcpWiFiBit)
        dhcpOn << QStringLiteral("WiFi");
    number("dhcp_flags", P::kDhcpFlags, 2,
           dhcpOn.isEmpty() ? QStringLiteral("none") : dhcpOn.join(u','));
    // Built directly so that isText can be set, which both lambdas leave false.
    bank.fields << BankField{QStringLiteral("device_name"),
                             P::kDeviceName,
                             P::kDeviceNameSize,
                             r.text(P::kDeviceName, P::kDeviceNameSize),
                             QString(),
                             true};
    field("secondary_dns", P::kSecondaryDns, 4, r.dotted(P::kSecondaryDns));
    field("primary_dns", P::kPrimaryDns, 4, r.dotted(P::kPrimaryDns));
    const std::uint32_t load = r.number(P::kLoadAddress, 4);
    number("bank2_load_address", P::kLoadAddress, 4, address(load));
    bank.fields << BankField{QStringLiteral("version_text"),
                             P::kVersionText,
                             P::kVersionTextSize,
                             r.text(P::kVersionText, P::kVersionTextSize),
                             QString(),
                             true};
    // The stored sum is kept beside the sum of the bytes as read, so checksumMatches can compare
    // them; the checksum bytes lie outside the summed range 0 .. 2043.
    bank.storedChecksum = r.number(P::kChecksum, 4);
    bank.computedChecksum = parameterBankChecksum(b);
    number("checksum", P::kChecksum, 4);
}

// The reserved bytes go into the DecodedRule rather than the RuleRecord, so readTable's comparison
// with a default RuleRecord has to check them separately.
DecodedRule readRule(Reader &r, int offset, int index) {
    DecodedRule rule;
    rule.index = index;
    rule.record.startByte = std::uint16_t(r.number(offset + R::kStartByte, 2));
    rule.record.numByte = std::uint16_t(r.number(offset + R::kNumByte, 2));
    rule.record.triggers = std::uint8_t(r.number(offset + R::kTriggers, 1));
    rule.record.port = std::uint8_t(r.number(offset + R::kPort, 1));
    rule.reserved = std::uint16_t(r.number(offset + R::kReserved, 2));
    rule.record.time = r.number(offset + R::kTime, 4);
    return rule;
}

// All 256 records are read, which marks every table byte as named whatever the count. With count
// 3, records 0 to 2 are always listed; record 5 is listed, marked beyondCount, only when a field
// or its reserved bytes are non-zero. A count above 256 lists every record.
QList<DecodedRule> readTable(Reader &r, int tableOffset, std::uint32_t count) {
    QList<DecodedRule> rules;
    for (int i = 0; i < A::kTableRecords; ++i) {
        DecodedRule rule = readRule(r, tableOffset + i * A::kRecordSize, i);
        if (std::uint32_t(i) < count) {
            rules << rule;
        } else if (!(rule.record == RuleRecord()) || rule.reserved != 0) {
            rule.beyondCount = true;
            rules << rule;
        }
    }
    return rules;
}

void decodeAccessBank(Reader &r, DecodedBank &bank) {
    const std::uint8_t *b = r.bytes();
    // Offsets are given from the start of the settings block; the lambdas add kSettings back to
    // get bank offsets for the fields and the Reader.
    auto number = [&](const char *key, int offset, int size, QString meaning = QString()) {
        bank.fields << BankField{QLatin1String(key), A::kSettings + offset, size,
                                 double(r.number(A::kSettings + offset, size)), meaning};
    };
    auto hex = [&](const char *key, int offset, int size) {
        bank.fields << BankField{QLatin1String(key), A::kSettings + offset, size,
                                 r.hex(A::kSettings + offset, size), QString()};
    };
    const std::uint8_t *s = b + A::kSettings;
    // A byte that is not any band's code shows as "unknown".
    number("rf_band", S::kRfBand, 1,
           rfBandTextOfCode(s[S::kRfBand]).value_or(QStringLiteral("unknown")));
    number("network_type", S::kNetworkType, 1, listItem(s[S::kNetworkType], {"private", "public"}));
    number("activation_method", S::kActivationMethod, 1,
           listItem(s[S::kActivationMethod], {"ABP", "OTAA"}));
    number("data_rate", S::kDataRate, 1);
    hex("device_address", S::kDeviceAddress, S::kDeviceAddressSize);
    hex("join_eui", S::kJoinEui, S::kJoinEuiSize);
    hex("network_session_key", S::kNetworkSessionKey, S::kKeySize);
    hex("application_session_key", S::kApplicationSessionKey, S::kKeySize);
    hex("application_key", S::kApplicationKey, S::kKeySize);
    number("adaptive_data_rate", S::kAdaptiveDataRate, 1);
    number("transmission_type", S::kTransmissionType, 1,
           listItem(s[S::kTransmissionType], {"unconfirmed", "confirmed"}));
    number("payload_size", S::kPayloadSize, 1);
    number("port_mode", S::kPortMode, 1, listItem(s[S::kPortMode], {"fixed", "variable"}));
    number("transmit_interval", S::kTransmitInterval, 4);
    // Read into locals so that the address texts, and the counts that bound readTable, come from
    // the same bytes the fields show.
    const std::uint32_t up = r.number(A::kSettings + S::kUplinkTableAddress, 4);
    number("uplink_table_address", S::kUplinkTableAddress, 4, address(up));
    const std::uint32_t down = r.number(A::kSettings + S::kDownlinkTableAddress, 4);
    number("downlink_table_address", S::kDownlinkTableAddress, 4, address(down));
    const std::uint32_t upCount = r.number(A::kSettings + S::kUplinkCount, 2);
    const std::uint32_t downCount = r.number(A::kSettings + S::kDownlinkCount, 2);
    // A count above the table's 256 records gets a message as its meaning; readTable then lists
    // all 256.
    const auto countMeaning = [](std::uint32_t count) {
        return count > std::uint32_t(A::kTableRecords)
                   ? toolMessage(ToolMessage::BankCountBeyondTable, {argument(A::kTableRecords)})
                   : QString();
    };
    number("uplink_count", S::kUplinkCount, 2, countMeaning(upCount));
    number("downlink_count", S::kDownlinkCount, 2, countMeaning(downCount));
    number("frequency_sub_band", S::kFrequencySubBand, 1);
    number("link_check_period", S::kLinkCheckPeriod, 1, QStringLiteral("minutes"));
    number("reserved_86", S::kReserved, 2);
    bank.uplink = readTable(r, A::kUplinkTable, upCount);
    bank.downlink = readTable(r, A::kDownlinkTable, downCount);
    // The reserved bytes of each record count as named: they are shown per rule.
}

} // namespace

// Either bank size is accepted; any other size gives a message naming it and both accepted sizes.
std::optional<QString> bankSizeProblem(qint64 size) {
    if (size == P::kSize || size == A::kSize)
        return std::nullopt;
    return toolMessage(ToolMessage::BankSizeUnknown,
                       {argument(size), argument(P::kSize), argument(A::kSize)});
}

Result<DecodedBank> decodeBank(const QByteArray &bytes) {
    DecodedBank bank;
    bank.size = int(bytes.size());
    Reader reader(bytes);
    if (bytes.size() == P::kSize) {
        bank.kind = DecodedBank::Kind::Parameter;
        decodeParameterBank(reader, bank);
    } else if (bytes.size() == A::kSize) {
        bank.kind = DecodedBank::Kind::Access;
        decodeAccessBank(reader, bank);
    } else {
        // bankSizeProblem returns a message for every size that reaches this branch, because both
        // accepted sizes were handled above.
        return Result<DecodedBank>::failure(*bankSizeProblem(bytes.size()));
    }
    // Counted last, once every field read has marked its bytes; in an access bank the gap after
    // the settings up to 1024 and the trailing 1024 bytes are never marked.
    bank.unnamedNonZeroBytes = reader.unnamedNonZero();
    return bank;
}

} // namespace lf
