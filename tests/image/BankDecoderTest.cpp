/*
 * Checks that decodeBank turns raw bank bytes into a DecodedBank: which kind of bank it is, its
 * named fields with their values and meanings, the uplink and downlink rule records, and how the
 * stored checksum compares with the one it computes. The fixture holds the sample banks from
 * exampleBanks(), and the helpers look a decoded field up by its key. Other tests build
 * zero-filled banks by hand, so that only the byte under test is set.
 */
#include "image/BankDecoder.h"

#include "support/core/ExampleBanks.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// A linear search in which the first field with the key wins. On a miss it records a non-fatal
// failure and returns a default BankField, so the caller's comparison fails as well instead of the
// test crashing.
BankField decodedField(const DecodedBank &bank, const char *key) {
    for (const BankField &f : bank.fields) {
        if (f.key == QLatin1String(key))
            return f;
    }
    ADD_FAILURE() << "no field " << key;
    return {};
}

QJsonValue field(const DecodedBank &bank, const char *key) {
    return decodedField(bank, key).value;
}

QString meaning(const DecodedBank &bank, const char *key) {
    return decodedField(bank, key).meaning;
}

class BankDecoderTest : public ::testing::Test {
protected:
    // Built once for each test. Tests read the parameter or access bank from it, or the variants
    // it derives from them.
    const ExampleBanks banks = exampleBanks();
};

TEST_F(BankDecoderTest, ParameterBankFields) {
    const Result<DecodedBank> bank = decodeBank(banks.parameter);
    ASSERT_TRUE(bank.ok());
    EXPECT_EQ(bank->kind, DecodedBank::Kind::Parameter);
    EXPECT_EQ(field(bank.value(), "ethernet_ip").toString(), QStringLiteral("192.168.0.77"));
    EXPECT_EQ(field(bank.value(), "device_name").toString(), QStringLiteral("gw-7"));
    EXPECT_EQ(field(bank.value(), "version_text").toString(), QStringLiteral("1.000"));
    EXPECT_EQ(field(bank.value(), "serial_baud_rate").toInt(), 115200);
    EXPECT_EQ(field(bank.value(), "bank2_load_address").toInt(), 0x80000);
    EXPECT_EQ(field(bank.value(), "fixed_437").toString(), QStringLiteral("08 08 08 08 08 08 08"));
    EXPECT_TRUE(bank->checksumMatches());
}

// The decoder still succeeds on a damaged bank. The damage shows as a computed sum exactly one
// above the stored one, and as one non-zero byte that lies outside every named field.
TEST_F(BankDecoderTest, DamagedParameterBankShowsTheMismatch) {
    const Result<DecodedBank> bank = decodeBank(banks.damagedParameter());
    ASSERT_TRUE(bank.ok());
    EXPECT_FALSE(bank->checksumMatches());
    EXPECT_EQ(bank->computedChecksum, bank->storedChecksum + 1);
    EXPECT_EQ(bank->unnamedNonZeroBytes, 1);
}

TEST_F(BankDecoderTest, AccessBankSettingsAndRules) {
    const Result<DecodedBank> bank = decodeBank(banks.access);
    ASSERT_TRUE(bank.ok());
    EXPECT_EQ(bank->kind, DecodedBank::Kind::Access);
    EXPECT_EQ(field(bank.value(), "rf_band").toInt(), 5);
    EXPECT_EQ(field(bank.value(), "device_address").toString(), QStringLiteral("00001A2B"));
    EXPECT_EQ(field(bank.value(), "uplink_table_address").toInt(), 0x80400);
    EXPECT_EQ(field(bank.value(), "uplink_count").toInt(), 1);
    ASSERT_EQ(bank->uplink.size(), 1);
    EXPECT_EQ(bank->uplink[0].record, (RuleRecord{10, 20, 0x05, 9, 60}));
    ASSERT_EQ(bank->downlink.size(), 1);
    EXPECT_EQ(bank->downlink[0].record, (RuleRecord{5, 6, 0, 2, 0}));
}

// With a count of one, a non-zero record at index 7 is listed after the counted record and flagged
// as beyond the count. The zero records in between are not listed, which is why the size is 2 and
// not 8.
TEST_F(BankDecoderTest, RecordsPastTheCountAreShownOnlyWhenNotZero) {
    const Result<DecodedBank> bank = decodeBank(banks.accessWithARecordPastTheCount());
    ASSERT_TRUE(bank.ok());
    ASSERT_EQ(bank->uplink.size(), 2);
    EXPECT_EQ(bank->uplink[1].index, 7);
    EXPECT_TRUE(bank->uplink[1].beyondCount);
}

TEST(BankDecoder, OtherSizesAreRefused) {
    // Zero, the neighbours of 2048 and 8192, and 10240 are all refused, so a bank is not accepted
    // for being near a known size.
    for (int size : {0, 2047, 2049, 8191, 10240}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(decodeBank(QByteArray(size, '\0')).ok());
    }
}

// The names of the codes are those of the parameter window's lists; a code
// that names nothing reads "unknown".
TEST(BankDecoder, CodesAreNamedAsTheParameterWindowNamesThem) {
    // The bank size decides which kind of bank is decoded. An 8192-byte bank carries rf_band at
    // offset 0, and a 2048-byte bank carries serial_parity at offset 424.
    const struct {
        int bankSize;
        int offset;
        const char *key;
        std::uint8_t code;
        const char *meaning;
    } cases[] = {
        {8192, 0, "rf_band", 0, "AS923"},        {8192, 0, "rf_band", 1, "AU915"},
        {8192, 0, "rf_band", 2, "unknown"},      {8192, 0, "rf_band", 5, "EU868"},
        {8192, 0, "rf_band", 6, "KR920"},        {8192, 0, "rf_band", 7, "IN865"},
        {8192, 0, "rf_band", 8, "US915"},        {8192, 0, "rf_band", 9, "US915-Hybrid"},
        {8192, 0, "rf_band", 10, "unknown"},     {8192, 0, "rf_band", 255, "unknown"},
        {2048, 424, "serial_parity", 0, "NONE"}, {2048, 424, "serial_parity", 1, "ODD"},
        {2048, 424, "serial_parity", 2, "EVEN"}, {2048, 424, "serial_parity", 3, "unknown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << int(c.code));
        // Every other byte stays zero, so the checksum does not match, yet decoding must still
        // succeed.
        QByteArray bytes(c.bankSize, '\0');
        bytes[c.offset] = char(c.code);
        const Result<DecodedBank> bank = decodeBank(bytes);
        ASSERT_TRUE(bank.ok());
        EXPECT_EQ(field(bank.value(), c.key).toInt(), c.code);
        EXPECT_EQ(meaning(bank.value(), c.key), QLatin1String(c.meaning));
    }
}

} // namespace
} // namespace lf::test
