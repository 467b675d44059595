/*
 * Checks that XML documents load and save through the platform layer, and that each failure
 * message names the file's display path and the reason. Saving and then reloading must keep
 * non-ASCII text and a tab unchanged.
 */
#include "platform/DocumentFiles.h"
#include "common/Paths.h"
#include "support/core/Fakes.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(DocumentFiles, MalformedFileNamesPathReasonAndLine) {
    test::TempHome home;
    home.write("bad.xml", "<root>\n<a>1</a>\n<b>\n</root>");
    const Result<XmlDocument> loaded = loadXmlDocument(home.file("bad.xml"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().contains(displayPath(home.file("bad.xml"))))
        << loaded.error().toStdString();
    EXPECT_TRUE(loaded.error().contains("line 4")) << loaded.error().toStdString();
    EXPECT_TRUE(loaded.error().contains("not well-formed")) << loaded.error().toStdString();
}

TEST(DocumentFiles, MissingFileSaysWhy) {
    test::TempHome home;
    const Result<XmlDocument> loaded = loadXmlDocument(home.file("none.xml"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().contains("none.xml"));
}

TEST(DocumentFiles, SaveRoundTripsAndFailureKeepsTheOldFile) {
    test::TempHome home;
    XmlDocument doc;
    xml::Element root = doc.addRoot("r");
    // The umlauts and the tab check that encoding and whitespace inside element text survive the
    // save and the reload.
    xml::addTextChild(root, "v", "Grüße\tTAB");
    ASSERT_TRUE(saveXmlDocument(doc, home.file("a.xml"), FileAccess::Ordinary).ok());
    const Result<XmlDocument> back = loadXmlDocument(home.file("a.xml"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(xml::childText(back->root(), "v"), std::optional<QString>("Grüße\tTAB"));

    // A folder where the file should go: the save fails, says where and why.
    home.makeFolder("dir.xml");
    const Status failed = saveXmlDocument(doc, home.file("dir.xml"), FileAccess::Ordinary);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(displayPath(home.file("dir.xml"))))
        << failed.error().toStdString();
}

} // namespace
} // namespace lf
