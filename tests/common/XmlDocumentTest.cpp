/*
 * Tests XmlDocument::parse together with the xml:: readers on the node tree it builds, the writer
 * that serialises a built document, and the TextUtil trimming and number helpers. parse gives a
 * Result: either a document, or a message that begins with the quoted file name and names a line
 * and column. The readers tell a missing text or attribute (nullopt) apart from an empty one, and
 * ChildIndex must agree with childText. Generated documents push parse to its nesting and
 * attribute bounds and place forbidden characters where a tag scan would skip them. What the
 * writer writes must read back through parse.
 */
#include "common/XmlDocument.h"
#include "common/Paths.h"
#include "common/TextUtil.h"
#include "support/core/Fakes.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

// The contract, one small document a case: what the root's child "v" reads
// as, or the start of the message and the line of a refused document.
TEST(XmlDocument, ReadsOrRefusesEachDocumentAsTheContractSays) {
    struct Case {
        const char *name;
        QByteArray text;
        std::optional<QString> value;  // of the root's child "v" when read
        const char *refusal = nullptr; // the message holds it when refused
        // The line that must appear as "(line N," in a refusal; cases that are read leave it 0.
        int line = 0;
    };
    // Fifteen UTF-16 characters of two bytes make the 30 bytes, terminator left out. The FF FE
    // mark declares little-endian order, the order u"" literals have on little-endian hosts.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                             QByteArray(reinterpret_cast<const char *>(u"<r><v>ü</v></r>"), 30);
    // A single byte 0xFC, which the declared ISO-8859-1 reads as ü; read as UTF-8 the same byte
    // would be invalid.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><v>\xFC</v></r>";
    // A case with nullopt and no refusal is parsed, but "v" yields no text. A comment or
    // processing instruction before the element becomes root(), and an element that holds an
    // element has no text.
    const Case cases[] = {
        {"root only", "<r><v>1</v></r>", "1"},
        {"any root name", "<other><v>1</v></other>", "1"},
        {"declaration first is no node",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><v>1</v></r>", "1"},
        {"byte-order mark and declaration", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r><v>1</v></r>",
         "1"},
        {"UTF-16 with its mark", utf16, QString::fromUtf8("ü")},
        {"declared Latin-1", latin1, QString::fromUtf8("ü")},
        {"comment first is the root", "<!-- note --><r><v>1</v></r>", std::nullopt},
        {"processing instruction first", "<?pi x?><r><v>1</v></r>", std::nullopt},
        {"blanks before the root", "\n  <r><v>1</v></r>\n", "1"},
        {"whitespace-only text kept", "<r><v> \t </v></r>", " \t "},
        {"blanks around text kept", "<r><v>  a b  </v></r>", "  a b  "},
        {"blanks between elements are nothing", "<r>\n  <v>1</v>\n</r>", "1"},
        {"empty element", "<r><v/></r>", ""},
        {"element holding an element", "<r><v><w/></v></r>", std::nullopt},
        {"first of two counts", "<r><v>a</v><v>b</v></r>", "a"},
        {"comment inside the text left out", "<r><v>a<!--c-->b</v></r>", "ab"},
        {"predefined entities", "<r><v>&lt;&gt;&amp;&apos;&quot;</v></r>", "<>&'\""},
        {"character references", "<r><v>&#65;&#x42;&#xe9;&#x1F600;</v></r>",
         QString::fromUtf8("AB\u00e9\U0001F600")},
        {"CDATA kept as written", "<r><v><![CDATA[<a>&amp;]]></v></r>", "<a>&amp;"},
        {"line ends normalised", "<r><v>a\r\nb\rc</v></r>", "a\nb\nc"},
        {"unclosed tag", "<r>\n<v>1</v>\n<w>\n</r>", std::nullopt, "not well-formed", 4},
        {"text cut off", "<r>\n<v>1</v>\n<w a=\"1\"\n", std::nullopt, "ends before", 4},
        {"two roots", "<r/>\n<s/>", std::nullopt, "a second root element", 2},
        {"text after the root", "<r/>\nx", std::nullopt, "text outside the root element", 2},
        {"no root at all", "<!-- only -->", std::nullopt, "no root element", 1},
        {"empty file", "", std::nullopt, "no root element", 1},
        {"blanks only", " \n ", std::nullopt, "no root element", 1},
        {"bad UTF-8", "<r>\n<v>\xC3\x28</v></r>", std::nullopt, "not valid UTF-8", 2},
        {"control character", "<r>\n\n<v>\x01</v></r>", std::nullopt, "U+0001", 3},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?><r/>", std::nullopt,
         "not supported", 1},
        {"undefined entity", "<r>\n<v>&nbsp;</v></r>", std::nullopt, "undefined or malformed", 2},
        {"bare ampersand", "<r><v>a & b</v></r>", std::nullopt, "undefined or malformed", 1},
        {"reference to no character", "<r><v>&#0;</v></r>", std::nullopt, "undefined", 1},
        {"duplicate attribute", "<r>\n<v a=\"1\" a=\"2\"/></r>", std::nullopt, "given twice", 2},
        {"declaration not at the start", "<!-- c --><?xml version=\"1.0\"?><r/>", std::nullopt,
         "XML declaration", 1},
        {"DOCTYPE with an internal entity",
         "<!DOCTYPE r [<!ENTITY e \"expanded\">]>\n<r><v>&e;</v></r>", std::nullopt, "DOCTYPE", 1},
        {"DOCTYPE with an external entity",
         "<!DOCTYPE r [\n<!ENTITY e SYSTEM \"file:///etc/passwd\">\n]><r><v>&e;</v></r>",
         std::nullopt, "DOCTYPE", 1},
        {"DOCTYPE with an external subset", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/x.dtd\"><r/>",
         std::nullopt, "DOCTYPE", 1},
    };
    for (const Case &c : cases) {
        // Names the failing case in gtest's output, because the loop body is the same for all of
        // them.
        SCOPED_TRACE(c.name);
        const Result<XmlDocument> doc = XmlDocument::parse(c.text, "x.xml");
        if (c.refusal) {
            ASSERT_FALSE(doc.ok());
            // Every refusal starts with the quoted file name given to parse.
            EXPECT_TRUE(doc.error().startsWith("\"x.xml\" ")) << doc.error().toStdString();
            EXPECT_TRUE(doc.error().contains(c.refusal)) << doc.error().toStdString();
            EXPECT_TRUE(doc.error().contains(QStringLiteral("(line %1,").arg(c.line)))
                << doc.error().toStdString();
            // A refused case has no document, so the readers are not tried.
            continue;
        }
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        // Both ways of reading a child's text must agree, nullopt included.
        EXPECT_EQ(xml::childText(doc->root(), "v"), c.value);
        EXPECT_EQ(xml::ChildIndex(doc->root()).text(QLatin1String("v")), c.value);
    }
}

