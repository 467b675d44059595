/*
 * Checks how readProjectDocuments and loadProjectDocuments handle ParGen.xml and
 * LoRaWAN_SetAccess.xml. readProjectDocuments reads each file on its own and keeps a status and an
 * optional document for each, plus the parameter values, so one broken file leaves the other
 * readable. loadProjectDocuments folds the two into one Result, and when both files are broken it
 * reports the parameter file.
 */
#include "image/ProjectDocuments.h"

#include "support/core/Fakes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Each file is read on its own: a broken one keeps its fault and leaves the
// other usable (check reports the parameter file's faults before a broken
// rule file); a caller that needs both gets the parameter file's fault first.
TEST(ProjectDocuments, EachFileKeepsItsOwnFaultAndTheParameterFileComesFirst) {
    const struct {
        const char *name;
        bool parametersBroken;
        bool rulesBroken;
        const char *firstFault; // the file loadProjectDocuments names; "" for none
    } cases[] = {
        {"both readable", false, false, ""},
        {"parameter file broken", true, false, "ParGen.xml"},
        {"rule file broken", false, true, "LoRaWAN_SetAccess.xml"},
        {"both broken", true, true, "ParGen.xml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        // The broken parameter text leaves its root element unclosed; the broken rule text leaves
        // a row tag unfinished.
        home.write("ParGen.xml", c.parametersBroken
                                     ? "<Par_Gen>\n<LoRa_FPort>Fixed</LoRa_FPort>\n"
                                     : "<Par_Gen><LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>");
        home.write("LoRaWAN_SetAccess.xml",
                   c.rulesBroken ? "<LoRaWAN_Set_Access>\n<row\n" : "<LoRaWAN_Set_Access/>");
        const QString parameters = home.file("ParGen.xml");
        const QString rules = home.file("LoRaWAN_SetAccess.xml");

        const ProjectDocuments read = readProjectDocuments(parameters, rules);
        EXPECT_EQ(read.parametersRead.ok(), !c.parametersBroken);
        EXPECT_EQ(read.rulesRead.ok(), !c.rulesBroken);
        EXPECT_EQ(read.parameters.has_value(), !c.parametersBroken);
        EXPECT_EQ(read.rules.has_value(), !c.rulesBroken);
        // The parameter values are empty whenever the parameter file is broken, so looking up
        // LoRa_FPort finds nothing.
        EXPECT_EQ(read.parameterValues.text(QLatin1String("LoRa_FPort")).has_value(),
                  !c.parametersBroken);
        if (c.parametersBroken) {
            // Error texts carry the path in the platform's native separators, so the comparison
            // converts it the same way.
            EXPECT_TRUE(read.parametersRead.error().contains(QDir::toNativeSeparators(parameters)));
        }
        if (c.rulesBroken) {
            EXPECT_TRUE(read.rulesRead.error().contains(QDir::toNativeSeparators(rules)));
        }

        const Result<ProjectDocuments> loaded = loadProjectDocuments(parameters, rules);
        // A QByteArray built from an empty literal is empty, so "" in firstFault means the load
        // must succeed.
        EXPECT_EQ(loaded.ok(), QByteArray(c.firstFault).isEmpty());
        if (!loaded) {
            EXPECT_TRUE(loaded.error().contains(c.firstFault)) << loaded.error().toStdString();
        }
    }
}

TEST(ProjectDocuments, MissingFilesAreNoFault) {
    TempHome home;
    const ProjectDocuments read =
        readProjectDocuments(home.file("ParGen.xml"), home.file("LoRaWAN_SetAccess.xml"));
    // An absent file is not read and leaves its document empty, yet it still counts as a
    // successful read.
    EXPECT_TRUE(read.bothRead().ok());
    EXPECT_FALSE(read.parameters.has_value());
    EXPECT_FALSE(read.rules.has_value());
}

} // namespace
} // namespace lf::test
