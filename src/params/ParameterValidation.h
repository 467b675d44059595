#pragma once

#include "params/ParameterSet.h"

#include <QList>
#include <QString>

namespace lf {

class StringTable;

// The field a parameter fault is about, in the order of the checks.
enum class ParameterField {
    PrimaryDns,
    SecondaryDns,
    RfBand,
    NetworkType,
    DataRate,
    TransmissionType,
    PayloadSize,
    ActivationMethod,
    LinkCheck,
    IpAddress,
    SubnetMask,
    Gateway,
    StopBits, // two stop bits with a parity
};

// One failed check of the parameters: its field (for an address, which of its
// four numbers), the string-table index of its message and the message as
// shown.
struct ParameterFault {
    ParameterField field;
    int octet; // 0 to 3 in an address; 0 elsewhere
    int textIndex;
    QString message;
    bool operator==(const ParameterFault &) const = default;
};

// The checks made before ParGen.xml is written, in their fixed order, every
// failing one reported (every octet with its own message). The window shows
// the first; an empty list means the parameters may be saved.
QList<ParameterFault> checkParameters(const ParameterSet &parameters, const StringTable &strings);

} // namespace lf
