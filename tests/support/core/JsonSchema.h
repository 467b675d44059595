#pragma once

// A JSON Schema validator for the part of draft 2020-12 that the schemas in
// docs/json use: type, const, enum, properties, required,
// additionalProperties false, items, minimum, anyOf and "#/$defs/..."
// references. Written here so that the check needs no interpreter; a keyword
// it does not know is a failure, so that a schema can never be read as
// stricter than it is checked.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace lf::test {

class JsonSchema {
public:
    explicit JsonSchema(QJsonObject schema);

    // Every place where value breaks the schema, as "PATH: why" ("$" is the
    // document); empty when value is valid.
    QStringList violations(const QJsonValue &value) const;

private:
    void check(const QJsonObject &schema, const QJsonValue &value, const QString &path,
               QStringList &found) const;
    QJsonObject m_root;
};

// The schema in file (a JSON object), or a failure of the test when it is no
// readable JSON object.
QJsonObject readJsonObjectFile(const QString &file);

} // namespace lf::test
