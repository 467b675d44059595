#include "session/SettingsFile.h"
#include "support/core/Fakes.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

const QByteArray kFull =
    "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj>"
    "<lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
    "<lastlang><language>Italiano</language></lastlang>"
    "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
    "<enable_jump_field_tables>1</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

Settings fullSettings() {
    Settings s;
    s.configurationName = "Plant1";
    s.lastDeviceIp = "10.1.2.3";
    s.language = "Italiano";
    s.enableInternet = s.enableUpdate = s.enableJumpFieldTables = s.doubleClickAutoSize = true;
    return s;
}

TEST(SettingsFile, WritesTheWholeDocumentExactly) {
    test::TempHome home;
    ASSERT_TRUE(writeSettingsFile(home.file("Linkforger.xml"), fullSettings()).ok());
    EXPECT_EQ(home.read("Linkforger.xml"), kFull);

    ASSERT_TRUE(writeSettingsFile(home.file("Linkforger.xml"), Settings{}).ok());
    EXPECT_EQ(
        home.read("Linkforger.xml"),
        "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205"
        "</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet>"
        "<enable_internet>0</enable_internet><enable_update>0</enable_update>"
        "<enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0"
        "</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
}

TEST(SettingsFile, ReadingEdgeCases) {
    Settings defaults;
    Settings full = fullSettings();
    Settings updateTrue = defaults;
    updateTrue.enableInternet = true;
    Settings noLang = full;
    noLang.language = "English";
    Settings emptyLang = full;
    emptyLang.language = "";
    struct Case {
        const char *name;
        QByteArray text;
        Settings expected;
    } cases[] = {
        {"full", kFull, full},
        {"root with another name", QByteArray(kFull).replace("Conf_Settings", "Other"), full},
        {"declaration in front is no node", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kFull,
         full},
        {"comment in front", "<!-- x -->" + kFull, defaults},
        {"only exactly 1 is true",
         "<C><lastinternet><enable_internet>1</enable_internet><enable_update>true</enable_update>"
         "<enable_jump_field_tables> 1</enable_jump_field_tables><Double_Click_Auto_Size>01"
         "</Double_Click_Auto_Size></lastinternet></C>",
         updateTrue},
        {"no lastlang",
         QByteArray(kFull).replace("<lastlang><language>Italiano</language></lastlang>", ""),
         noLang},
        {"empty language",
         QByteArray(kFull).replace("<language>Italiano</language>", "<language/>"), emptyLang},
        {"no lastinternet",
         "<C><lastproj><projectname>Plant1</projectname></lastproj><lastipadd><ipaddress>10.1.2.3"
         "</ipaddress></lastipadd><lastlang><language>Italiano</language></lastlang></C>",
         [] {
             Settings s = fullSettings();
             s.enableInternet = s.enableUpdate = s.enableJumpFieldTables = s.doubleClickAutoSize =
                 false;
             return s;
         }()},
        {"value holding an element",
         QByteArray(kFull).replace("<ipaddress>10.1.2.3</ipaddress>",
                                   "<ipaddress><x/></ipaddress>"),
         [] {
             Settings s = fullSettings();
             s.lastDeviceIp = "192.168.2.205";
             return s;
         }()},
        {"extra elements", QByteArray(kFull).replace("<lastproj>", "<extra>1</extra><lastproj>"),
         full},
    };
    for (const Case &c : cases) {
        test::TempHome home;
        home.write("Linkforger.xml", c.text);
        const SettingsReading reading = readSettingsFile(home.file("Linkforger.xml"));
        EXPECT_TRUE(reading.problem.isEmpty()) << c.name;
        EXPECT_EQ(reading.settings, c.expected) << c.name;
    }
}

TEST(SettingsFile, ExtraElementsAreGoneAfterTheNextWriteAndValuesRoundTrip) {
    test::TempHome home;
    home.write("Linkforger.xml",
               QByteArray(kFull).replace("<lastproj>", "<extra>1</extra><lastproj>"));
    const SettingsReading reading = readSettingsFile(home.file("Linkforger.xml"));
    ASSERT_TRUE(writeSettingsFile(home.file("Linkforger.xml"), reading.settings).ok());
    EXPECT_EQ(home.read("Linkforger.xml"), kFull);
    EXPECT_EQ(readSettingsFile(home.file("Linkforger.xml")).settings, fullSettings());
}

TEST(SettingsFile, MissingFileGivesDefaultsAndMalformedFileSaysWhy) {
    test::TempHome home;
    SettingsReading missing = readSettingsFile(home.file("Linkforger.xml"));
    EXPECT_EQ(missing.settings, Settings{});
    EXPECT_TRUE(missing.problem.isEmpty());

    home.write("Linkforger.xml", "<Conf_Settings><lastproj>");
    SettingsReading broken = readSettingsFile(home.file("Linkforger.xml"));
    EXPECT_EQ(broken.settings, Settings{});
    EXPECT_TRUE(broken.problem.contains("Linkforger.xml")) << broken.problem.toStdString();
    EXPECT_TRUE(broken.problem.contains("line 1")) << broken.problem.toStdString();
}

// The bytes twin (what the fuzz target reads) is the file's reading.
TEST(SettingsFile, BytesReadExactlyAsTheFile) {
    test::TempHome home;
    for (const QByteArray &bytes : {kFull, QByteArray("<Conf_Settings>\n<lastproj>")}) {
        home.write("Linkforger.xml", bytes);
        const SettingsReading fromFile = readSettingsFile(home.file("Linkforger.xml"));
        const SettingsReading fromBytes = parseSettingsFile(bytes, home.file("Linkforger.xml"));
        EXPECT_EQ(fromBytes.settings, fromFile.settings) << bytes.toStdString();
        EXPECT_EQ(fromBytes.problem, fromFile.problem) << bytes.toStdString();
    }
}

} // namespace
} // namespace lf
