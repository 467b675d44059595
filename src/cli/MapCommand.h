#pragma once

#include "cli/CliCommand.h"
#include "lorawan/BufferMap.h"

namespace lf::cli {

// Where the enabled rules of a configuration sit in the data buffer, as the
// rule window's strip shows it: as text, as JSON, or drawn into an SVG file.
class MapCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

// One line per enabled rule (list, N, first and last byte, port, triggers,
// mnemonic), then the overlaps, the bytes past the buffer's end and the
// rules whose range cannot be read.
QString bufferMapText(const BufferMap &map);

// Sets the members of map's JSON document (docs/json/map.schema.json):
// "buffer_last_byte", "highest_byte", "ports_fixed", "rules": [{list, n,
// first_byte, last_byte, num_byte, port, triggers, time, mnemonic}] (port and
// time numbers or null), "overlaps": [{list, first_byte, last_byte, rules}],
// "past_end": [{list, n, first_byte, last_byte}], "unplaced": [{list, n,
// start_byte_text, num_byte_text}].
void setBufferMapMembers(JsonReport &report, const BufferMap &map);

} // namespace lf::cli
