/*
 * Tests an in-memory INI document built from file text. find looks an entry up by section and key,
 * set changes or adds one, and text returns the current bytes. Table-driven cases fix the lookup
 * syntax, check that set changes only the bytes of one entry, and list the names and values set
 * must refuse. A random run checks set against a map model, reparsing the text after every step.
 */
#include "config/IniDocument.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

struct FindCase {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    // nullopt means find must report no entry.
    std::optional<std::string> expected;
};

TEST(IniDocumentTest, FindsEntriesByTheFileSyntax)
{
    // Only the first of two same-named sections is searched, so "j" in the second [a] is not
    // found. Lines above any header belong to no section.
    const FindCase cases[] = {
        {"plain", "[A]\nk=v\n", "A", "k", "v"},
        {"case of section and key", "[a]\nKEY=v\n", "A", "key", "v"},
        {"blanks around names and value", "  [ A ]  \n\tk\t=  v \t\n", "A", "k", "v"},
        {"double quotes", "[A]\nk=\"  v \"\n", "A", "k", "  v "},
        {"single quotes", "[A]\nk='v'\n", "A", "k", "v"},
        {"unmatched quotes stay", "[A]\nk=\"v'\n", "A", "k", "\"v'"},
        {"empty value", "[A]\nk=\n", "A", "k", ""},
        {"value holding =", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"first key wins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"first section wins", "[A]\nk=1\n[a]\nj=2\n", "A", "j", std::nullopt},
        {"other section", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
        {"entries above any header", "k=0\n[A]\nj=1\n", "A", "k", std::nullopt},
        {"comment", "[A]\n;k=1\n", "A", "k", std::nullopt},
        {"line without =", "[A]\nk\n", "A", "k", std::nullopt},
        {"header without ]", "[A\nk=v\n", "A", "k", std::nullopt},
        {"byte order mark and CRLF", "\xEF\xBB\xBF[A]\r\nk=v\r\n", "A", "k", "v"},
        {"last line without ending", "[A]\nk=v", "A", "k", "v"},
        {"missing section", "[A]\nk=v\n", "B", "k", std::nullopt},
        {"empty file", "", "A", "k", std::nullopt},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(IniDocument(c.text).find(c.section, c.key), c.expected) << c.name;
}

struct SetCase {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    std::string value;
    std::string expected;
};

TEST(IniDocumentTest, SetKeepsEveryOtherByte)
{
    // Rewriting in place keeps the key's spelling, the blanks before the value and the line's own
    // ending, but drops the trailing comment. A new key goes after the section's last entry,
    // before any comments or blank lines. A new file uses CRLF, otherwise the file's own ending is
    // used. Values with outer blanks or quotes are wrapped in double quotes.
    const SetCase cases[] = {
        {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"in place, another letter case", "; c\n[S]\nk=1\n\n[T]\nx=1\n", "s", "K", "2",
            "; c\n[S]\nk=2\n\n[T]\nx=1\n"},
        {"in place keeps key spelling and blanks", "[S]\n  Key =  1 ; old\r\n", "S", "key", "2",
            "[S]\n  Key =  2\r\n"},
        {"new key after the last entry", "[S]\na=1\n; tail\n\n[T]\n", "S", "b", "2",
            "[S]\na=1\nb=2\n; tail\n\n[T]\n"},
        {"new key after a bare header", "[S]\n; only a comment\n", "S", "b", "2",
            "[S]\nb=2\n; only a comment\n"},
        {"new key after an unended line", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
        {"new section appended", "x=0\n[S]\na=1", "T", "b", "2", "x=0\n[S]\na=1\n[T]\nb=2\n"},
        {"file's line ending", "[S]\r\na=1\r\n", "T", "b", "2", "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
        {"first of two sections", "[S]\na=1\n[S]\nb=1\n", "S", "b", "2", "[S]\na=1\nb=2\n[S]\nb=1\n"},
        {"blanks kept by quotes", "[S]\na=1\n", "S", "a", " padded ", "[S]\na=\" padded \"\n"},
        {"quotes kept by quotes", "[S]\na=1\n", "S", "a", "'q'", "[S]\na=\"'q'\"\n"},
        {"empty value", "[S]\na=1\n", "S", "a", "", "[S]\na=\n"},
    };
    for (const SetCase& c : cases) {
        IniDocument document(c.text);
        EXPECT_TRUE(document.set(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(document.text(), c.expected) << c.name;
        // Reparsing the written text must give the exact value back, quotes and blanks included.
        EXPECT_EQ(IniDocument(document.text()).find(c.section, c.key), c.value) << c.name;
    }
}

TEST(IniDocumentTest, RefusesWhatCannotBeOneEntry)
{
    const std::string text = "[S]\na=1\n";
    // Each case must fail and leave the text unchanged. The cases cover values with line breaks,
    // keys that are empty, hold '=' or start with ';', '[' or a blank, and section names holding
    // ']' or a line break.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"S", "a", "two\nlines"},
        {"S", "a", "carriage\rreturn"},
        {"S", "a=b", "v"},
        {"S", "", "v"},
        {"S", ";a", "v"},
        {"S", "[a", "v"},
        {"S", " a", "v"},
        {"S]", "a", "v"},
        {"S\n", "a", "v"},
    };
    for (const auto& [section, key, value] : cases) {
        IniDocument document(text);
        EXPECT_FALSE(document.set(section, key, value)) << section << "/" << key;
        EXPECT_EQ(document.text(), text);
    }
}

// Lowercases ASCII letters so the model's keys match as the document's lookup does.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(IniDocumentTest, RandomWritesMatchAModelAndKeepForeignLines)
{
    // Six lines, including a comment, a stray line without '=' and a blank line. The checks below
    // require these to survive every step.
    const std::string start = "; header comment\r\nstray line\r\n[Other]\r\nx = 1\r\n\r\n; between\r\n";
    const std::vector<std::string> sections = {"S", "s", "Long Section", "Other"};
    const std::vector<std::string> keys = {"k", "K", "Key Two", "x"};
    const std::vector<std::string> values = {"", "1", " a ", "\"q\"", "'", "v=w", ";c", "[x]", "0.5"};
    std::mt19937 random(20240611);
    IniDocument document(start);
    // Keyed by the lowercased section and key, starting with the entry already in the text.
    std::map<std::pair<std::string, std::string>, std::string> model = {{{"other", "x"}, "1"}};
    std::set<std::string> sectionsSeen = {"other"};
    // Counts '\n' in the text: a new entry adds one line, or two when it also needs a new header.
    // For example, a first set of "Long Section"/"k" takes the count from 6 to 8. Changing an
    // existing entry adds none, because no value here holds a line break.
    std::size_t expectedLines = 6;
    for (int step = 0; step < 400; ++step) {
        const std::string& section = sections[random() % sections.size()];
        const std::string& key = keys[random() % keys.size()];
        const std::string& value = values[random() % values.size()];
        ASSERT_TRUE(document.set(section, key, value));
        auto [entry, added] = model.insert_or_assign({lower(section), lower(key)}, value);
        if (added)
            expectedLines += sectionsSeen.insert(lower(section)).second ? 2 : 1;

        IniDocument reread(document.text());
        for (const auto& [name, expected] : model) {
            ASSERT_EQ(document.find(name.first, name.second), expected) << "step " << step;
            ASSERT_EQ(reread.find(name.first, name.second), expected) << "step " << step;
        }
        std::string text = document.text();
        ASSERT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), expectedLines);
        ASSERT_EQ(text.rfind(start.substr(0, 30), 0), 0u);
        // New keys for Other go after "x = 1", so the blank line and the comment that follow stay
        // together.
        ASSERT_NE(text.find("\r\n\r\n; between\r\n"), std::string::npos);
    }
}

} // namespace
