/*
 * Checks the regional data-rate tables against a second, hand-written copy: the band list and its
 * order, every band's list texts in order, and the maximum payload for each exact band and text
 * pair. The second test groups kExpected into one list per band and compares each with
 * dataRateItems, so a missing, extra or reordered row fails as surely as a changed character. The
 * last two tests fix how the lookups answer text that matches nowhere, and which band indices take
 * a frequency sub-band.
 */
#include "params/RegionalRules.h"

#include <QMap>

#include <gtest/gtest.h>

namespace lf {
namespace {

// One row of a band's data-rate list: its place in the list, its exact text, and the payload size
// Find_Max_PayLoad must return for it.
struct ExpectedItem {
    const char *band;
    // Index in the band's list, which need not equal the number the text starts with: AU915
    // position 7 reads "8  - ...", since no row numbered 7 is listed for that band.
    int position;
    const char *text; // \t is one TAB; double blanks are two blanks
    int maxPayload;
};

// Written out again by hand, separately from the tables in the code, so that a
// single wrong blank or TAB on either side fails.
const ExpectedItem kExpected[] = {
    {"AS923", 0, "0\t- LoRa: SF12/125kHz 250 [bit/s]", 59},
    {"AS923", 1, "1\t- LoRa: SF11/125kHz 440 [bit/s]", 59},
    {"AS923", 2, "2\t- LoRa: SF10/125kHz 980 [bit/s]", 59},
    {"AS923", 3, "3\t- LoRa: SF9/125kHz 1760 [bit/s]", 123},
    {"AS923", 4, "4\t- LoRa: SF8/125kHz 3125 [bit/s]", 230},
    {"AS923", 5, "5\t- LoRa: SF7/125kHz 5470 [bit/s]", 230},
    {"AS923", 6, "6\t- LoRa: SF7/250kHz 11000 [bit/s]", 230},
    {"AS923", 7, "7\t- FSK: 50kbps 50000 [bit/s]", 230},

    {"AU915", 0, "0  - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"AU915", 1, "1  - LoRa: SF11/125kHz 440 [bit/s]", 51},
    {"AU915", 2, "2  - LoRa: SF10/125kHz 980 [bit/s]", 51},
    {"AU915", 3, "3  - LoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"AU915", 4, "4  - LoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"AU915", 5, "5  - LoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"AU915", 6, "6  - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"AU915", 7, "8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
    {"AU915", 8, "9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"AU915", 9, "10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"AU915", 10, "11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
    {"AU915", 11, "12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"AU915", 12, "13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},

    {"EU868", 0, "0 -\tLoRa: SF12/125kHz 250 [bit/s]", 51},
    {"EU868", 1, "1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51},
    {"EU868", 2, "2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51},
    {"EU868", 3, "3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"EU868", 4, "4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"EU868", 5, "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"EU868", 6, "6 - LoRa: SF7/250kHz 11000 [bit/s]", 222},
    {"EU868", 7, "7 - FSK: 50kbps 50000 [bit/s]", 222},

    {"KR920", 0, "0 - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"KR920", 1, "1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51},
    {"KR920", 2, "2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51},
    {"KR920", 3, "3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"KR920", 4, "4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"KR920", 5, "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},

    {"IN865", 0, "0 - LoRa: SF12/125kHz 250 [bit/s]", 51},
    {"IN865", 1, "1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51},
    {"IN865", 2, "2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51},
    {"IN865", 3, "3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
    {"IN865", 4, "4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222},
    {"IN865", 5, "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
    {"IN865", 6, "7 -\tFSK: 50kbps 50000 [bit/s]", 222},

    {"US915", 0, "0  -\tLoRa: SF10/125kHz 980 [bit/s]", 11},
    {"US915", 1, "1  -\tLoRa: SF9/125kHz 1760 [bit/s]", 53},
    {"US915", 2, "2  -\tLoRa: SF8/125kHz 3125 [bit/s]", 125},
    {"US915", 3, "3  -\tLoRa: SF7/125kHz 5470 [bit/s]", 242},
    {"US915", 4, "4  -\tLoRa: SF8/500kHz 12500 [bit/s]", 242},
    {"US915", 5, "8  -\tLoRa: SF12/500kHz 980 [bit/s]", 33},
    {"US915", 6, "9  -\tLoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"US915", 7, "10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"US915", 8, "11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
    {"US915", 9, "12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"US915", 10, "13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},

    {"US915-Hybrid", 0, "0  - LoRa: SF10/125kHz 980 [bit/s]", 11},
    {"US915-Hybrid", 1, "1  - LoRa: SF9/125kHz 1760 [bit/s]", 53},
    {"US915-Hybrid", 2, "2  - LoRa: SF8/125kHz 3125 [bit/s]", 125},
    {"US915-Hybrid", 3, "3  - LoRa: SF7/125kHz 5470 [bit/s]", 242},
    {"US915-Hybrid", 4, "4  - LoRa: SF8/500kHz 12500 [bit/s]", 242},
    {"US915-Hybrid", 5, "8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
    {"US915-Hybrid", 6, "9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
    {"US915-Hybrid", 7, "10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
    {"US915-Hybrid", 8, "11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
    {"US915-Hybrid", 9, "12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
    {"US915-Hybrid", 10, "13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
};

TEST(RegionalRules, BandsInListOrder) {
    EXPECT_EQ(rfBandTexts(),
              QStringList({"AS923", "AU915", "EU868", "KR920", "IN865", "US915", "US915-Hybrid"}));
}

TEST(RegionalRules, EveryDataRateTextAndPayloadAsListed) {
    QMap<QString, QStringList> expectedLists;
    for (const ExpectedItem &e : kExpected) {
        const QString band = QString::fromLatin1(e.band);
        const QString text = QString::fromLatin1(e.text);
        QStringList &list = expectedLists[band];
        // A band's rows must come in kExpected together and in order from position 0: the list
        // built so far must hold exactly position items, e.g. the AS923 row at position 2 finds
        // two rows before it.
        ASSERT_EQ(list.size(), e.position) << e.band;
        list << text;
        // The payload is looked up by band name and full text together, so each row also checks
        // that pairing.
        EXPECT_EQ(Find_Max_PayLoad(band, text), e.maxPayload) << e.band << " " << e.position;
    }
    // Equal counts, together with the per-band size check below, mean every listed band has rows
    // here and no row names a band outside the list.
    ASSERT_EQ(expectedLists.size(), rfBandTexts().size());
    for (const QString &band : rfBandTexts()) {
        const QStringList actual = dataRateItems(band);
        const QStringList &expected = expectedLists.value(band);
        ASSERT_EQ(actual.size(), expected.size()) << band.toStdString();
        // Compared as std::string so gtest prints both texts when they differ, where a TAB against
        // two blanks shows.
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString())
                << band.toStdString() << " position " << i;
    }
}

TEST(RegionalRules, LookupIsExactAndZeroWithoutMatch) {
    // Another band's spelling of the same rate, a changed letter case, an
    // unknown band: no size.
    EXPECT_EQ(Find_Max_PayLoad("US915-Hybrid", "0  -\tLoRa: SF10/125kHz 980 [bit/s]"), 0);
    // Row 0 of US915 is written with a TAB, that of US915-Hybrid with two blanks; each band
    // refuses the other's text, so band and text must match together.
    EXPECT_EQ(Find_Max_PayLoad("US915", "0  - LoRa: SF10/125kHz 980 [bit/s]"), 0);
    // The AS923 layout of the same rate, a TAB before the dash, is not the EU868 text.
    EXPECT_EQ(Find_Max_PayLoad("EU868", "0\t- LoRa: SF12/125kHz 250 [bit/s]"), 0);
    // Band names are matched with their letter case, as are the row texts on the next line.
    EXPECT_EQ(Find_Max_PayLoad("as923", "6\t- LoRa: SF7/250kHz 11000 [bit/s]"), 0);
    EXPECT_EQ(Find_Max_PayLoad("AS923", "6\t- lora: SF7/250kHz 11000 [bit/s]"), 0);
    EXPECT_EQ(Find_Max_PayLoad("", ""), 0);
    // A band absent from rfBandTexts has neither a payload nor any list items.
    EXPECT_EQ(Find_Max_PayLoad("EU433", "0 - LoRa: SF12/125kHz 250 [bit/s]"), 0);
    EXPECT_TRUE(dataRateItems("EU433").isEmpty());
    // dataRateTable takes a band index; -1 and 7 lie just outside the seven listed bands, and both
    // give an empty table.
    EXPECT_TRUE(dataRateTable(-1).empty());
    EXPECT_TRUE(dataRateTable(7).empty());
}

// Indices 1, 5 and 6 are the places of AU915, US915 and US915-Hybrid in rfBandTexts; the loop also
// covers -1 and 7, one step outside the list on each side.
TEST(RegionalRules, SubBandOnlyForAu915AndBothUs915) {
    for (int band = -1; band <= 7; ++band)
        EXPECT_EQ(usesFrequencySubBand(band), band == 1 || band == 5 || band == 6) << band;
}

} // namespace
} // namespace lf
