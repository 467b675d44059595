/*
 * Builds the XML and byte fixtures that project-file tests feed in or compare against. parGenXml
 * and ruleXml write through the project's own XmlDocument, so their output has the same shape as
 * files the tool writes: a root element, a version comment, then children in the given order.
 * uplinkRow and downlinkRow fill every attribute of a rule row, with defaults a test can override.
 * slice, hexOf and hexBytes cut and print byte buffers so that binary expectations read as spaced
 * hex.
 */
#pragma once

#include "common/XmlDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace lf::test {

// Elements of a ParGen.xml, in the order given; the writer is the real one.
using Elements = QList<std::pair<QString, QString>>;
// The attributes of one row element.
using Row = QList<std::pair<QString, QString>>;

// Elements from Latin-1 texts, where a brace list alone would be ambiguous
// (an optional parameter file, a table of cases).
inline Elements elements(std::initializer_list<std::pair<const char *, const char *>> list) {
    Elements result;
    for (const auto &[name, text] : list)
        result << std::pair{QString::fromLatin1(name), QString::fromLatin1(text)};
    return result;
}

inline QByteArray parGenXml(const Elements &elements) {
    XmlDocument document;
    xml::Element root = document.addRoot(QStringLiteral("Par_Gen"));
    document.appendComment(QStringLiteral("SW_VERSION = 1.000"));
    for (const auto &[name, text] : elements)
        xml::addTextChild(root, name, text);
    return document.toBytes();
}

// A rule file; a list that is nullopt is left out of the file.
inline QByteArray ruleXml(const std::optional<QList<Row>> &uplink,
                          const std::optional<QList<Row>> &downlink = QList<Row>()) {
    XmlDocument document;
    xml::Element root = document.addRoot(QStringLiteral("LoRaWAN_Set_Access"));
    document.appendComment(QStringLiteral("SW_VERSION = 1.000"));
    auto addList = [&](const char *name, const QList<Row> &rows) {
        xml::Element list = xml::addChild(root, QLatin1String(name));
        for (const Row &row : rows) {
            xml::Element element = xml::addChild(list, QStringLiteral("row"));
            for (const auto &[attribute, value] : row)
                element.setAttribute(attribute, value);
        }
    };
    // A nullopt list leaves its element out entirely, whereas an empty list still writes an empty
    // element; because the default downlink is an empty list, a call with one argument writes an
    // empty LoRaWAN_Downlink.
    if (uplink)
        addList("LoRaWAN_Uplink", *uplink);
    if (downlink)
        addList("LoRaWAN_Downlink", *downlink);
    return document.toBytes();
}

// A call with plain lists or brace lists picks this overload, and it writes both list elements.
inline QByteArray ruleXml(const QList<Row> &uplink, const QList<Row> &downlink = {}) {
    return ruleXml(std::optional(uplink), std::optional(downlink));
}

inline Row uplinkRow(const QString &enable, const QString &start, const QString &numByte,
                     const QString &onChange = QStringLiteral("N"),
                     const QString &onCmd = QStringLiteral("N"),
                     const QString &onTimer = QStringLiteral("N"),
                     const QString &time = QStringLiteral("30"),
                     const QString &fport = QStringLiteral("2")) {
    // Attributes are written in this order, and Mnemonic is always "m".
    return {{QStringLiteral("Enable"), enable},
            {QStringLiteral("StartByte"), start},
            {QStringLiteral("NumByte"), numByte},
            {QStringLiteral("OnChange"), onChange},
            {QStringLiteral("OnCMD"), onCmd},
            {QStringLiteral("OnTimer"), onTimer},
            {QStringLiteral("Time"), time},
            {QStringLiteral("FPort"), fport},
            {QStringLiteral("Mnemonic"), QStringLiteral("m")}};
}

inline Row downlinkRow(const QString &enable, const QString &start, const QString &numByte,
                       const QString &fport = QStringLiteral("2")) {
    return {{QStringLiteral("Enable"), enable},
            {QStringLiteral("StartByte"), start},
            {QStringLiteral("NumByte"), numByte},
            {QStringLiteral("FPort"), fport},
            {QStringLiteral("Mnemonic"), QStringLiteral("m")}};
}

// mid clamps to the array: an offset past the end gives an empty array, and a size running past
// the end is cut short.
inline QByteArray slice(const QByteArray &bytes, int offset, int size) {
    return bytes.mid(offset, size);
}

// E.g. the bytes 0x8a 0x0d give "8A 0D", the same form that hexBytes reads.
inline std::string hexOf(const QByteArray &bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

// "8A 0D 00 00" as bytes.
inline QByteArray hexBytes(const char *spaced) {
    // Spaces are stripped before decoding, so "8A 0D 00 00" becomes four bytes.
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

} // namespace lf::test
