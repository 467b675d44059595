#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace lf {

// One entry of a band's data-rate list: the item text exactly as the list and
// ParGen.xml hold it (TABs and double blanks included) and the largest
// application payload in bytes that this data rate allows in that band.
struct DataRateItem {
    QString text;
    int maxPayload;
};

// The regional RF bands in list order; the position is the band index.
const QStringList &rfBandTexts();

// The band index of a band text (exact, case-sensitive), -1 for none.
int rfBandIndex(const QString &bandText);

// The data-rate table of the band at bandIndex; empty for an index outside
// the list.
std::span<const DataRateItem> dataRateTable(int bandIndex);

// The data-rate item texts of the band whose text is bandText; an unknown band
// has an empty list.
QStringList dataRateItems(const QString &bandText);

// The maximum payload in bytes for a band text and a data-rate item text, both
// compared exactly; 0 when either matches nothing.
int Find_Max_PayLoad(const QString &bandText, const QString &dataRateText);

// The frequency sub-band applies only to the bands with more than eight
// uplink channels: AU915, US915 and US915-Hybrid (band indices 1, 5, 6).
bool usesFrequencySubBand(int bandIndex);

} // namespace lf
