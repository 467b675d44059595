/*
 * Checks the hexadecimal key helpers. normalisedHexPaste drops blanks, colons, dashes and a single
 * leading 0x or 0X, then upper-cases the rest, giving nullopt for anything else. hexKeyShortfalls
 * lists, for each key field the activation method uses, how many valid digits it holds against how
 * many it needs. hexKeyShortfallText words one such entry from the string table, and randomHexKey
 * makes keys of a given length.
 */
#include "params/HexKeys.h"

#include "lang/StringTable.h"
#include "lang/LanguageFile.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(HexKeys, PastedTextIsTakenAsTheDeviceNeedsIt) {
    const struct {
        const char *pasted;
        std::optional<QString> taken;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "2B7E151628AED2A6ABF7158809CF4F3C"},
        {"2B 7E 15 16", "2B7E1516"},
        {"2b:7e:15:16", "2B7E1516"},
        {"2b-7e-15-16\n", "2B7E1516"},
        {"0x26011BDA", "26011BDA"},
        {"0X26011bda", "26011BDA"},
        {" 0x 26", "26"}, // the prefix counts after the blanks are gone
        {"", ""},
        {"2601x1BD", std::nullopt}, // an "x" inside is not a prefix
        {"26011BDG", std::nullopt},
        {"0x0x26", std::nullopt},
        {"{0x26, 0x01}", std::nullopt},
        {"２６", std::nullopt}, // full-width digits are not hexadecimal
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(normalisedHexPaste(QString::fromUtf8(c.pasted)), c.taken);
    }
}

TEST(HexKeys, ShortfallsOfTheFieldsTheActivationMethodUses) {
    ParameterSet abp;
    abp.activationMethod = 0;
    abp.joinEui = "70B3D57ED0000001";
    abp.deviceAddress = "26011BD";                                  // one digit short
    abp.networkSessionKey = "2B7E151628AED2A6ABF7158809CF4F3C";     // whole
    abp.applicationSessionKey = "2B7E151628AED2A6ABF7158809CF4F3 "; // a blank
    abp.applicationKey = "";                                        // not used by ABP
    // Under ABP the key ending in a blank counts 31 of 32 digits and sets the last member because
    // of the blank, while the address has no bad character, only 7 of 8 digits. The empty
    // application key is not reported.
    EXPECT_EQ(hexKeyShortfalls(abp),
              (QList<HexKeyShortfall>{{413, 7, 8, false}, {419, 31, 32, true}}));

    ParameterSet otaa = abp;
    otaa.activationMethod = 1;
    otaa.joinEui = "";
    // Under OTAA the empty JoinEUI and application key are reported with 0 digits, while the short
    // address and the session key with a blank drop out of the list.
    EXPECT_EQ(hexKeyShortfalls(otaa),
              (QList<HexKeyShortfall>{{415, 0, 16, false}, {421, 0, 32, false}}));
    otaa.joinEui = "70B3D57ED0000001";
    otaa.applicationKey = "2B7E151628AED2A6ABF7158809CF4F3C";
    EXPECT_TRUE(hexKeyShortfalls(otaa).isEmpty());

    StringTable strings;
    Load_Default_Texts(strings);
    EXPECT_EQ(hexKeyShortfallText({413, 7, 8, false}, strings),
              "Device Address has 7 of its 8 hexadecimal digits: the device receives it with "
              "zeros in front.");
    // The text names the field from the string table and fills in the counts, as the 7 of 8
    // example above shows.
    EXPECT_TRUE(hexKeyShortfallText({419, 31, 32, true}, strings)
                    .startsWith("Application Session Key holds characters that are not"));
}

TEST(HexKeys, RandomKeysAreWholeHexadecimalAndDiffer) {
    const QString first = randomHexKey(32);
    const QString second = randomHexKey(32);
    EXPECT_EQ(first.size(), 32);
    // A random key passes the paste normaliser unchanged, so it is already upper-case hexadecimal
    // with no separators.
    EXPECT_EQ(normalisedHexPaste(first), first);
    EXPECT_NE(first, second);
    EXPECT_EQ(randomHexKey(8).size(), 8);
}

} // namespace
} // namespace lf
