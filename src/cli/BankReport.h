#pragma once

// The two reports of a decoded bank that `linkforger-cli inspect` prints.

#include "image/BankDecoder.h"

#include <QJsonObject>
#include <QString>

namespace lf::cli {

// A readable listing: one line per field (offset, size, name, value) and, for
// the access bank, one line per rule.
QString bankToText(const DecodedBank &bank);

// {"bank": "parameter"|"access", "size", "fields": {key: {offset, size, value,
// meaning?}}, "checksum": {stored, computed, matches} (parameter bank),
// "uplink"/"downlink": [{index, start_byte, num_byte, on_change, on_cmd,
// on_timer, triggers, port, time, reserved, beyond_count}] (access bank),
// "unnamed_nonzero_bytes"}.
QJsonObject bankToJson(const DecodedBank &bank);

} // namespace lf::cli
