/*
 * Checks how cli::bankToJson and cli::bankToText report decoded banks. Each test decodes one of
 * the example banks with decodeBank, requires the decode to succeed, and then looks for particular
 * keys or phrases in the JSON object or the text. Parameter banks are checked for their checksum
 * verdict and a named field's value; access banks are checked for their rule entries and for how
 * the records after the count are summed up.
 */
#include "cli/BankReport.h"

#include "support/core/ExampleBanks.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

using cli::bankToJson;
using cli::bankToText;

class BankReportTest : public ::testing::Test {
protected:
    // Const, so the tests only read the example banks; the fixture builds a fresh set from
    // exampleBanks() for each test.
    const ExampleBanks banks = exampleBanks();
};

TEST_F(BankReportTest, ParameterBankFields) {
    const Result<DecodedBank> bank = decodeBank(banks.parameter);
    ASSERT_TRUE(bank.ok());
    const QJsonObject json = bankToJson(bank.value());
    EXPECT_EQ(json[QLatin1String("checksum")][QLatin1String("matches")].toBool(), true);
    QJsonObject subnetMask;
    // The fields array is searched by name, not by index, so field order does not matter; if no
    // subnet_mask entry exists, subnetMask stays empty and the value check below fails on an empty
    // string.
    for (const QJsonValue &field : json[QLatin1String("fields")].toArray()) {
        if (field[QLatin1String("name")] == QLatin1String("subnet_mask"))
            subnetMask = field.toObject();
    }
    EXPECT_EQ(subnetMask[QLatin1String("value")].toString(), QStringLiteral("255.255.255.0"));
    EXPECT_TRUE(bankToText(bank.value()).contains(QStringLiteral("device_name")));
}

TEST_F(BankReportTest, DamagedParameterBankShowsTheMismatch) {
    const Result<DecodedBank> bank = decodeBank(banks.damagedParameter());
    ASSERT_TRUE(bank.ok());
    EXPECT_TRUE(bankToText(bank.value()).contains(QStringLiteral("DOES NOT MATCH")));
}

TEST_F(BankReportTest, AccessBankSettingsAndRules) {
    const Result<DecodedBank> bank = decodeBank(banks.access);
    ASSERT_TRUE(bank.ok());
    const QJsonObject json = bankToJson(bank.value());
    // Entry 0 of the uplink array is the first rule, so its n is 0; its two triggers, change and
    // timer, appear in the text report joined as on_change,on_timer.
    const QJsonObject rule = json[QLatin1String("uplink")].toArray().at(0).toObject();
    EXPECT_EQ(rule[QLatin1String("list")].toString(), QStringLiteral("uplink"));
    EXPECT_EQ(rule[QLatin1String("n")].toInt(), 0);
    EXPECT_EQ(rule[QLatin1String("triggers")].toArray(),
              (QJsonArray{QStringLiteral("change"), QStringLiteral("timer")}));
    const QString text = bankToText(bank.value());
    EXPECT_TRUE(text.contains(QStringLiteral("on_change,on_timer")));
    EXPECT_TRUE(text.contains(QStringLiteral("records 1 to 255: all zero")));
}

TEST_F(BankReportTest, RecordsPastTheCountAreShownOnlyWhenNotZero) {
    const Result<DecodedBank> bank = decodeBank(banks.accessWithARecordPastTheCount());
    ASSERT_TRUE(bank.ok());
    // Unlike the plain access bank, whose records 1 to 255 are all zero, a non-zero record past
    // the count switches the summary to the listed-exceptions wording.
    EXPECT_TRUE(
        bankToText(bank.value()).contains(QStringLiteral("zero except those listed above")));
}

} // namespace
} // namespace lf::test
