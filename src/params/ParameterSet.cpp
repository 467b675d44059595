/*
 * Supplies the fixed item lists of the drop-downs and the ParameterSet members that depend on the
 * band's regional rules. Each list is a function-local static that is built on the first call and
 * returned by reference. ParameterFile both writes and matches stored texts against these lists.
 * The band and data-rate texts come from the RegionalRules tables. maxPayload feeds those texts to
 * Find_Max_PayLoad, and selectBand keeps the data rate and the payload consistent with the band.
 */
#include "params/ParameterSet.h"

#include "params/RegionalRules.h"

namespace lf {

namespace items {

const QStringList &networkTypes() {
    static const QStringList list = {QStringLiteral("Private"), QStringLiteral("Public")};
    return list;
}

const QStringList &transmissionTypes() {
    static const QStringList list = {QStringLiteral("Unconfirmed"), QStringLiteral("Confirmed")};
    return list;
}

const QStringList &activationMethods() {
    static const QStringList list = {QStringLiteral("Activation by Personalization [ABP]"),
                                     QStringLiteral("Over-the-Air Activation [OTAA]")};
    return list;
}

const QStringList &fPorts() {
    static const QStringList list = {QStringLiteral("Fixed"), QStringLiteral("Variable")};
    return list;
}

const QStringList &frequencySubBands() {
    static const QStringList list = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                     QStringLiteral("7"), QStringLiteral("8")};
    return list;
}

const QStringList &serialInterfaces() {
    static const QStringList list = {QStringLiteral("RS232"), QStringLiteral("RS485")};
    return list;
}

const QStringList &baudRates() {
    static const QStringList list = {QStringLiteral("1200"),  QStringLiteral("2400"),
                                     QStringLiteral("4800"),  QStringLiteral("9600"),
                                     QStringLiteral("19200"), QStringLiteral("38400"),
                                     QStringLiteral("57600"), QStringLiteral("115200")};
    return list;
}

const QStringList &parities() {
    static const QStringList list = {QStringLiteral("NONE"), QStringLiteral("ODD"),
                                     QStringLiteral("EVEN")};
    return list;
}

const QStringList &stopBits() {
    static const QStringList list = {QStringLiteral("1 Stop Bits"), QStringLiteral("2 Stop Bits")};
    return list;
}

QString at(const QStringList &list, int index) {
    // Negative and too-large indices both give an empty string, which is how a missing selection
    // is written to the file.
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

} // namespace items

QString ParameterSet::rfBandText() const {
    return items::at(rfBandTexts(), rfBand);
}

QString ParameterSet::dataRateText() const {
    const auto table = dataRateTable(rfBand);
    // The table is looked up again for the current band. A dataRate left over from another band
    // that overruns this table gives an empty text instead of reading out of range.
    return dataRate >= 0 && dataRate < int(table.size()) ? table[std::size_t(dataRate)].text
                                                         : QString();
}

int ParameterSet::maxPayload() const {
    // Works from the selected texts, so an unset band or data rate is passed as an empty string.
    return Find_Max_PayLoad(rfBandText(), dataRateText());
}

void ParameterSet::selectBand(int bandIndex) {
    rfBand = bandIndex;
    // A band without data rates gets -1, which means no selection; any other band gets its first
    // rate. Example: the default dataRate of 6 becomes 0 after any selectBand.
    dataRate = dataRateTable(bandIndex).empty() ? -1 : 0;
    // Must follow the data-rate reset, because maxPayload reads the new dataRate.
    recomputePayload();
}

} // namespace lf
