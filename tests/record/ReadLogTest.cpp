#include "record/ReadLog.h"

#include <gtest/gtest.h>

namespace {

using Distinct = std::vector<std::pair<std::string_view, std::size_t>>;

struct LogCase {
    const char* name;
    std::vector<std::string> messages;
    // Messages kept by truncate() after adding them all; -1 keeps every one.
    int kept;
    std::string text;
    Distinct distinct;
};

} // namespace

TEST(ReadLogTest, TextAndCountsFollowTheOrderOfUse)
{
    const std::vector<LogCase> cases {
        {"empty", {}, -1, "", {}},
        {"repeats interleaved", {"a", "b", "a", "a", "b"}, -1, "a\nb\na\na\nb\n", {{"a", 3}, {"b", 2}}},
        {"empty and two-line messages", {"", "x\ny", ""}, -1, "\nx\ny\n\n", {{"", 2}, {"x\ny", 1}}},
        // A read that starts a node again forgets what it logged for it.
        {"truncated", {"a", "b", "c", "b"}, 2, "a\nb\n", {{"a", 1}, {"b", 1}}},
        {"truncated to nothing", {"a", "a"}, 0, "", {}},
    };
    for (const LogCase& c : cases) {
        ReadLog log;
        for (const std::string& message : c.messages)
            log.add(message);
        if (c.kept >= 0)
            log.truncate(static_cast<std::size_t>(c.kept));
        EXPECT_EQ(log.text(), c.text) << c.name;
        EXPECT_EQ(log.distinct(), c.distinct) << c.name;
        // Messages added after the text was put together show in it.
        log.add("later");
        EXPECT_EQ(log.text(), c.text + "later\n") << c.name;
        log.clear();
        EXPECT_EQ(log.text(), "") << c.name;
        EXPECT_TRUE(log.distinct().empty()) << c.name;
    }
}