// Hostile documents are refused quickly, with the line where the bound is
// passed: the tool's files are three levels deep with nine attributes.
TEST(XmlDocument, RefusesDeepNestingAndAttributeFloods) {
    const auto nested = [](int depth) {
        QByteArray text;
        for (int i = 0; i < depth; ++i)
            text += "<e>\n";
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    // Exactly kMaxDepth levels is still accepted.
    EXPECT_TRUE(XmlDocument::parse(nested(XmlDocument::kMaxDepth), "x.xml").ok());
    // Tags that only look like tags do not count.
    const QByteArray lookalikes = "<r><!--" + QByteArray("<e>").repeated(40) +
                                  "--><v a=\"x>y\" b='/'>" + "<![CDATA[" +
                                  QByteArray("<e>").repeated(40) + "]]></v><?p <e>?></r>";
    // The <e> sequences sit in a comment, an attribute value, CDATA and a processing instruction.
    // If any were counted as tags, 40 of them plus the real elements would pass the depth bound.
    const Result<XmlDocument> shallow = XmlDocument::parse(lookalikes, "x.xml");
    ASSERT_TRUE(shallow.ok()) << shallow.error().toStdString();
    // A ">" inside a quoted value neither ends the tag nor cuts the value.
    EXPECT_EQ(xml::attribute(xml::childElement(shallow->root(), "v"), "a"),
              std::optional<QString>("x>y"));
    // At 100000 levels the message is the same as at 33. The refusal comes at the first level past
    // the bound, not after the whole text has been walked.
    for (const int depth : {XmlDocument::kMaxDepth + 1, 100000}) {
        const Result<XmlDocument> deep = XmlDocument::parse(nested(depth), "x.xml");
        ASSERT_FALSE(deep.ok()) << depth;
        EXPECT_EQ(deep.error(), "\"x.xml\" is refused: elements nested deeper than 32 levels "
                                "(line 33, column 2)");
    }
    // Tags and characters are looked at in the same walk: a character that is
    // not allowed is told first wherever it stands, past a nesting too deep
    // too, and inside whatever the look at the tags passes over.
    const struct {
        // The kind of place in the document where the bad character or byte stands.
        const char *name;
        QByteArray text;
        const char *reason;
        const char *where;
    } characters[] = {
        {"past the depth", nested(XmlDocument::kMaxDepth + 1) + "\n\x01", "U+0001",
         "(line 35, column 1)"},
        {"in a comment", "<r>\n<!-- \x02 --></r>", "U+0002", "(line 2, column 6)"},
        {"in a quoted value", "<r>\n<v a='>\x03'/></r>", "U+0003", "(line 2, column 8)"},
        {"in CDATA", "<r>\n<v><![CDATA[\xC3]]></v></r>", "not valid UTF-8", "(line 2, column 13)"},
        {"in a processing instruction", "<r><?p \xE2\x82?></r>", "not valid UTF-8",
         "(line 1, column 8)"},
        {"in a tag cut off", "<r>\n<v a=\"\xFF", "not valid UTF-8", "(line 2, column 7)"},
        {"after a document type", "<!DOCTYPE r>\n\x04<r/>", "U+0004", "(line 2, column 1)"},
        {"in an end tag", "<r></r\x05>", "U+0005", "(line 1, column 7)"},
    };
    // Each text must be refused for its character, not for depth or an unfinished document, and at
    // the character's own line and column.
    for (const auto &c : characters) {
        const Result<XmlDocument> refused = XmlDocument::parse(c.text, "x.xml");
        ASSERT_FALSE(refused.ok()) << c.name;
        EXPECT_TRUE(refused.error().startsWith("\"x.xml\" is not well-formed XML"))
            << c.name << ": " << refused.error().toStdString();
        EXPECT_TRUE(refused.error().contains(c.reason))
            << c.name << ": " << refused.error().toStdString();
        EXPECT_TRUE(refused.error().contains(c.where))
            << c.name << ": " << refused.error().toStdString();
    }

    const auto attributes = [](int count) {
        QByteArray text = "<r>\n<row";
        for (int i = 0; i < count; ++i)
            text += " a" + QByteArray::number(i) + "=\"\"";
        return text + "/></r>";
    };
    // Exactly kMaxAttributes attributes is still accepted.
    EXPECT_TRUE(XmlDocument::parse(attributes(XmlDocument::kMaxAttributes), "x.xml").ok());
    // 200000 attributes give the same message as 65, so counting stops at the bound.
    for (const int count : {XmlDocument::kMaxAttributes + 1, 200000}) {
        const Result<XmlDocument> flood = XmlDocument::parse(attributes(count), "x.xml");
        ASSERT_FALSE(flood.ok()) << count;
        EXPECT_EQ(flood.error(), "\"x.xml\" is refused: an element with more than 64 "
                                 "attributes (line 2, column 2)");
    }
}

TEST(XmlDocument, ReadsTextsAndAttributesDistinguishingMissingFromEmpty) {
    // Two children named "a" check first-match. <n> holds an element, and row's attributes cover
    // empty, blank-padded and reference-holding values.
    const Result<XmlDocument> doc = XmlDocument::parse(
        "<r><a>x</a><e/><n><c>1</c></n><a>second</a><row A=\"\" B=\" b \" C=\"t&#9;\n"
        "x&quot;&lt;\"/></r>",
        "x.xml");
    // The remaining checks read this document, so a refusal ends the test.
    ASSERT_TRUE(doc.ok());
    const xml::Node root = doc->root();
    EXPECT_EQ(xml::childText(root, "a"), std::optional<QString>("x")); // first match wins
    EXPECT_EQ(xml::childText(root, "e"), std::optional<QString>(""));
    EXPECT_EQ(xml::childText(root, "n"), std::nullopt); // holds an element, not text
    EXPECT_EQ(xml::childText(root, "A"), std::nullopt); // names are case-sensitive
    // childElement finds <row> among the root's children by name, as childText does.
    const xml::Node row = xml::childElement(root, "row");
    EXPECT_EQ(xml::attribute(row, "A"), std::optional<QString>(""));
    EXPECT_EQ(xml::attribute(row, "B"), std::optional<QString>(" b "));
    // A line break written as such is a blank; a reference keeps the TAB.
    EXPECT_EQ(xml::attribute(row, "C"), std::optional<QString>("t\t x\"<"));
    EXPECT_EQ(xml::attribute(row, "D"), std::nullopt);
    // <row/> has no children, so its firstChild is a null node, and a null node has no attributes.
    EXPECT_EQ(xml::attribute(row.firstChild(), "A"), std::nullopt);
    EXPECT_EQ(xml::attribute(root.firstChild().firstChild(), "A"), std::nullopt); // text node

    // The names may come in any order. attributes fills values[i] for names[i] and overwrites
    // whatever was in the slot.
    const QLatin1String names[] = {QLatin1String("C"), QLatin1String("D"), QLatin1String("A")};
    // The two "stale" values show that a found value replaces the old one and a missing one
    // becomes nullopt.
    std::optional<QString> values[3] = {QString("stale"), QString("stale"), std::nullopt};
    // Each slot ends up with the attribute's value or nullopt: D is absent and A is present but
    // empty.
    xml::attributes(row, names, values);
    EXPECT_EQ(values[0], std::optional<QString>("t\t x\"<"));
    EXPECT_EQ(values[1], std::nullopt);
    EXPECT_EQ(values[2], std::optional<QString>(""));
    // The same values as bytes, references decoded, no text made.
    std::optional<std::string_view> bytes[3] = {"stale", "stale", std::nullopt};
    // Gives the decoded bytes of each value under the same rules as attributes: "stale" is
    // replaced, a missing name gives nullopt, and an empty value gives an empty view.
    xml::attributeBytes(row, names, bytes);
    EXPECT_EQ(bytes[0], std::optional<std::string_view>("t\t x\"<"));
    EXPECT_EQ(bytes[1], std::nullopt);
    EXPECT_EQ(bytes[2], std::optional<std::string_view>(""));
    // Slot 0 held a value before, so nullopt here shows that a node with no attributes clears the
    // slots it fills.
    xml::attributeBytes(row.firstChild(), names, bytes);
    EXPECT_EQ(bytes[0], std::nullopt);

    // ChildIndex looks children up by name and follows childText's rules: the first "a" wins, an
    // element-holding child gives nullopt, and an unknown name gives nullopt.
    const xml::ChildIndex index(root);
    EXPECT_EQ(index.text(QLatin1String("a")), std::optional<QString>("x"));
    EXPECT_EQ(index.text(QLatin1String("n")), std::nullopt);
    EXPECT_EQ(index.text(QLatin1String("zz")), std::nullopt);
    EXPECT_EQ(index.element(QLatin1String("row")), row);
    // An index built on a null node finds nothing and gives null elements.
    EXPECT_TRUE(xml::ChildIndex(xml::Node()).element(QLatin1String("a")).isNull());
}

TEST(XmlDocument, WriterPutsNothingBeforeTheRootAndTheCommentAfterIt) {
    XmlDocument doc;
    xml::Element root = doc.addRoot("Par_Gen");
    // The comment is added before any child, yet the expected bytes put it after the root,
    // followed by a newline.
    doc.appendComment("SW_VERSION = 1.000");
    // The expected text shows how content is written: & and < become references, and > is escaped
    // only where it would close "]]>". \r becomes &#xd;, \x01 is dropped and the tab stays.
    xml::addTextChild(root, "A", "1 & <2> ]]> \r\x01 \t");
    // An empty text is written as a self-closed <B/>.
    xml::addTextChild(root, "B", "");
    xml::Element row = xml::addChild(root, "row");
    // Attributes in the order set, every blank but the space as a reference.
    row.setAttribute("M", " t\"x\t\n\r<&>\x02");
    row.setAttribute("A", "1");
    // Setting M a second time replaces its value but keeps its first position, so M is still
    // written before A.
    row.setAttribute("M", "again");
    EXPECT_EQ(doc.toBytes(),
              QByteArray("<Par_Gen><A>1 &amp; &lt;2> ]]&gt; &#xd; \t</A><B/>"
                         "<row M=\"again\" A=\"1\"/></Par_Gen><!--SW_VERSION = 1.000-->\n"));
    // Tab, line feed and carriage return in a value become numeric references, because a parser
    // would turn them into plain spaces. The quote, < , & and > are escaped and \x02 is dropped.
    row.setAttribute("M", " t\"x\t\n\r<&>\x02");
    EXPECT_TRUE(doc.toBytes().contains("M=\" t&quot;x&#9;&#10;&#13;&lt;&amp;&gt;\""));

    // What is written reads back as it was, control characters left out.
    const Result<XmlDocument> back = XmlDocument::parse(doc.toBytes(), "x.xml");
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    // The &#xd; reference reads back as a carriage return, while a literal \r would have been
    // normalised to a line feed.
    EXPECT_EQ(xml::childText(back->root(), "A"), std::optional<QString>("1 & <2> ]]> \r \t"));
    EXPECT_EQ(xml::attribute(xml::childElement(back->root(), "row"), "M"),
              std::optional<QString>(" t\"x\t\n\r<&>"));

    // Writing starts from nothing, whatever was there before.
    doc.clear();
    doc.addRoot("Other");
    EXPECT_EQ(doc.toBytes(), QByteArray("<Other/>"));
}

TEST(TextUtil, TrimAndNumbers) {
    // trimControl strips ASCII blanks and control characters from both ends. A no-break space
    // counts as neither, so the next line keeps it.
    EXPECT_EQ(trimControl(QString("\t\r\n a b \x01\x1f")), "a b");
    EXPECT_EQ(trimControl(QString::fromUtf8("\u00A0x\u00A0")), QString::fromUtf8("\u00A0x\u00A0"));
    // The text given to parseDecimal and the int it should give, or nullopt when it must be
    // refused.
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
                 {"-2147483648", INT32_MIN},
                 {"-", std::nullopt},
                 {"99999999999999999999", std::nullopt},
                 {"\xD9\xA1", std::nullopt}, // an Arabic-Indic digit one
                 {"1\xC2\xA0", std::nullopt}};
    // The number read from a value's bytes is the one read from its text.
    for (const Case &c : cases) {
        // The cases show that only ASCII digits with an optional leading + or - are read. Blanks,
        // hex, fractions and values outside int's range give nullopt: 2147483647 is taken and
        // 2147483648 is not.
        EXPECT_EQ(parseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
        // The byte-based reader must give exactly the same result for the same text.
        EXPECT_EQ(parseDecimalUtf8(c.text), c.value) << c.text;
    }
    // So is a flag: blanks and control characters around it do not count,
    // other spaces do.
    for (const char *flag :
         {"Y", "y", " y\t", "\x01Y\r\n", "N", "", "YY", "Y\xC2\xA0", "\xC3\x9D"}) {
        // Blanks and ASCII control characters around the flag are ignored, but a no-break space or
        // a letter outside ASCII makes it a different flag. The UTF-8 and QString versions must
        // agree on each.
        EXPECT_EQ(isYesFlagUtf8(flag), isYesFlag(QString::fromUtf8(flag))) << flag;
    }
    EXPECT_TRUE(equalsIgnoringAsciiCase("Plant1", "pLANT1"));
    // Only ASCII letters are folded, so É and é stay different.
    EXPECT_FALSE(equalsIgnoringAsciiCase(QString::fromUtf8("É"), QString::fromUtf8("é")));
}

// Found by fuzzing: bytes that the caller does not end with a terminator (as
// QByteArray::fromRawData gives them) are read within their bounds, also when
// the text stops early and only blanks follow the parser's error.
TEST(XmlDocument, BytesWithoutTerminatorAreReadWithinTheirBounds) {
    // The first 54 bytes end right after "<Lr_Gen>\n", so no element is closed. The text that
    // follows in the array lies outside the QByteArray's bounds.
    const char memory[] = "<Par_Gen>\n<LoRa_RF_Band>AU915</LoRa_RF_Band>\n<Lr_Gen>\n"
                          "and text beyond the document's bytes";
    // fromRawData uses the array in place, so no terminator follows the 54 bytes. Any read past
    // them would see the trailing text.
    const QByteArray bytes = QByteArray::fromRawData(memory, 54);
    const Result<XmlDocument> document = XmlDocument::parse(bytes, QStringLiteral("cut.xml"));
    ASSERT_FALSE(document.ok());
    // The document is refused because it ends early, not for anything in the bytes beyond its
    // bounds.
    EXPECT_TRUE(document.error().contains("the text ends before the document is complete"))
        << document.error().toStdString();
}

} // namespace
} // namespace lf
