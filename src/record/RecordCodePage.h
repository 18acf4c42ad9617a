#pragma once

#include "base/CodePage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The values of a property of the record's first node (CA, SZ), read before
// the tree: none when the text does not start with "(;" or the node has no
// such property. The tokenizer follows codePage's double-byte rule.
std::vector<std::string> firstNodeValues(std::string_view text, std::string_view id, CodePage codePage);

// The first value of the first node's CA that names a known charset. The
// node is read with the byte pairs of that charset: a Big5 comment before CA
// may hold a character whose second byte is "]".
std::optional<std::string> recordCharset(std::string_view text);
// The first of the values that names a known charset.
std::optional<std::string> knownCharset(const std::vector<std::string>& values);

struct CodePageChoice {
    CodePage codePage = CodePage::Utf8;
    // No CA named the charset and the bytes were neither UTF-8 nor Big5
    // that reads cleanly: the record is read as single-byte text.
    bool guessedSingleByte = false;
};

// The code page of a record: the CA value when it names a known charset;
// otherwise UTF-8 when the bytes are valid UTF-8; otherwise Big5, unless
// Big5's byte pairs swallow a "]" or "\" that a single-byte reading takes as
// SGF structure and the single-byte reading is the cleaner one ("café]"
// in a Latin-1 comment must not eat the bracket that ends it).
CodePageChoice detectRecordCodePage(std::string_view text);
