#include "common/XmlDocument.h"
#include "common/AtomicFile.h"
#include "common/TextUtil.h"
#include "support/core/Fakes.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(XmlDocument, MalformedFileNamesPathReasonAndLine) {
    test::TempHome home;
    home.write("bad.xml", "<root>\n<a>1</a>\n<b>\n</root>");
    const Result<XmlDocument> loaded = XmlDocument::load(home.file("bad.xml"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().contains(displayPath(home.file("bad.xml"))))
        << loaded.error().toStdString();
    EXPECT_TRUE(loaded.error().contains("line 4")) << loaded.error().toStdString();
    EXPECT_TRUE(loaded.error().contains("not well-formed")) << loaded.error().toStdString();
}

TEST(XmlDocument, MissingFileSaysWhy) {
    test::TempHome home;
    const Result<XmlDocument> loaded = XmlDocument::load(home.file("none.xml"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().contains("none.xml"));
}

// Readers take the first node as the root, whatever it is.
TEST(XmlDocument, RootIsTheFirstNodeEvenWhenNotAnElement) {
    struct Case {
        const char *text;
        bool valueFound;
    } cases[] = {
        {"<r><v>1</v></r>", true},
        {"<other><v>1</v></other>", true},
        {"<?xml version=\"1.0\"?><r><v>1</v></r>", false},
        {"<!-- note --><r><v>1</v></r>", false},
        {"<?pi x?><r><v>1</v></r>", false},
    };
    for (const Case &c : cases) {
        const Result<XmlDocument> doc = XmlDocument::parse(c.text, "x.xml");
        ASSERT_TRUE(doc.ok()) << c.text;
        EXPECT_EQ(xml::childText(doc->root(), "v").has_value(), c.valueFound) << c.text;
    }
}

TEST(XmlDocument, ReadsTextsAndAttributesDistinguishingMissingFromEmpty) {
    const Result<XmlDocument> doc = XmlDocument::parse(
        "<r><a>x</a><e/><n><c>1</c></n><a>second</a><row A=\"\" B=\" b \"/></r>", "x.xml");
    ASSERT_TRUE(doc.ok());
    const QDomNode root = doc->root();
    EXPECT_EQ(xml::childText(root, "a"), std::optional<QString>("x")); // first match wins
    EXPECT_EQ(xml::childText(root, "e"), std::optional<QString>(""));
    EXPECT_EQ(xml::childText(root, "n"), std::nullopt); // holds an element, not text
    EXPECT_EQ(xml::childText(root, "A"), std::nullopt); // names are case-sensitive
    const QDomElement row = xml::childElement(root, "row");
    EXPECT_EQ(xml::attribute(row, "A"), std::optional<QString>(""));
    EXPECT_EQ(xml::attribute(row, "B"), std::optional<QString>(" b "));
    EXPECT_EQ(xml::attribute(row, "C"), std::nullopt);
    EXPECT_EQ(xml::attribute(row.firstChild(), "A"), std::nullopt);
}

TEST(XmlDocument, WriterPutsNothingBeforeTheRootAndTheCommentAfterIt) {
    XmlDocument doc;
    QDomElement root = doc.addRoot("Par_Gen");
    doc.appendComment("SW_VERSION = 1.000");
    xml::addTextChild(root, "A", "1 & <2>");
    xml::addTextChild(root, "B", "");
    QDomElement row = xml::addChild(root, "row");
    row.setAttribute("M", " t\"x ");
    EXPECT_EQ(doc.toBytes(),
              QByteArray("<Par_Gen><A>1 &amp; &lt;2></A><B/><row M=\" t&quot;x \"/></Par_Gen>"
                         "<!--SW_VERSION = 1.000-->\n"));

    // Writing starts from nothing, whatever was there before.
    doc.clear();
    doc.addRoot("Other");
    EXPECT_EQ(doc.toBytes(), QByteArray("<Other/>"));
}

TEST(XmlDocument, SaveRoundTripsAndFailureKeepsTheOldFile) {
    test::TempHome home;
    XmlDocument doc;
    QDomElement root = doc.addRoot("r");
    xml::addTextChild(root, "v", "Grüße\tTAB");
    ASSERT_TRUE(doc.save(home.file("a.xml")).ok());
    const Result<XmlDocument> back = XmlDocument::load(home.file("a.xml"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(xml::childText(back->root(), "v"), std::optional<QString>("Grüße\tTAB"));

    // A folder where the file should go: the save fails, says where and why.
    home.makeFolder("dir.xml");
    const Status failed = doc.save(home.file("dir.xml"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(displayPath(home.file("dir.xml"))))
        << failed.error().toStdString();
}

TEST(AtomicFile, WritesEveryByteAndReportsUnwritablePlaces) {
    test::TempHome home;
    QByteArray data(100000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    ASSERT_TRUE(writeFileAtomically(home.file("x.bin"), data).ok());
    EXPECT_EQ(home.read("x.bin"), data);
    ASSERT_TRUE(writeFileAtomically(home.file("x.bin"), "short").ok());
    EXPECT_EQ(home.read("x.bin"), QByteArray("short"));

    home.write("file", "I am a file");
    const Status failed = writeFileAtomically(home.file("file/x.bin"), data);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(displayPath(home.file("file/x.bin"))));
    EXPECT_FALSE(failed.error().endsWith("Unknown error")) << failed.error().toStdString();
}

TEST(TextUtil, TrimAndNumbers) {
    EXPECT_EQ(trimControl(QString("\t\r\n a b \x01\x1f")), "a b");
    EXPECT_EQ(trimControl(QString::fromUtf8("\u00A0x\u00A0")), QString::fromUtf8("\u00A0x\u00A0"));
    struct Case {
        const char *text;
        std::optional<int> value;
    } cases[] = {{"12", 12},
                 {"-1", -1},
                 {"+7", 7},
                 {"", std::nullopt},
                 {" 1", std::nullopt},
                 {"1 ", std::nullopt},
                 {"0x10", std::nullopt},
                 {"1.5", std::nullopt},
                 {"2147483647", 2147483647},
                 {"2147483648", std::nullopt},
                 {"-2147483648", INT32_MIN}};
    for (const Case &c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
    EXPECT_TRUE(equalsIgnoringAsciiCase("Plant1", "pLANT1"));
    EXPECT_FALSE(equalsIgnoringAsciiCase(QString::fromUtf8("É"), QString::fromUtf8("é")));
}

} // namespace
} // namespace lf
