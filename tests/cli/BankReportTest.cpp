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
    const ExampleBanks banks = exampleBanks();
};

TEST_F(BankReportTest, ParameterBankFields) {
    const Result<DecodedBank> bank = decodeBank(banks.parameter);
    ASSERT_TRUE(bank.ok());
    const QJsonObject json = bankToJson(bank.value());
    EXPECT_EQ(json[QLatin1String("checksum")][QLatin1String("matches")].toBool(), true);
    EXPECT_EQ(json[QLatin1String("fields")][QLatin1String("subnet_mask")][QLatin1String("value")]
                  .toString(),
              QStringLiteral("255.255.255.0"));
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
    const QJsonObject rule = json[QLatin1String("uplink")].toArray().at(0).toObject();
    EXPECT_TRUE(rule[QLatin1String("on_timer")].toBool());
    EXPECT_FALSE(rule[QLatin1String("on_cmd")].toBool());
    const QString text = bankToText(bank.value());
    EXPECT_TRUE(text.contains(QStringLiteral("on_change,on_timer")));
    EXPECT_TRUE(text.contains(QStringLiteral("records 1 to 255: all zero")));
}

TEST_F(BankReportTest, RecordsPastTheCountAreShownOnlyWhenNotZero) {
    const Result<DecodedBank> bank = decodeBank(banks.accessWithARecordPastTheCount());
    ASSERT_TRUE(bank.ok());
    EXPECT_TRUE(
        bankToText(bank.value()).contains(QStringLiteral("zero except those listed above")));
}

} // namespace
} // namespace lf::test
