// Settings files are edited by hand. Any bytes must read without harm, and a
// write must change exactly the entry it names.
#include "config/IniDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line names a section, a key and a value to write, separated by
    // tabs; the rest is the file.
    std::size_t lineEnd = input.find('\n');
    std::string_view request = lineEnd == std::string_view::npos ? input : input.substr(0, lineEnd);
    std::string_view fileText
        = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    std::size_t tab1 = request.find('\t');
    std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : request.find('\t', tab1 + 1);
    std::string_view section = request.substr(0, tab1);
    std::string_view key = tab1 == std::string_view::npos ? "key" : request.substr(tab1 + 1, tab2 - tab1 - 1);
    std::string_view value = tab2 == std::string_view::npos ? "value" : request.substr(tab2 + 1);

    IniDocument document(fileText);
    check(document.text() == fileText);
    std::optional<std::string> before = document.find(section, key);
    (void)document.find("Parameter", "Max Cores");

    if (!document.set(section, key, value)) {
        check(!IniDocument::canStore(section, key, value));
        check(document.text() == fileText);
        return 0;
    }
    check(document.find(section, key) == std::string(value));
    IniDocument reread(document.text());
    check(reread.find(section, key) == std::string(value));
    // Writing the same value again changes nothing.
    std::string once = document.text();
    document.set(section, key, value);
    check(document.text() == once);
    (void)before;
    return 0;
}
