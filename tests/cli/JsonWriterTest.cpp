#include "cli/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace lf::cli {
namespace {

// What Qt writes for a document holding value, nested as a member and as an
// array element, so that the writer is compared at more than one depth.
QJsonObject documentOf(const QJsonValue &value) {
    return QJsonObject{{QStringLiteral("a"), value},
                       {QStringLiteral("b"), QJsonArray{value, QJsonObject{{"c", value}}}}};
}

QByteArray writtenBy(const QJsonObject &document) {
    std::string text;
    JsonWriter writer(text);
    writer.value(document);
    return QByteArray::fromStdString(text + '\n');
}

TEST(JsonWriter, WritesEveryValueAsQtIndentsIt) {
    const QString surrogatePair = QString::fromUtf16(u"\U0001F600");
    const struct {
        const char *what;
        QJsonValue value;
    } cases[] = {
        {"null", QJsonValue()},
        {"true", true},
        {"false", false},
        {"zero", 0},
        {"negative", -1536},
        {"smallest int", std::numeric_limits<int>::min()},
        {"64-bit", qint64(1) << 53},
        {"whole double", 3.0},
        {"fraction", 0.1},
        {"large double", 1e20},
        {"small double", -2.5e-8},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"empty string", QString()},
        {"plain", QStringLiteral("LoRaWAN Uplink")},
        {"escapes", QStringLiteral("quote \" backslash \\ slash / tab\t lf\n cr\r bs\b ff\f")},
        {"control", QString(QChar(0x01)) + QChar(0x1f) + QChar(0x7f)},
        {"non-ASCII", QStringLiteral("Zähler € ẞ")},
        {"surrogate pair", surrogatePair},
        {"lone high surrogate", QString(QChar(0xd83d)) + u'x'},
        {"lone low surrogate", QString(QChar(0xde00))},
        {"high surrogate at the end", QStringLiteral("x") + QChar(0xd83d)},
        {"empty array", QJsonArray()},
        {"empty object", QJsonObject()},
        {"nested", QJsonArray{1, QJsonArray{}, QJsonObject{{"z", 1}, {"a", QJsonArray{2, 3}}}}},
    };
    for (const auto &c : cases) {
        const QJsonObject document = documentOf(c.value);
        EXPECT_EQ(writtenBy(document), QJsonDocument(document).toJson(QJsonDocument::Indented))
            << c.what;
    }
}

TEST(JsonWriter, WrittenMembersSitAtTheirDepth) {
    // A member written apart at depth 1 and put into the document reads as
    // the same member built as a value.
    const QJsonArray rules{QJsonObject{{"n", 1}, {"triggers", QJsonArray{"cmd"}}}, QJsonArray{}};
    std::string member;
    JsonWriter apart(member, 1);
    apart.value(rules);
    std::string text;
    JsonWriter writer(text);
    writer.beginObject();
    writer.key(u"ok");
    writer.boolean(true);
    writer.key(u"rules");
    writer.text(member);
    writer.endObject();
    text += '\n';
    const QJsonObject document{{"ok", true}, {"rules", rules}};
    EXPECT_EQ(QByteArray::fromStdString(text),
              QJsonDocument(document).toJson(QJsonDocument::Indented));
}

// An array of numbers written at once reads as the numbers written one by
// one, at every depth (beyond the writer's line of blanks too), however many.
TEST(JsonWriter, NumbersWrittenAtOnceReadAsOneByOne) {
    const std::vector<int> numbers{
        0, 7, -42, 255, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (const int depth : {0, 1, 3, 20}) {
        for (std::size_t count = 0; count <= numbers.size(); ++count) {
            const std::span<const int> some(numbers.data(), count);
            std::string atOnce;
            std::string oneByOne;
            JsonWriter a(atOnce, depth);
            JsonWriter b(oneByOne, depth);
            a.beginArray();
            b.beginArray();
            a.values(some);
            for (const int n : some)
                b.value(n);
            a.endArray();
            b.endArray();
            EXPECT_EQ(atOnce, oneByOne) << depth << " " << count;
        }
    }
}

} // namespace
} // namespace lf::cli
