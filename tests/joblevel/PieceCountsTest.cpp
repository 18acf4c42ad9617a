/*
 * Checks piece-count records written as "(difference,low,high)" text lists. The tests cover
 * building a record from stone counts, reading lists that contain malformed records, merging two
 * lists, the dspc and spcBegin tests between a list and its premises, and the sorted tag form.
 * Malformed input must be reported on the debug console instead of thrown, and ConsoleCapture lets
 * each test see whether a report was written.
 */
#include "joblevel/PieceCounts.h"

#include "base/DebugConsole.h"

#include <gtest/gtest.h>

namespace {

using job_level::PieceCount;

// Attaches itself as the debug console's output for its lifetime and collects everything written,
// so non-empty text means a report was made.
class ConsoleCapture : public DebugOutput {
public:
    ConsoleCapture() { debugConsole().attachOutput(this); }
    ~ConsoleCapture() override { debugConsole().detachOutput(); }
    void write(const std::string& text) override { this->text += text; }
    void saveText(const std::string&) override { }
    std::string text;
};

TEST(PieceCountsTest, RecordsOfPositions)
{
    // 5 black and 4 white stones.
    EXPECT_EQ(job_level::pieceCountRecord(5, 4, true), "(0,9,9)");
    // Per these rows, the difference is black minus white, one less when the flag is true, and
    // both range ends are the total. (5,4,false) gives 1 and 9, and (0,3,false) gives -3 and 3.
    EXPECT_EQ(job_level::pieceCountRecord(5, 4, false), "(1,9,9)");
    EXPECT_EQ(job_level::pieceCountRecord(0, 3, false), "(-3,3,3)");
}

TEST(PieceCountsTest, MalformedRecordsMatchNothingAndNeverThrow)
{
    struct Case {
        const char* list;
        std::vector<PieceCount> records;
        bool reported;
    };
    // A malformed record inside parentheses, as "(x,1,2)", is skipped and reading goes on. Text
    // outside any record, as "junk", ends reading, so "(2,2,2)" after it is never read. Spaces
    // around records and numbers are allowed, and an empty list is no error.
    const Case cases[] = {
        {"(0,9,9)(1,3,5)", {{0, 9, 9}, {1, 3, 5}}, false},
        {" (-2, 4, 6) ", {{-2, 4, 6}}, false},
        {"", {}, false},
        {"(0,9,9)(x,1,2)(2,1,1)", {{0, 9, 9}, {2, 1, 1}}, true},
        {"(1,2)(3,3,3)", {{3, 3, 3}}, true},
        {"(99999999999,1,1)(1,1,1)", {{1, 1, 1}}, true},
        {"(1,1,1)(0,9,9", {{1, 1, 1}}, true},
        {"(1,1,1)junk(2,2,2)", {{1, 1, 1}}, true},
        {"(1,1,1,1)", {}, true},
    };
    for (const Case& c : cases) {
        ConsoleCapture console;
        EXPECT_EQ(job_level::readPieceCounts(c.list), c.records) << c.list;
        EXPECT_EQ(!console.text.empty(), c.reported) << c.list << ": " << console.text;
    }
    // One capture spans three calls that each meet a malformed record. The bad premise reads as no
    // records, so dspc fails for lack of a partner while spcBegin holds, as it does with empty
    // premises. The merge drops "(0,a,3)".
    ConsoleCapture console;
    EXPECT_FALSE(job_level::dspcHolds("(0,9,9)", "(0,9,x)"));
    EXPECT_TRUE(job_level::spcBeginHolds("(0,8,9)", "(0,9,9x)"));
    EXPECT_EQ(job_level::mergePieceCounts("(0,1,1)", "(0,a,3)(1,2,2)"), "(0,1,1)(1,2,2)");
    EXPECT_NE(console.text.find("is malformed"), std::string::npos);
}

TEST(PieceCountsTest, MergeWidensTheRangesOfEqualDifferences)
{
    // Records of equal difference merge into the union of their ranges: (1,3,3), (1,2,5) and
    // (1,1,1) give (1,1,5). The first list's order is kept, and new differences follow it.
    EXPECT_EQ(
        job_level::mergePieceCounts("(0,9,9)(1,3,3)", "(1,2,5)(2,4,4)(1,1,1)"), "(0,9,9)(1,1,5)(2,4,4)");
    EXPECT_EQ(job_level::mergePieceCounts("", "(1,2,5)"), "(1,2,5)");
    EXPECT_EQ(job_level::mergePieceCounts("(1,2,5)", ""), "(1,2,5)");
}

TEST(PieceCountsTest, DspcAndSpcBeginTests)
{
    struct Case {
        const char* list;
        const char* premises;
        bool dspc;
        bool spcBegin;
    };
    // dspc needs the premises to hold a record of the same difference whose range overlaps the
    // list's. spcBegin holds when no difference is shared, or when the shared records are one and
    // the same single sum. It fails for overlapping ranges that cover several sums.
    const Case cases[] = {
        {"(0,9,12)", "(0,12,14)", true, false}, // overlapping ranges; the premise covers several sums
        {"(0,9,12)", "(0,13,14)", false, false},
        {"(0,9,12)", "(0,5,8)", false, false},
        {"(0,9,12)", "(1,9,9)", false, true}, // no partner
        {"(0,9,9)", "(0,9,9)", true, true}, // one and the same sum
        {"(0,8,9)", "(0,9,9)", true, false},
        {"(0,9,9)", "(0,10,10)", false, false},
        {"(1,4,4)(0,9,12)", "(2,1,1)(0,10,10)", true, false},
        // Only the first record of a difference counts.
        {"(0,1,1)(0,9,9)", "(0,9,9)", false, false},
        {"", "(0,9,9)", false, true},
        {"(0,9,9)", "", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(job_level::dspcHolds(c.list, c.premises), c.dspc) << c.list << " " << c.premises;
        EXPECT_EQ(job_level::spcBeginHolds(c.list, c.premises), c.spcBegin) << c.list << " " << c.premises;
    }
}

TEST(PieceCountsTest, TagFormIsASortedSet)
{
    // Records come out sorted by difference, and the repeated (1,2,2) is kept once.
    EXPECT_EQ(job_level::pieceCountSet("(1,2,2)(0,9,9)(1,2,2)(-1,3,3)"), "(-1,3,3)(0,9,9)(1,2,2)");
    EXPECT_EQ(job_level::pieceCountSet(""), "");
}

} // namespace
