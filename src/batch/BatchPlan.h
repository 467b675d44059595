#pragma once

// A batch of configurations from one template: the CSV file read into one
// planned configuration per row. Columns are named after the elements of
// ParGen.xml; "name" gives the folder name, "device_ip" the address the
// update step sends to and "dev_eui" the device's DevEUI (kept in DevEUI.txt,
// since ParGen.xml has no element for it).

#include "common/CsvFile.h"
#include "common/Result.h"
#include "params/HexKeys.h" // randomHexKey, the default key maker

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lf {

namespace batch {
inline const QString kNameColumn = QStringLiteral("name");
inline const QString kDeviceIpColumn = QStringLiteral("device_ip");
inline const QString kDevEuiColumn = QStringLiteral("dev_eui");
// A key cell of this value (any letter case) is filled with a fresh key.
inline const QString kGenerate = QStringLiteral("generate");
} // namespace batch

struct BatchRow {
    // As a spreadsheet numbers it: the header is row 1.
    int number = 0;
    QString name;
    // The ParGen.xml element and the text to put in, in column order.
    QList<QPair<QString, QString>> elements;
    // The cell of device_ip; nothing when the file has no such column.
    std::optional<QString> deviceIp;
    // The cell of dev_eui as given (checked when the row is built); nothing
    // when the file has no such column.
    std::optional<QString> devEui;
};

struct BatchPlan {
    QList<BatchRow> rows;
    // The file as read, generated keys filled in: written back so that the
    // keys can be registered with the network server.
    CsvTable table;
    int generatedKeys = 0;
    bool hasDeviceIpColumn = false;
};

// The ParGen.xml elements a column may name.
const QStringList &batchElementColumns();

// The key elements that take "generate", with their length in hex digits.
const QList<QPair<QString, int>> &generatedKeyElements();

// Plans the rows of table. Fails, naming csvPath, before anything is written
// when the file has no header, no column "name", a column that is no element
// of ParGen.xml (nor device_ip or dev_eui), one given twice or one the configurator sets
// itself, or a row whose number of fields differs from the header's. Key
// cells "generate" receive keyMaker(digits).
Result<BatchPlan> planBatch(const CsvTable &table, const QString &csvPath,
                            const std::function<QString(int digits)> &keyMaker = randomHexKey);

} // namespace lf
