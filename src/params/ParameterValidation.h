#pragma once

#include "params/ParameterSet.h"

#include <QList>
#include <QString>

namespace lf {

class StringTable;

// One failed check of the parameters: the validation step (1 to 13), the
// string-table index of its message and the message as shown.
struct ParameterFault {
    int step;
    int textIndex;
    QString message;
    bool operator==(const ParameterFault &) const = default;
};

// The checks made before ParGen.xml is written, in their fixed order, every
// failing one reported (every octet with its own message). The window shows
// the first; an empty list means the parameters may be saved.
QList<ParameterFault> checkParameters(const ParameterSet &parameters, const StringTable &strings);

} // namespace lf
