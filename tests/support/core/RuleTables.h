#pragma once

// Rule rows as the grids hold them, and the fixture of the rule-table tests.

#include "lang/StringTable.h"
#include "lang/LanguageFile.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleTables.h"
#include "support/core/Fakes.h"

#include <gtest/gtest.h>

namespace lf::test {

inline QStringList uplinkRow(const QString &start, const QString &count,
                             const QString &onTimer = "N", const QString &time = "",
                             const QString &port = "", const QString &enable = "Y") {
    return {enable, start, count, "N", "N", onTimer, time, port, "m"};
}
inline QStringList downlinkRow(const QString &start, const QString &count, const QString &port = "",
                               const QString &enable = "Y") {
    return {enable, start, count, port, "m"};
}

// English texts and a fresh folder; check() gives the messages of the table
// check for a payload size and port mode.
class RuleTablesTest : public ::testing::Test {
protected:
    RuleTablesTest() { Load_Default_Texts(strings); }
    QStringList check(const RuleTables &tables, int payload, bool fixed) {
        QStringList messages;
        for (const RuleFault &fault :
             checkRuleTables(tables, PortSettings{payload, fixed}, strings))
            messages << fault.message;
        return messages;
    }
    StringTable strings;
    TempHome home;
};

} // namespace lf::test
