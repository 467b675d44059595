#pragma once

// The whole check of a configuration: what `check` reports, and what Step 4,
// `compile`, `update` and `batch` run before they write a bank, so that a
// device is only ever sent what `check` passes.

#include "common/Result.h"
#include "image/ProjectDocuments.h"

#include <QString>
#include <QStringList>

namespace lf {

class StringTable;

// What the check found. Faults refuse the compile; warnings are told, since
// they may be intended.
struct ConfigurationFindings {
    QStringList faults;
    QStringList warnings;
    // Why a file cannot be used at all (unreadable, not well-formed XML). The
    // findings of the files before it are kept: `check` reports the parameter
    // file's faults before a rule file it cannot read.
    Status usable;
};

// ParGen.xml first, then LoRaWAN_SetAccess.xml, each as its window checks it
// on OK:
// - without ParGen.xml, the one parameter fault is missingParameterFileFault:
//   the compiler would fill the parameter bank with zeros (baud rate 0), so
//   the parameters must have been saved in Step 2 once;
// - otherwise the parameter window's checks; identifiers and keys that the
//   device would receive padded or zeroed are warnings;
// - the rule tables with the payload size and port mode of ParGen.xml;
//   overlapping ranges and ranges past the buffer's end are warnings.
// FaultsOnly leaves the warnings out (and the work of their texts, most of a
// large configuration's check) for a caller that reports only faults.
enum class CheckScope { FaultsAndWarnings, FaultsOnly };
ConfigurationFindings checkConfiguration(const ProjectDocuments &documents,
                                         const StringTable &strings,
                                         CheckScope scope = CheckScope::FaultsAndWarnings);

// The fault of a configuration without a parameter file at path: it names
// Step 2 and its button, in the language of strings.
QString missingParameterFileFault(const QString &path, const StringTable &strings);

} // namespace lf
