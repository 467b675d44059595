/*
 * Tests readPortSettings, which reads the payload size and FPort mode from ParGen.xml in the
 * fixture's home folder. A missing file, a missing element or an unreadable value gives 0 and
 * fixed. FPort matches 'variable' in any case once trimmed, while a payload with a leading blank
 * is read as 0. An unclosed element fails the read, with the file name in the error.
 */
#include "lorawan/PortSettings.h"

#include "support/core/RuleTables.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::downlinkRow;
using test::uplinkRow;

class PortSettingsTest : public test::RuleTablesTest {};

TEST_F(PortSettingsTest, PortSettingsFromTheParameterFile) {
    struct Case {
        const char *file; // nullptr: no file
        int payload;
        bool fixed;
    } cases[] = {
        {nullptr, 0, true},
        {"<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
         "</Par_Gen>",
         51, true},
        {"<Par_Gen><LoRa_FPort> vaRIAble\t</LoRa_FPort><LoRa_Payload_Size>242</LoRa_Payload_Size>"
         "</Par_Gen>",
         242, false},
        {"<Par_Gen><LoRa_Payload_Size> 51</LoRa_Payload_Size><LoRa_FPort>VARIABLE</LoRa_FPort>"
         "</Par_Gen>",
         0, false},
        {"<Par_Gen><LoRa_Payload_Size>abc</LoRa_Payload_Size><LoRa_FPort>VARIABLES</LoRa_FPort>"
         "</Par_Gen>",
         0, true},
        {"<Par_Gen/>", 0, true},
        // A declaration is no node: the root is Par_Gen.
        {"<?xml version=\"1.0\"?><Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
         "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>",
         51, false},
        // A comment first is the root: every value is missing.
        {"<!-- x --><Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
         "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>",
         0, true},
    };
    for (const Case &c : cases) {
        const QString path = home.file(QStringLiteral("ParGen.xml"));
        // The file is removed first so that a file from the previous case never leaks into the
        // no-file case.
        QFile::remove(path);
        if (c.file)
            home.write("ParGen.xml", c.file);
        const Result<PortSettings> ports = readPortSettings(path);
        ASSERT_TRUE(ports.ok()) << (c.file ? c.file : "no file");
        EXPECT_EQ(ports->maxPayloadSize, c.payload) << (c.file ? c.file : "no file");
        EXPECT_EQ(ports->fPortFixed, c.fixed) << (c.file ? c.file : "no file");
    }
    home.write("ParGen.xml", "<Par_Gen><LoRa_FPort>Variable</Par_Gen>");
    const Result<PortSettings> bad = readPortSettings(home.file("ParGen.xml"));
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("ParGen.xml")) << bad.error().toStdString();
}

} // namespace
} // namespace lf
