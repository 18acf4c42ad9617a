/*
 * Checks that DebugConsole passes each streamed value to its attached DebugOutput as a separate
 * text, and that it detaches an output when another replaces it or when detachOutput is called.
 * RecordingOutput keeps every text it is handed and counts its detach calls.
 */
#include "base/DebugConsole.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct RecordingOutput : DebugOutput {
    std::vector<std::string> texts;
    int detached = 0;
    void write(const std::string& text) override { texts.push_back(text); }
    void saveText(const std::string&) override { }
    void detach() override { ++detached; }
};

} // namespace

TEST(DebugConsoleTest, ChainedWritesHandOneTextEach)
{
    DebugConsole console;
    RecordingOutput out;
    console.attachOutput(&out);
    // Five texts are expected for six values, so the empty string is not handed on. The uint32
    // value is printed unsigned, as 4000000000.
    console << std::string("value ") << std::int32_t(-12) << "\r\n"
            << std::uint32_t(4000000000u) << 'x' << "";
    EXPECT_EQ(out.texts, (std::vector<std::string> {"value ", "-12", "\r\n", "4000000000", "x"}));
    console.detachOutput();
}

TEST(DebugConsoleTest, AttachingAnotherOutputDetachesTheFirst)
{
    DebugConsole console;
    RecordingOutput first, second;
    // Nothing is attached yet, so this text is dropped and never reaches either output.
    console << "lost";
    console.attachOutput(&first);
    console.attachOutput(&second);
    EXPECT_EQ(first.detached, 1);
    console << "to second";
    console.detachOutput();
    EXPECT_EQ(second.detached, 1);
    console << "gone";
    EXPECT_TRUE(first.texts.empty());
    EXPECT_EQ(second.texts, std::vector<std::string> {"to second"});
    EXPECT_EQ(console.currentOutput(), nullptr);
}
