#pragma once

// The two reports of a decoded bank that `linkforger-cli inspect` prints.

#include "image/BankDecoder.h"

#include <QJsonObject>
#include <QString>

namespace lf::cli {

// A readable listing: one line per field (offset, size, name, value) and, for
// the access bank, one line per rule.
QString bankToText(const DecodedBank &bank);

// The members of inspect's JSON document (docs/json/inspect.schema.json):
// "bank": "parameter"|"access", "size", "fields": [{name, offset, size, value,
// meaning}], "checksum": {stored, computed, matches} (null for the access
// bank), "uplink"/"downlink": [{list, n, first_byte, num_byte, triggers,
// trigger_bits, port, time, reserved, beyond_count}] (null for the parameter
// bank), "unnamed_nonzero_bytes".
QJsonObject bankToJson(const DecodedBank &bank);

} // namespace lf::cli
