#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One settings file in memory, in the syntax of the program's INI files:
//
//   [Section]          a section header; entries below it belong to it
//   key=value          an entry; blanks around key and value are dropped, and a
//                      value enclosed in one pair of '...' or "..." loses them
//   anything else      blank lines, ";" comments, lines without "=": ignored
//
// Section and key names match without regard to ASCII letter case; the first
// matching section and, within it, the first matching key win. Entries above
// the first header belong to no section. A UTF-8 byte order mark at the start
// is skipped. There is no escaping and no continuation line.
//
// Changing an entry keeps every other byte of the file: an existing entry gets
// its new value in place (its key spelling and indentation stay), a new key goes
// after the last entry of its section, a new section is appended at the end.
// New lines end like the file's first line ("\r\n" for an empty file).
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    // The entry's value, or nothing when the section or key is missing.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    // Stores value under section and key. A value that would not read back as
    // itself (blanks at either end, or enclosed in a pair of quotes) is written
    // inside double quotes. Returns false and changes nothing when the names or
    // the value cannot be written as one entry (see canStore).
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // A section name must be free of "]" and line breaks; a key must not be
    // empty, hold "=" or a line break, or start with "[" or ";"; neither may
    // have blanks at its ends. A value must hold no line break.
    static bool canStore(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    // Each line keeps its own ending ("\n", "\r\n", or none for a last line
    // without one), so text() gives back the bytes it was built from.
    std::vector<std::string> lines_;
    std::string newline_ = "\r\n";
};
