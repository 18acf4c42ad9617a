/*
 * Drives SymbolHandler through a scripted host that supplies the mark text and the colour
 * chooser's answers. The tests cover command toggles and their check state, the console echo,
 * colour picking with cancel, the BG and SYM tags written by placeMark, removal on a second click
 * and the state after resetForFile. Tags are read only after flushAllTags, so pending edits reach
 * tagText.
 */
#include "board/SymbolHandler.h"

#include "base/DebugConsole.h"
#include "board/BoardTestSupport.h"
#include "record/TagTable.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ScriptedHost : SymbolInputHost {
    std::string text;
    std::deque<std::optional<MarkColour>> colours;
    std::vector<MarkColour> presets;
    // Supplies the text for the next mark; tests change it between clicks.
    std::string symbolText() override { return text; }
    // Records the colour each chooser opens on and replies with the next scripted answer, with
    // nullopt standing for cancel; the script must hold one answer per chooser opened.
    std::optional<MarkColour> chooseColour(MarkColour initial) override
    {
        presets.push_back(initial);
        auto answer = colours.front();
        colours.pop_front();
        return answer;
    }
};

struct ConsoleCapture : DebugOutput {
    std::string text;
    // Output reaches text only while this object lives, because the destructor detaches it.
    ConsoleCapture() { debugConsole().attachOutput(this); }
    ~ConsoleCapture() override { debugConsole().detachOutput(); }
    void write(const std::string& t) override { text += t; }
    void saveText(const std::string&) override { }
};

std::string tagsOf(BaseNode* node)
{
    flushAllTags();
    return node->tagText.str();
}

} // namespace

TEST(SymbolHandlerTest, TogglesAreCheckedWhileOnAndEveryCommandIsEchoed)
{
    ScriptedHost host;
    SymbolHandler handler(host);
    ConsoleCapture console;
    for (int command : {CommandId::kTextInput, CommandId::kBackgroundInput, CommandId::kSymbolMode,
             CommandId::kExtensionShown}) {
        bool checked = true;
        // Each toggle starts off: onUpdate claims the command and clears checked.
        ASSERT_TRUE(handler.onUpdate(command, checked));
        EXPECT_FALSE(checked) << command;
        handler.onCommand(command);
        ASSERT_TRUE(handler.onUpdate(command, checked));
        EXPECT_TRUE(checked) << command;
    }
    EXPECT_TRUE(
        handler.textInput() && handler.backgroundInput() && handler.symbolMode() && handler.extensionShown());
    // Each toggle command writes one line to the console, in the order the commands were issued.
    EXPECT_EQ(console.text, "33062\n33063\n33064\n33065\n");

    console.text.clear();
    bool checked = false;
    // An unknown command and an onUpdate for kPickTextColour each write error!, and that onUpdate
    // returns false.
    handler.onCommand(1234);
    EXPECT_FALSE(handler.onUpdate(CommandId::kPickTextColour, checked));
    EXPECT_EQ(console.text, "error!\nerror!\n");
}

TEST(SymbolHandlerTest, ColourChooserKeepsTheChoiceOnOkAndThePreviousColourOnCancel)
{
    ScriptedHost host;
    SymbolHandler handler(host);
    // OK, cancel, OK: the second text pick is cancelled.
    host.colours = {markColour(0, 128, 192), std::nullopt, markColour(1, 2, 3)};

    handler.onCommand(CommandId::kPickTextColour);
    EXPECT_EQ(handler.textColour(), markColour(0, 128, 192));
    handler.onCommand(CommandId::kPickTextColour);
    // Cancel keeps the colour chosen the first time.
    EXPECT_EQ(handler.textColour(), markColour(0, 128, 192));
    handler.onCommand(CommandId::kPickBackgroundColour);
    EXPECT_EQ(handler.backgroundColour(), markColour(1, 2, 3));

    // Each chooser opens on the colour in use, and picking ends with it.
    EXPECT_EQ(
        host.presets, (std::vector<MarkColour> {0, markColour(0, 128, 192), markColour(255, 255, 255)}));
    // The presets show the defaults: the text chooser first opens on 0 and the background chooser
    // on white, and the second text chooser opens on the colour already picked. Neither picking
    // flag stays set after the chooser returns.
    EXPECT_FALSE(handler.pickingTextColour());
    EXPECT_FALSE(handler.pickingBackgroundColour());
}

