/*
 * Tests a base parser for INI files through a subclass that makes its protected read and write
 * methods public. Each test uses a file named Test.ini in a fresh temporary folder, writes the
 * starting text itself, and checks both the values returned and the exact bytes left on disk. The
 * later tests cover Value handles. Every handle for the same section and key shares one cached
 * entry. A changed (dirty) entry reaches the file when a handle to it is destroyed or reassigned,
 * when writeDirtyValues is called, or when the parser is destroyed.
 */
#include "config/BaseIniParser.h"

#include "config/CrLf.h"
#include "config/IniFieldList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Constructors are inherited, so it takes the same file path as the base.
class TestParser : public BaseIniParser {
public:
    using BaseIniParser::BaseIniParser;
    using BaseIniParser::readFields;
    using BaseIniParser::readInt;
    using BaseIniParser::readReal;
    using BaseIniParser::readString;
    using BaseIniParser::value;
    using BaseIniParser::writeDirtyValues;
    using BaseIniParser::writeFields;
    using BaseIniParser::writeInt;
    using BaseIniParser::writeReal;
    using BaseIniParser::writeString;
};

class BaseIniParserTest : public ::testing::Test {
protected:
    fs::path file() const { return folder.path() / "Test.ini"; }
    std::string contents() const { return folder.read("Test.ini"); }

    TempFolder folder;
};

TEST_F(BaseIniParserTest, ReadsEachTypeWithItsDefaultRules)
{
    // The file mixes numbers with trailing text, an empty value, a 2000-letter value and a real so
    // small it must read back as exactly 0.0.
    folder.write("Test.ini",
        "[S]\nint=5x\nletters=x\nempty=\nsigned=-12\nreal=0.75abc\nword=abc\nlong=" + std::string(2000, 'a')
            + "\nreal60=0.0000000000000000000000000000000000000000000000123\n");
    TestParser parser(file());
    // Each tuple is key, default, expected. Ints read their leading digits, so "5x" gives 5. Text
    // with no digits gives 0, not the default; only an empty or missing entry falls back to 9.
    const std::tuple<const char*, int, int> ints[]
        = {{"int", 9, 5}, {"letters", 9, 0}, {"empty", 9, 9}, {"missing", 9, 9}, {"signed", 9, -12}};
    for (const auto& [key, defaultValue, expected] : ints)
        EXPECT_EQ(parser.readInt("S", key, defaultValue), expected) << key;
    // Reals follow another rule: text with no leading number, such as "abc", gives the default
    // 0.3, just as an empty or missing entry does.
    const std::tuple<const char*, double> reals[]
        = {{"real", 0.75}, {"word", 0.3}, {"empty", 0.3}, {"missing", 0.3}, {"real60", 0.0}};
    for (const auto& [key, expected] : reals)
        EXPECT_DOUBLE_EQ(parser.readReal("S", key, 0.3), expected) << key;
    // A read string is cut to 1023 characters.
    EXPECT_EQ(parser.readString("S", "long", "").size(), 1023u);
    EXPECT_EQ(parser.readString("S", "missing", "dflt"), "dflt");
    // Section and key match regardless of letter case.
    EXPECT_EQ(parser.readString("s", "WORD", "dflt"), "abc");
}

TEST_F(BaseIniParserTest, WritesCreateTheFileOnlyInAnExistingFolder)
{
    // When the parent folder does not exist, the write fails and no folder is created.
    TestParser lost(folder.path() / "absent" / "Test.ini");
    EXPECT_FALSE(lost.writeInt("S", "k", 1));
    EXPECT_FALSE(fs::exists(folder.path() / "absent"));

    TestParser parser(file());
    EXPECT_TRUE(parser.writeInt("S", "i", -3));
    EXPECT_TRUE(parser.writeReal("S", "r", 0.75));
    EXPECT_TRUE(parser.writeString("S", "t", "x y"));
    // A value with a line break is refused, and the earlier "x y" stays in the file.
    EXPECT_FALSE(parser.writeString("S", "t", "two\nlines"));
    // A new file gets CRLF endings, and reals are written with six decimals.
    EXPECT_EQ(contents(), crlf("[S]\ni=-3\nr=0.750000\nt=x y\n"));
    EXPECT_EQ(folder.fileNames(), std::set<std::string>({"Test.ini"}));
}

