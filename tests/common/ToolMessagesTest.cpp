#include "common/ToolMessages.h"

#include "support/core/Printers.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(ToolMessages, TheListHoldsEveryMessageInEnumOrder) {
    // toolMessage looks a message up by its position.
    for (int i = 0; i < kToolMessagesCount; ++i)
        EXPECT_EQ(int(kToolMessages[i].id), i) << kToolMessages[i].text;
    EXPECT_EQ(kToolMessagesCount, int(ToolMessage::NotRestored) + 1);
}

TEST(ToolMessages, PlaceholdersAreFilledInOnePass) {
    // A path that itself holds "%2" must not receive the second argument.
    EXPECT_EQ(toolMessage(ToolMessage::CannotWrite, {"/tmp/100%2", "disk full"}),
              "Cannot write \"/tmp/100%2\": disk full");
    EXPECT_EQ(toolMessage(ToolMessage::TooManyRules, {"r.xml", "LoRaWAN_Uplink", argument(256)}),
              "\"r.xml\": the list LoRaWAN_Uplink holds more than 256 enabled rules; the "
              "device's table has room for 256");
    // A placeholder without an argument stays visible rather than vanishing.
    EXPECT_EQ(toolMessage(ToolMessage::CannotRead, {"f"}), "Cannot read \"f\": %2");
}

} // namespace
} // namespace lf
