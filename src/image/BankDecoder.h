#pragma once

// Reads a bank file back into its named fields, so that a field engineer can
// see what a device will receive (`linkforger-cli inspect`, which prints them
// with cli/BankReport.h). The bank is recognised by its size: 2048 bytes the
// parameter bank, 8192 the access-table bank. Layout: BankLayout.h.

#include "common/Result.h"
#include "image/BankCompiler.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace lf {

struct BankField {
    QString key;         // e.g. "ethernet_ip"
    int offset = 0;      // from the start of the bank
    int size = 0;        // bytes
    QJsonValue value;    // a number, or a text for addresses, hex and names
    QString meaning;     // what a code stands for ("EU868", "OTAA"); may be empty
    bool isText = false; // a text of the bank (device name, version), shown quoted
};

struct DecodedRule {
    int index = 0;
    RuleRecord record;
    std::uint16_t reserved = 0; // bytes 6 and 7, zero in a compiled bank
    bool beyondCount = false;   // a record past the rule count that is not all zero
};

struct DecodedBank {
    enum class Kind { Parameter, Access };
    Kind kind = Kind::Parameter;
    int size = 0;
    // Parameter bank: every field of its table. Access bank: the settings block.
    QList<BankField> fields;

    // Parameter bank only.
    std::uint32_t storedChecksum = 0;
    std::uint32_t computedChecksum = 0;
    bool checksumMatches() const {
        return kind == Kind::Access || storedChecksum == computedChecksum;
    }

    // Access bank only: the records up to each table's rule count, then every
    // record past the count that is not all zero (marked beyondCount); records
    // past the count that are all zero, as compiled, are not listed.
    QList<DecodedRule> uplink;
    QList<DecodedRule> downlink;

    // Bytes outside every named field that are not zero (0 in a compiled bank).
    int unnamedNonZeroBytes = 0;
};

// Fails when the size is neither 2048 nor 8192.
Result<DecodedBank> decodeBank(const QByteArray &bytes);

// Why a file of this size is no bank; nothing for 2048 and 8192. Lets a
// reader refuse a file by its size before reading it.
std::optional<QString> bankSizeProblem(qint64 size);

} // namespace lf
