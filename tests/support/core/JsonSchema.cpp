/*
 * Checks a JSON value against a subset of JSON Schema and collects every failure instead of
 * stopping at the first. violations() starts check() at the root with path "$". check() applies
 * one schema object's keywords and recurses through $ref definitions, anyOf options, properties
 * and items, growing the path with ".name" or "[i]". A keyword outside the known list is itself
 * reported, so a schema relying on an unchecked keyword cannot pass silently. readJsonObjectFile()
 * loads a file as a JSON object.
 */
#include "support/core/JsonSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace lf::test {

namespace {

// QJsonValue keeps every number as a double, so both numeric types need isDouble. An integer
// additionally needs no fraction: 3.0 passes, 3.5 does not. An unknown type name fails the test
// and matches nothing.
bool hasType(const QJsonValue &value, const QString &type) {
    if (type == QLatin1String("object"))
        return value.isObject();
    if (type == QLatin1String("array"))
        return value.isArray();
    if (type == QLatin1String("string"))
        return value.isString();
    if (type == QLatin1String("boolean"))
        return value.isBool();
    if (type == QLatin1String("null"))
        return value.isNull();
    if (type == QLatin1String("number"))
        return value.isDouble();
    if (type == QLatin1String("integer"))
        return value.isDouble() && std::floor(value.toDouble()) == value.toDouble();
    ADD_FAILURE() << "unknown type " << type.toStdString();
    return false;
}

// A scalar is wrapped in a one-element array, serialised compactly and stripped of the brackets,
// so a string shows with its quotes and 5 shows as 5.
QString shown(const QJsonValue &value) {
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
}

// "$schema", "$id", "title" and "description" are accepted here but have no effect on the check.
const QStringList kKnownKeywords{"$schema", "$id",        "title",    "description",
                                 "$defs",   "$ref",       "type",     "const",
                                 "enum",    "properties", "required", "additionalProperties",
                                 "items",   "minimum",    "anyOf",    "minItems"};

} // namespace

JsonSchema::JsonSchema(QJsonObject schema) : m_root(std::move(schema)) {}

QStringList JsonSchema::violations(const QJsonValue &value) const {
    QStringList found;
    check(m_root, value, QStringLiteral("$"), found);
    return found;
}

void JsonSchema::check(const QJsonObject &schema, const QJsonValue &value, const QString &path,
                       QStringList &found) const {
    for (const QString &keyword : schema.keys()) {
        if (!kKnownKeywords.contains(keyword))
            found << path + QStringLiteral(": the schema's keyword %1 is not checked").arg(keyword);
    }
    // Only refs of the form "#/$defs/name" resolve, always against the root's $defs:
    // "#/$defs/entry" becomes defs["entry"]. The referenced schema is checked first, then this
    // schema's own keywords as well.
    if (schema.contains(QLatin1String("$ref"))) {
        const QString ref = schema[QLatin1String("$ref")].toString();
        const QString prefix = QStringLiteral("#/$defs/");
        const QJsonObject defs = m_root[QLatin1String("$defs")].toObject();
        if (!ref.startsWith(prefix) || !defs.contains(ref.mid(prefix.size()))) {
            found << path + QStringLiteral(": no definition %1").arg(ref);
            return;
        }
        check(defs[ref.mid(prefix.size())].toObject(), value, path, found);
    }
    // A type may be one string or an array, and any match suffices. For example, ["string","null"]
    // is reported as "string|null". On a mismatch the check returns early, so the later keywords
    // don't pile up follow-on messages.
    if (schema.contains(QLatin1String("type"))) {
        const QJsonValue type = schema[QLatin1String("type")];
        QStringList types;
        if (type.isArray()) {
            for (const QJsonValue &one : type.toArray())
                types << one.toString();
        } else {
            types << type.toString();
        }
        bool matches = false;
        for (const QString &one : types)
            matches = matches || hasType(value, one);
        if (!matches) {
            found << path + QStringLiteral(": %1 is not of type %2")
                                .arg(shown(value), types.join(QLatin1Char('|')));
            return;
        }
    }
    // const and enum compare with QJsonValue equality.
    if (schema.contains(QLatin1String("const")) && value != schema[QLatin1String("const")])
        found << path + QStringLiteral(": %1 is not %2")
                            .arg(shown(value), shown(schema[QLatin1String("const")]));
    if (schema.contains(QLatin1String("enum")) &&
        !schema[QLatin1String("enum")].toArray().contains(value))
        found << path + QStringLiteral(": %1 is none of %2")
                            .arg(shown(value), shown(schema[QLatin1String("enum")]));
    // minimum applies to numbers only; a value equal to it passes.
    if (schema.contains(QLatin1String("minimum")) && value.isDouble() &&
        value.toDouble() < schema[QLatin1String("minimum")].toDouble())
        found << path + QStringLiteral(": %1 is below the minimum").arg(shown(value));
    // Each option collects into its own list, so an option's messages never reach found; only one
    // summary line appears when no option matches fully.
    if (schema.contains(QLatin1String("anyOf"))) {
        bool any = false;
        for (const QJsonValue &option : schema[QLatin1String("anyOf")].toArray()) {
            QStringList optionFound;
            check(option.toObject(), value, path, optionFound);
            any = any || optionFound.isEmpty();
        }
        if (!any)
            found << path + QStringLiteral(": %1 matches none of anyOf").arg(shown(value));
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // A missing properties or required reads as empty. A member that has no schema fails only
        // when additionalProperties is exactly false.
        const QJsonObject properties = schema[QLatin1String("properties")].toObject();
        for (const QJsonValue &name : schema[QLatin1String("required")].toArray()) {
            if (!object.contains(name.toString()))
                found << path + QStringLiteral(": %1 is missing").arg(name.toString());
        }
        for (auto member = object.begin(); member != object.end(); ++member) {
            const QString memberPath = path + u'.' + member.key();
            if (properties.contains(member.key()))
                check(properties[member.key()].toObject(), member.value(), memberPath, found);
            else if (schema[QLatin1String("additionalProperties")] == QJsonValue(false))
                found << memberPath + QStringLiteral(": not in the schema");
        }
    }
    // minItems is read with toInt, so a fractional bound is truncated.
    if (value.isArray() && schema.contains(QLatin1String("minItems")) &&
        value.toArray().size() < schema[QLatin1String("minItems")].toInt())
        found << path + QStringLiteral(": fewer than %1 items")
                            .arg(schema[QLatin1String("minItems")].toInt());
    // One items schema applies to every element, with paths like "$.list[2]".
    if (value.isArray() && schema.contains(QLatin1String("items"))) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            check(schema[QLatin1String("items")].toObject(), array[i],
                  path + QStringLiteral("[%1]").arg(i), found);
    }
}

// On an open or parse failure the test is failed and an empty object is returned, so the caller
// goes on with nothing to check against.
QJsonObject readJsonObjectFile(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
    if (!document.isObject())
        ADD_FAILURE() << file.toStdString()
                      << " is no JSON object: " << error.errorString().toStdString();
    return document.object();
}

} // namespace lf::test
