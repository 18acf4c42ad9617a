/*
 * Checks how SettingsIniDialog parses an interval from text, and the text and title the dialog
 * opens with.
 */
#include "ui/dialogs/SettingsIniDialog.h"

#include <gtest/gtest.h>

TEST(SettingsIniDialogTest, IntervalFollowsTheIntRuleAndOnlyPositiveValuesCount)
{
    // Leading spaces, a plus sign and trailing text are accepted, and a fraction is cut off. Too
    // large a number clamps to the int maximum. Zero, negative, empty or non-numeric text gives no
    // value.
    const struct {
        const char* text;
        std::optional<int> seconds;
    } cases[] = {
        {"45", 45},
        {"  120", 120},
        {"+7s", 7},
        {"30.9", 30},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsIniDialog::intervalFromText(QString::fromUtf8(c.text)), c.seconds) << c.text;

    SettingsIniDialog dialog(30);
    EXPECT_EQ(dialog.text(), "30");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("選項"));
}