TEST_F(BaseIniParserTest, ReadOnlyFileStaysUntouched)
{
    folder.write("Test.ini", "[S]\nk=1\n");
    ::chmod(file().c_str(), 0444);
    TestParser parser(file());
    EXPECT_FALSE(parser.writeInt("S", "k", 2));
    EXPECT_EQ(contents(), "[S]\nk=1\n");
}

TEST_F(BaseIniParserTest, LinkedFileIsWrittenThroughTheLink)
{
    folder.write("Real.ini", "[S]\nk=1\n");
    // The write goes to the link's target, and the link itself stays a link.
    fs::create_symlink("Real.ini", file());
    TestParser parser(file());
    EXPECT_TRUE(parser.writeInt("S", "k", 2));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(folder.read("Real.ini"), "[S]\nk=2\n");
}

TEST_F(BaseIniParserTest, FieldListsReadAndWriteInOrder)
{
    folder.write("Test.ini", "[B]\nOld=7\n");
    int number = 0;
    bool flag = false;
    std::string words;
    double real = 0;
    IniFieldList fields;
    fields.add("A", "Number", number, 3)
        .add("A", "Flag", flag, true)
        .add("B", "Old", words, "none")
        .writtenAs("OLD")
        .add("A", "Real", real, 0.5);
    TestParser parser(file());
    // Section A is absent, so its three fields take their defaults. Old is found in [B] despite
    // the writtenAs spelling given for the write.
    parser.readFields(fields);
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(flag);
    EXPECT_EQ(words, "7");
    EXPECT_EQ(real, 0.5);
    words = "eight";
    EXPECT_TRUE(parser.writeFields(fields));
    // The existing Old line is rewritten in place with its LF ending. Section A is appended after
    // it, with its fields in the order they were added.
    EXPECT_EQ(contents(), "[B]\nOld=eight\n[A]\nNumber=3\nFlag=1\nReal=0.500000\n");
}

// The text and number forms of a cached value: which one is valid decides
// what a read returns and whether the file is read.
TEST_F(BaseIniParserTest, CachedValueReadsTheFileOnceAndConvertsBetweenForms)
{
    folder.write("Test.ini", "[S]\nText=0.75abc\nWord=abc\nEmpty=\nNegative=-2.7\n");
    TestParser parser(file());
    // Creating the handle does not read the file: the first text() sees the rewrite to 1.5, and
    // the later rewrite to 9 is never read.
    BaseIniParser::Value text = parser.value("S", "Text", "0");
    folder.write("Test.ini", "[S]\nText=1.5\nWord=abc\nEmpty=\nNegative=-2.7\n");
    EXPECT_EQ(text.text(), "1.5");
    folder.write("Test.ini", "[S]\nText=9\nWord=abc\nEmpty=\n");
    EXPECT_EQ(text.text(), "1.5");
    EXPECT_EQ(text.real(), 1.5);

    // An empty entry exists, so its text is used and reads as 0.0, not the default 5.
    EXPECT_EQ(parser.value("S", "Empty", "5").real(), 0.0);
    EXPECT_EQ(parser.value("S", "Missing", 30).integer(), 30);
    // The second handle shares the entry made with default 30, so its own default of 99 is
    // ignored.
    EXPECT_EQ(parser.value("S", "Missing", 99).text(), "30");

    BaseIniParser::Value word = parser.value("S", "Word", "");
    EXPECT_EQ(word.real(), 0.0);
    word.setReal(2);
    // Text that is not a number leaves the last number in place. A number's text gives integer()
    // truncated toward zero, so "-2.7" gives -2.
    word.setText("still not a number");
    EXPECT_EQ(word.real(), 2.0);
    word.setText("-2.7");
    EXPECT_EQ(word.integer(), -2);

    const std::pair<double, const char*> madeTexts[]
        = {{30, "30"}, {0.3, "0.3"}, {-2.5, "-2.5"}, {1e20, "1e+20"}, {1.0 / 3, "0.333333"}};
    for (const auto& [number, expected] : madeTexts) {
        word.setReal(number);
        EXPECT_EQ(word.text(), expected);
        // real() returns the exact number set, not one parsed from the text: 1/3 shows as
        // "0.333333" yet still compares equal.
        EXPECT_EQ(word.real(), number);
    }
}

