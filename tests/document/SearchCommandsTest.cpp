/*
 * Drives the document's search commands through a fake host. The host records questions, hints,
 * beeps and instruction views, and returns queued answers. Each test writes an SGF record to a
 * temporary file, opens it and goes to the root. It then searches forward or backward, or counts,
 * and checks which move becomes current and what the search box would show. Text starting with ":"
 * is a logic expression and any other text is keywords. The tests cover wrap-around questions,
 * error messages, iterator text rewriting and Big5 character boundaries.
 */
#include "base/FileIo.h"
#include "document/CommandIds.h"
#include "document/DocumentSearch.h"
#include "document/GoEditorDoc.h"
#include "document/Preorder.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "support/FakeDocumentHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace CommandId;

namespace {

// kCount asks for a count of matching nodes instead of moving.
enum Search { kForward, kBackward, kCount };

// Preorder: root, B[aa], W[bb], head, B[cc], W[dd], head, B[ee].
const char* const kRecord = "(;GM[1];B[aa]C[a Ko here]IT[1];W[bb]C[nothing]IT[2]"
                            "(;B[cc]C[KO fight]IT[4]XV[4];W[dd]C[step = 3. ko]IT[4])"
                            "(;B[ee]C[step = 1.]IT[5]XV[4]))";

// Members initialise in declaration order. folder must precede path, which is built from
// folder.path(), and parser and serializer must precede the document built from them.
class SearchCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is attached before opening so that messages raised while opening go to the
        // fake.
        document.setHost(&host);
        open(kRecord);
    }
    void TearDown() override { document.setHost(nullptr); }
    void open(const std::string& text)
    {
        ASSERT_TRUE(writeFileAtomically(path, text));
        ASSERT_TRUE(document.openDocument(path));
        document.goToNode(document.root(), true, true);
        // Clears questions left over from opening so that each test sees only its own.
        host.questions.clear();
    }
    // The point of the current move as SGF letters, "root" or "head".
    std::string at() const
    {
        const BaseNode* node = document.current();
        if (!node->isMove())
            return node->isRoot() ? "root" : "head";
        const auto* move = static_cast<const MoveNode*>(node);
        // Coordinates become SGF letters, so x 2 and y 2 give "cc".
        return {static_cast<char>('a' + move->x), static_cast<char>('a' + move->y)};
    }
    // Searches with text as the search box would: the box then shows the
    // text the search hands back, if any.
    std::string search(Search kind, const std::string& text)
    {
        // The box keeps the typed text unless the search hands back a replacement, as with
        // rewritten iterator text.
        box = text;
        if (kind == kCount)
            document.search().count(text);
        else if (auto next = document.search().search(text, kind == kForward))
            box = *next;
        return at();
    }
    std::string lastQuestion() const { return host.questions.empty() ? "" : host.questions.back().text; }

    std::string box;
    TempFolder folder;
    fs::path path = folder.path() / "search.sgf";
    GoSgfParser parser;
    GoSgfSerializer serializer;
    FakeDocumentHost host;
    GoEditorDoc document {parser, serializer};
};

} // namespace

TEST_F(SearchCommandsTest, KeywordSearchWalksThePreorderBothWays)
{
    // A blank text searches nothing.
    EXPECT_EQ(search(kForward, "  "), "root");
    // Whitespace-only text moves nothing, asks nothing and beeps nothing.
    search(kCount, " \n");
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.beeps, 0);

    EXPECT_EQ(search(kForward, " ko "), "aa");
    EXPECT_EQ(host.hints.back().kind, kUpdateKeywordMatch);
    // The hint carries the match range in "a Ko here": "Ko" runs from 2 up to 4.
    EXPECT_EQ(host.hints.back().first, 2);
    EXPECT_EQ(host.hints.back().second, 4);
    EXPECT_EQ(search(kForward, "ko"), "cc");
    EXPECT_EQ(search(kForward, "ko"), "dd");
    EXPECT_EQ(host.beeps, 0);
    // At the last match a forward keyword search stays put and beeps instead of asking.
    EXPECT_EQ(search(kForward, "ko"), "dd");
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(search(kBackward, "ko"), "cc");
    EXPECT_EQ(search(kBackward, "ko"), "aa");

    document.executeCommand(kSearchAllKeywords);
    EXPECT_TRUE(document.commandState(kSearchAllKeywords).checked);
    // In all-keywords mode only cc ("KO fight") holds both words.
    EXPECT_EQ(search(kForward, "fight ko"), "cc");
    document.executeCommand(kSearchAnyKeyword);
    EXPECT_FALSE(document.commandState(kSearchAllKeywords).checked);
    // In any-keyword mode, dd matches through "step", the first node after cc to hold either word.
    EXPECT_EQ(search(kForward, "fight step"), "dd");
    // Running the any-keyword command again unchecks it.
    document.executeCommand(kSearchAnyKeyword);
    EXPECT_FALSE(document.commandState(kSearchAnyKeyword).checked);

    search(kCount, "KO");
    EXPECT_EQ(host.questions.back().caption, "count number");
    // aa, cc and dd contain "ko" in some case, which gives 3.
    EXPECT_EQ(lastQuestion(), "Number of nodes include keywords = 3");
}

