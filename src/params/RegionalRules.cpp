/*
 * Holds one data-rate table per regional RF band and answers lookups by band text or band index.
 * rfBandTexts and kTables are parallel lists: position i of one names the table at position i of
 * the other, so a band must be added or moved at the same place in both. Every lookup by text goes
 * through rfBandIndex and then dataRateTable. An unknown band yields an empty span, so it produces
 * no items and a maximum payload of 0 rather than an error.
 */
#include "params/RegionalRules.h"

#include <array>

namespace lf {

namespace {

// The item texts are stored verbatim in ParGen.xml and compared verbatim, so
// every blank and TAB below is part of the data.
const DataRateItem kAs923[] = {
    {QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]"), 59},
    {QStringLiteral("1\t- LoRa: SF11/125kHz 440 [bit/s]"), 59},
    {QStringLiteral("2\t- LoRa: SF10/125kHz 980 [bit/s]"), 59},
    {QStringLiteral("3\t- LoRa: SF9/125kHz 1760 [bit/s]"), 123},
    {QStringLiteral("4\t- LoRa: SF8/125kHz 3125 [bit/s]"), 230},
    {QStringLiteral("5\t- LoRa: SF7/125kHz 5470 [bit/s]"), 230},
    {QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]"), 230},
    {QStringLiteral("7\t- FSK: 50kbps 50000 [bit/s]"), 230},
};

// No DR 7 in this band.
const DataRateItem kAu915[] = {
    {QStringLiteral("0  - LoRa: SF12/125kHz 250 [bit/s]"), 51},
    {QStringLiteral("1  - LoRa: SF11/125kHz 440 [bit/s]"), 51},
    {QStringLiteral("2  - LoRa: SF10/125kHz 980 [bit/s]"), 51},
    {QStringLiteral("3  - LoRa: SF9/125kHz 1760 [bit/s]"), 115},
    {QStringLiteral("4  - LoRa: SF8/125kHz 3125 [bit/s]"), 222},
    {QStringLiteral("5  - LoRa: SF7/125kHz 5470 [bit/s]"), 222},
    {QStringLiteral("6  - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
    {QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]"), 33},
    {QStringLiteral("9  - LoRa: SF11/500kHz 1760 [bit/s]"), 109},
    {QStringLiteral("10 - LoRa: SF10/500kHz 3900 [bit/s]"), 222},
    {QStringLiteral("11 - LoRa: SF9/500kHz 7000 [bit/s]"), 222},
    {QStringLiteral("12 - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
    {QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]"), 222},
};

// Items 0 to 5 separate with " -\t" and items 6 and 7 with " - ", so a text written with the other
// separator matches nothing.
const DataRateItem kEu868[] = {
    {QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]"), 51},
    {QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]"), 51},
    {QStringLiteral("2 -\tLoRa: SF10/125kHz 980 [bit/s]"), 51},
    {QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"), 115},
    {QStringLiteral("4 -\tLoRa: SF8/125kHz 3125 [bit/s]"), 222},
    {QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]"), 222},
    {QStringLiteral("6 - LoRa: SF7/250kHz 11000 [bit/s]"), 222},
    {QStringLiteral("7 - FSK: 50kbps 50000 [bit/s]"), 222},
};

// Item 0 carries a blank where items 1 to 5 carry a TAB.
const DataRateItem kKr920[] = {
    {QStringLiteral("0 - LoRa: SF12/125kHz 250 [bit/s]"), 51},
    {QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]"), 51},
    {QStringLiteral("2 -\tLoRa: SF10/125kHz 980 [bit/s]"), 51},
    {QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"), 115},
    {QStringLiteral("4 -\tLoRa: SF8/125kHz 3125 [bit/s]"), 222},
    {QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]"), 222},
};

// No DR 6 in this band.
const DataRateItem kIn865[] = {
    {QStringLiteral("0 - LoRa: SF12/125kHz 250 [bit/s]"), 51},
    {QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]"), 51},
    {QStringLiteral("2 -\tLoRa: SF10/125kHz 980 [bit/s]"), 51},
    {QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"), 115},
    {QStringLiteral("4 -\tLoRa: SF8/125kHz 3125 [bit/s]"), 222},
    {QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]"), 222},
    {QStringLiteral("7 -\tFSK: 50kbps 50000 [bit/s]"), 222},
};

// No DR 5 to 7 in this band.
const DataRateItem kUs915[] = {
    {QStringLiteral("0  -\tLoRa: SF10/125kHz 980 [bit/s]"), 11},
    {QStringLiteral("1  -\tLoRa: SF9/125kHz 1760 [bit/s]"), 53},
    {QStringLiteral("2  -\tLoRa: SF8/125kHz 3125 [bit/s]"), 125},
    {QStringLiteral("3  -\tLoRa: SF7/125kHz 5470 [bit/s]"), 242},
    {QStringLiteral("4  -\tLoRa: SF8/500kHz 12500 [bit/s]"), 242},
    {QStringLiteral("8  -\tLoRa: SF12/500kHz 980 [bit/s]"), 33},
    {QStringLiteral("9  -\tLoRa: SF11/500kHz 1760 [bit/s]"), 109},
    {QStringLiteral("10 - LoRa: SF10/500kHz 3900 [bit/s]"), 222},
    {QStringLiteral("11 - LoRa: SF9/500kHz 7000 [bit/s]"), 222},
    {QStringLiteral("12 - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
    {QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]"), 222},
};

// The same rates and sizes as US915; the first seven texts carry a blank where
// US915 has a TAB, so files of the two bands do not share data-rate texts.
const DataRateItem kUs915Hybrid[] = {
    {QStringLiteral("0  - LoRa: SF10/125kHz 980 [bit/s]"), 11},
    {QStringLiteral("1  - LoRa: SF9/125kHz 1760 [bit/s]"), 53},
    {QStringLiteral("2  - LoRa: SF8/125kHz 3125 [bit/s]"), 125},
    {QStringLiteral("3  - LoRa: SF7/125kHz 5470 [bit/s]"), 242},
    {QStringLiteral("4  - LoRa: SF8/500kHz 12500 [bit/s]"), 242},
    {QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]"), 33},
    {QStringLiteral("9  - LoRa: SF11/500kHz 1760 [bit/s]"), 109},
    {QStringLiteral("10 - LoRa: SF10/500kHz 3900 [bit/s]"), 222},
    {QStringLiteral("11 - LoRa: SF9/500kHz 7000 [bit/s]"), 222},
    {QStringLiteral("12 - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
    {QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]"), 222},
};

// The order must match rfBandTexts. Each array converts to a span of its whole length, so a
// table's size comes from its initialiser alone.
const std::array<std::span<const DataRateItem>, 7> kTables = {
    kAs923, kAu915, kEu868, kKr920, kIn865, kUs915, kUs915Hybrid,
};

} // namespace

const QStringList &rfBandTexts() {
    // Built once, on the first call, and returned by reference so callers share the one list.
    static const QStringList bands = {
        QStringLiteral("AS923"),        QStringLiteral("AU915"), QStringLiteral("EU868"),
        QStringLiteral("KR920"),        QStringLiteral("IN865"), QStringLiteral("US915"),
        QStringLiteral("US915-Hybrid"),
    };
    return bands;
}

int rfBandIndex(const QString &bandText) {
    // indexOf gives -1 for no match, which dataRateTable turns into an empty table.
    return int(rfBandTexts().indexOf(bandText));
}

std::span<const DataRateItem> dataRateTable(int bandIndex) {
    // Catches the -1 of an unknown band as well as any index past the seventh table.
    if (bandIndex < 0 || bandIndex >= int(kTables.size()))
        return {};
    return kTables[std::size_t(bandIndex)];
}

QStringList dataRateItems(const QString &bandText) {
    QStringList items;
    // Texts come in table order: "KR920" gives index 3 and its six texts, while "kr920" gives -1
    // and an empty list.
    for (const DataRateItem &item : dataRateTable(rfBandIndex(bandText)))
        items << item.text;
    return items;
}

int Find_Max_PayLoad(const QString &bandText, const QString &dataRateText) {
    // A linear search that returns the payload of the first exact match of the item text within
    // that band's table only.
    for (const DataRateItem &item : dataRateTable(rfBandIndex(bandText))) {
        // For US915 the item "3  -\tLoRa: SF7/125kHz 5470 [bit/s]" gives 242; the same text with a
        // blank instead of the TAB matches only under US915-Hybrid, so under US915 it gives 0.
        if (item.text == dataRateText)
            return item.maxPayload;
    }
    // 0 is returned for an unknown band, an unknown item, or an item that belongs to another band.
    return 0;
}

bool usesFrequencySubBand(int bandIndex) {
    // The indices are positions in rfBandTexts (AU915, US915, US915-Hybrid), so reordering that
    // list means changing these numbers too.
    return bandIndex == 1 || bandIndex == 5 || bandIndex == 6;
}

} // namespace lf