TEST_F(BaseIniParserTest, DirtyValueIsWrittenWhenAHandleIsReleased)
{
    TestParser parser(file());
    BaseIniParser::Value kept = parser.value("S", "k", "default");
    {
        // The copy shares kept's entry, so kept becomes dirty; nothing is written until the copy
        // is destroyed.
        BaseIniParser::Value copy = kept;
        copy.setText("typed");
        EXPECT_TRUE(kept.isDirty());
        EXPECT_FALSE(fs::exists(file()));
    }
    EXPECT_EQ(contents(), crlf("[S]\nk=typed\n"));
    EXPECT_FALSE(kept.isDirty());

    kept.setReal(45);
    // Reassigning kept releases its old entry, and that writes k=45.
    kept = parser.value("S", "other", "x");
    EXPECT_EQ(contents(), crlf("[S]\nk=45\n"));

    BaseIniParser::Value moved = parser.value("S", "k", "");
    moved.setReal(46);
    // A moved-from handle writes nothing on the move; target writes 46 only when it is reassigned.
    BaseIniParser::Value target = std::move(moved);
    EXPECT_EQ(contents(), crlf("[S]\nk=45\n"));
    target = BaseIniParser::Value();
    EXPECT_EQ(contents(), crlf("[S]\nk=46\n"));
}

TEST_F(BaseIniParserTest, ParserWritesDirtyValuesWhenDestroyedAndNothingAfterwards)
{
    BaseIniParser::Value survivor;
    {
        TestParser parser(file());
        survivor = parser.value("S", "a", 1);
        survivor.setReal(2);
        // The temporary handle writes b at the end of this statement. a is written when the parser
        // is destroyed, which is why b comes first in the file.
        parser.value("S", "b", 1).setText("released at once");
    }
    EXPECT_EQ(contents(), crlf("[S]\nb=released at once\na=2\n"));
    EXPECT_FALSE(survivor.isDirty());

    fs::remove(file());
    // Once the parser is gone, a change stays in memory only, and releasing the handle writes
    // nothing.
    survivor.setText("too late");
    EXPECT_EQ(survivor.text(), "too late");
    survivor = BaseIniParser::Value();
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(BaseIniParserTest, HandlesOfOneEntryShareItAndIgnoreLaterDefaults)
{
    TestParser parser(file());
    BaseIniParser::Value first = parser.value("S", "k", "first");
    BaseIniParser::Value second = parser.value("S", "k", "second");
    EXPECT_EQ(second.text(), "first");
    first.setText("changed");
    EXPECT_EQ(second.text(), "changed");
    // Two handles to one entry produce a single line.
    EXPECT_TRUE(parser.writeDirtyValues({&first, &second}));
    EXPECT_FALSE(second.isDirty());
    EXPECT_EQ(contents(), crlf("[S]\nk=changed\n"));
}

TEST_F(BaseIniParserTest, WriteDirtyValuesKeepsTheGivenOrderAndSkipsCleanOnes)
{
    TestParser parser(file());
    BaseIniParser::Value z = parser.value("S", "z", 1);
    BaseIniParser::Value a = parser.value("S", "a", 2);
    BaseIniParser::Value clean = parser.value("S", "clean", 3);
    a.setReal(20);
    z.setReal(10);
    EXPECT_EQ(clean.text(), "3");
    // The values are written in the order given, not the order they were set; clean is skipped
    // even though it was read.
    EXPECT_TRUE(parser.writeDirtyValues({&z, &clean, &a}));
    EXPECT_EQ(contents(), crlf("[S]\nz=10\na=20\n"));
}

} // namespace