TEST_F(SearchCommandsTest, KeywordsNeverMatchInsideABigFiveCharacter)
{
    // The first comment is only 許, whose trailing byte is a backslash, so the search skips it and
    // finds the backslash after "a" at offset 1 in bb.
    open("(;GM[1]CA[Big5];B[aa]C[\xB3\\];W[bb]C[a\\\\b])"); // 許 ends in "\"
    EXPECT_EQ(search(kForward, "\\"), "bb");
    EXPECT_EQ(host.hints.back().first, 1);
}

TEST_F(SearchCommandsTest, ExpressionSearchOffersToStartAgain)
{
    // Only cc and ee have XV 4. The third forward search runs past ee, asks, and on Ok starts
    // again at the root.
    EXPECT_EQ(search(kForward, ":XV[0] == 4"), "cc");
    EXPECT_EQ(search(kForward, ":XV[0] == 4"), "ee");
    host.answers = {MessageAnswer::Ok};
    EXPECT_EQ(search(kForward, ":XV[0] == 4"), "cc");
    EXPECT_EQ(host.questions.back().caption, "SearchLogicExpression");
    EXPECT_EQ(
        lastQuestion(), "Search to the tree tail.\nDo you want to search tree again from the tree root?");
    EXPECT_EQ(host.questions.back().defaultAnswer, MessageAnswer::Ok);
    host.answers = {MessageAnswer::Cancel};
    // Cancel on the wrap question leaves the current node unchanged.
    EXPECT_EQ(search(kBackward, ":XV[0] == 4"), "cc");
    EXPECT_EQ(
        lastQuestion(), "Search to the tree root.\nDo you want to search tree again from the tree tail?");
    const int beeps = host.beeps;

    host.answers = {MessageAnswer::Ok};
    // A failed expression search reports "Not Found!" without a beep.
    EXPECT_EQ(search(kForward, ":XV[0] == 9"), "cc");
    EXPECT_EQ(lastQuestion(), "Not Found!");
    EXPECT_EQ(host.beeps, beeps);

    // A compile error is shown with an offer of instructions, which defaults to Cancel. Answering
    // Ok opens them once.
    search(kForward, ":xv[0] == 9");
    EXPECT_EQ(lastQuestion(),
        "Tag Format: TAGNAME; TAGNAME should be all uppercase letters.\n"
        "Do you want to see Search LogicExpreesion Instructions?");
    EXPECT_EQ(host.questions.back().buttons, MessageButtons::OkCancel);
    EXPECT_EQ(host.questions.back().defaultAnswer, MessageAnswer::Cancel);
    EXPECT_EQ(host.instructionsShown, 0);
    host.answers = {MessageAnswer::Ok};
    search(kForward, ":xv[0] == 9");
    EXPECT_EQ(host.instructionsShown, 1);
}

TEST_F(SearchCommandsTest, IteratorSearchFollowsTheNumbersAndRewritesTheText)
{
    // IT values in preorder: aa 1, bb 2, cc 4, dd 4, ee 5. From a node not
    // valued 2 the search for 2 starts at the next larger number.
    EXPECT_EQ(search(kForward, ":IT.it(2)"), "cc");
    EXPECT_EQ(box, ":IT.it(4)");
    EXPECT_EQ(search(kForward, box), "dd");
    EXPECT_EQ(search(kForward, box), "ee");
    EXPECT_EQ(box, ":IT.it(5)");
    search(kForward, box);
    EXPECT_EQ(lastQuestion(), "Not Found!");
    EXPECT_EQ(search(kBackward, box), "dd");
    EXPECT_EQ(search(kBackward, box), "cc");
    EXPECT_EQ(search(kBackward, box), "bb");
    EXPECT_EQ(box, ":IT.it(2)");

    // The empty it() is filled in with the number of the node found, here 4.
    EXPECT_EQ(search(kForward, ":IT.it() && \"ko\""), "dd");
    EXPECT_EQ(box, ":IT.it(4) && \"ko\"");

    document.goToNode(document.root(), true, true);
    // Comment iterators follow the numbers upward rather than preorder: 1 at ee first, then 3 at
    // dd.
    EXPECT_EQ(search(kForward, ":\"step = %x%.\""), "ee");
    EXPECT_EQ(box, ":\"step = %1%.\"");
    EXPECT_EQ(search(kForward, box), "dd");
    EXPECT_EQ(box, ":\"step = %3%.\"");
}

TEST_F(SearchCommandsTest, ExpressionCounts)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {":XV[0] == 4", {"Number of nodes include keywords = 2"}},
        {":IT.it(4)", {"Iterator Function Can't use count node!"}},
        {":1 / 0 == 0",
            {"Division by zero in the expression at 8 nodes; those nodes do not match.",
                "Number of nodes include keywords = 0"}},
        {":XV ==", {"Syntax Error!\nDo you want to see Search LogicExpreesion Instructions?"}},
    };
    for (const auto& [text, messages] : cases) {
        host.questions.clear();
        search(kCount, text);
        std::vector<std::string> shown;
        for (const auto& question : host.questions)
            shown.push_back(question.text);
        EXPECT_EQ(shown, messages) << text;
        // Counting must not leave parsed tag caches on any node.
        for (const BaseNode* node = document.root(); node; node = preorderNext(node))
            EXPECT_FALSE(hasCachedTags(node)) << text; // searching leaves no parsed tags behind
        // The caption is "count number" only when the single message is the count.
        EXPECT_EQ(host.questions.front().caption,
            shown.size() == 1 && shown[0].starts_with("Number") ? "count number" : "Search LogicExpression")
            << text;
    }
}