TEST(SymbolHandlerTest, PlaceMarkWritesTheTagsOfTheEnabledKinds)
{
    struct Case {
        const char* name;
        bool extension, text, background;
        const char* symbolText;
        int x, y;
        const char* tags;
        bool changed, rejected;
    };
    // Points are written as two capital letters, column then row: (2, 3) is CD and (8, 8) is II.
    // BG comes before SYM, empty text writes only the box, and a comma in the text is refused
    // while the box is still placed.
    const Case cases[] = {
        {"text and box", true, true, true, "K", 2, 3, "BG[0xffffff][CD]SYM[K,0x000000][CD]", true, false},
        {"text only", true, true, false, "K", 0, 0, "SYM[K,0x000000][AA]", true, false},
        {"empty text still boxes", true, true, true, "", 1, 1, "BG[0xffffff][BB]", true, false},
        {"comma refused, box kept", true, true, true, "a,b", 1, 1, "BG[0xffffff][BB]", true, true},
        {"comma alone", true, true, false, ",", 1, 1, "", false, true},
        {"extension hidden", false, true, true, "K", 1, 1, "", false, false},
        {"no kind chosen", true, false, false, "K", 1, 1, "", false, false},
        {"left of board", true, true, true, "K", -1, 0, "", false, false},
        {"past the edge", true, true, true, "K", 9, 0, "", false, false},
        {"below the edge", true, true, true, "K", 0, 9, "", false, false},
        {"last point", true, false, true, "", 8, 8, "BG[0xffffff][II]", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTree tree;
        ScriptedHost host;
        host.text = c.symbolText;
        SymbolHandler handler(host);
        // Each enabled kind also needs kExtensionShown; without it nothing is written, even with
        // both kinds on.
        if (c.extension)
            handler.onCommand(CommandId::kExtensionShown);
        if (c.text)
            handler.onCommand(CommandId::kTextInput);
        if (c.background)
            handler.onCommand(CommandId::kBackgroundInput);
        // 9, 9 are the board's width and height; points outside them change nothing.
        auto placed = handler.placeMark(9, 9, c.x, c.y, tree.root);
        EXPECT_EQ(tagsOf(tree.root), c.tags);
        EXPECT_EQ(placed.changed, c.changed);
        EXPECT_EQ(placed.textRejected, c.rejected);
    }
}

TEST(SymbolHandlerTest, SecondClickRemovesAndPointsPastZStayDistinct)
{
    TestTree tree;
    ScriptedHost host;
    host.text = "1";
    SymbolHandler handler(host);
    handler.onCommand(CommandId::kExtensionShown);
    handler.onCommand(CommandId::kTextInput);

    // A 35 by 35 board names its last columns with letters past "Z".
    handler.placeMark(35, 35, 34, 26, tree.root);
    handler.placeMark(35, 35, 2, 2, tree.root);
    EXPECT_TRUE(hasMark(tree.root, "SYM", "c["));
    host.text = "2";
    // Clicking the same point again removes its mark rather than writing the new text, which
    // leaves the (2, 2) mark as the only one.
    handler.placeMark(35, 35, 34, 26, tree.root);
    EXPECT_EQ(tagsOf(tree.root), "SYM[1,0x000000][CC]");
    // The second SYM value is the point name.
    EXPECT_EQ(bindTags(tree.root).values("SYM")->at(1), "CC");
}

TEST(SymbolHandlerTest, ResetForFileShowsMarksAndRestoresTheColours)
{
    ScriptedHost host;
    host.colours = {markColour(9, 9, 9), markColour(7, 7, 7)};
    SymbolHandler handler(host);
    handler.onCommand(CommandId::kPickTextColour);
    handler.onCommand(CommandId::kPickBackgroundColour);
    handler.onCommand(CommandId::kTextInput);
    // Turns the extension and text input on and puts both colours back to their defaults, whatever
    // was picked before.
    handler.resetForFile();
    EXPECT_TRUE(handler.extensionShown());
    EXPECT_TRUE(handler.textInput());
    EXPECT_EQ(handler.textColour(), 0u);
    EXPECT_EQ(handler.backgroundColour(), markColour(255, 255, 255));
}
