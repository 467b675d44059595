#pragma once

// Configuration folders for the export's tests, and readers of the three
// import files as their servers read them.

#include "params/DevEuiFile.h"
#include "params/ParameterFile.h"
#include "params/ParameterSet.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

namespace lf::test {

inline const QString kJoinEui = QStringLiteral("70B3D57ED0001234");
inline const QString kAppKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
inline const QString kDevAddr = QStringLiteral("26011BDA");
inline const QString kNwkSKey = QStringLiteral("A1A2A3A4A5A6A7A8A9AAABACADAEAFB0");
inline const QString kAppSKey = QStringLiteral("B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0");

// Parameters the check passes, for OTAA or ABP, in EU868.
inline ParameterSet exportableParameters(bool otaa) {
    ParameterSet p;
    p.selectBand(2); // EU868
    p.joinEui = kJoinEui;
    p.activationMethod = otaa ? 1 : 0;
    if (otaa) {
        p.applicationKey = kAppKey;
    } else {
        p.deviceAddress = kDevAddr;
        p.networkSessionKey = kNwkSKey;
        p.applicationSessionKey = kAppSKey;
    }
    return p;
}

// PROJECTS/name with its ParGen.xml and, when devEui is not empty, its DevEUI.
inline void makeConfiguration(const QString &projects, const QString &name,
                              const ParameterSet &parameters, const QString &devEui) {
    const QString folder = QDir(projects).filePath(name);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(saveParameterFile(parameters, parameterFileIn(folder)).ok());
    if (!devEui.isEmpty()) {
        ASSERT_TRUE(saveDevEui(folder, devEui).ok());
    }
}

// The Things Stack's CSV as its import reads it (Go's encoding/csv with ";"):
// fields in quotes may hold ";" and doubled quotes. Each record as column
// name to value; a row of another length than the header fails the test.
inline QList<QMap<QString, QString>> readTtsCsv(const QByteArray &bytes) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool atFieldStart = true;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && atFieldStart) {
            quoted = true;
            atFieldStart = false;
        } else if (c == u';') {
            record << field;
            field.clear();
            atFieldStart = true;
        } else if (c == u'\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            atFieldStart = true;
        } else {
            EXPECT_NE(c, u'"') << "a bare quote the import refuses";
            field += c;
            atFieldStart = false;
        }
    }
    EXPECT_TRUE(record.isEmpty() && field.isEmpty()) << "the last line ends in a line break";
    QList<QMap<QString, QString>> rows;
    if (records.isEmpty())
        return rows;
    const QStringList header = records.takeFirst();
    for (const QStringList &values : records) {
        EXPECT_EQ(values.size(), header.size());
        QMap<QString, QString> row;
        for (int i = 0; i < header.size() && i < values.size(); ++i)
            row.insert(header.at(i), values.at(i));
        rows << row;
    }
    return rows;
}

inline QStringList ttsCsvHeader(const QByteArray &bytes) {
    return QString::fromUtf8(bytes.left(bytes.indexOf('\n'))).split(u';');
}

// The Things Stack's JSON stream: objects one after another, each parsed on
// its own.
inline QList<QJsonObject> readJsonStream(const QByteArray &bytes) {
    QList<QJsonObject> objects;
    int depth = 0;
    bool inString = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{') {
            if (depth++ == 0)
                start = i;
        } else if (c == '}' && --depth == 0) {
            QJsonParseError error{};
            const QJsonDocument document =
                QJsonDocument::fromJson(bytes.mid(start, i + 1 - start), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError);
            objects << document.object();
        } else if (depth == 0) {
            EXPECT_TRUE(c == '\n' || c == ' ') << "only blanks between the objects";
        }
    }
    return objects;
}

} // namespace lf::test
