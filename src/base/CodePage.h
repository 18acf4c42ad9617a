#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The code page of a game record's text. Record text stays in bytes; the code
// page decides which byte pairs form one double-byte character (whose second
// byte may look like "\" or "]") and how the text is decoded for display.
enum class CodePage {
    Utf8,
    Big5,
    Gbk, // GB2312, GBK and GB18030
    ShiftJis,
    EucKr,
    // Any charset of one byte per character (ISO-8859-x, Windows-125x, ...):
    // no byte pairs. Shown as windows-1252, the superset of ISO-8859-1.
    SingleByte,
};

// Maps a charset name as found in the CA property (any case, with or without
// dashes, e.g. "utf-8", "Big5", "GB18030", "Shift_JIS", "EUC-KR",
// "ISO-8859-1", "Windows-1252"); nothing for a name it does not know.
std::optional<CodePage> codePageFromCharset(std::string_view name);

// The canonical charset name: what CA gets and what text decoders accept.
const char* charsetName(CodePage codePage);

bool isValidUtf8(std::string_view text);

// Whether the code page pairs bytes into double-byte characters.
inline bool hasDoubleByteRule(CodePage codePage)
{
    return codePage != CodePage::Utf8 && codePage != CodePage::SingleByte;
}

// Length in bytes of the character starting at text[pos] under the code page's
// double-byte rule: 2 for a lead byte followed by a valid trail byte, else 1.
// UTF-8 has no such pairs (its bytes never look like ASCII), so it answers 1.
inline std::size_t multiByteLength(CodePage codePage, std::string_view text, std::size_t pos)
{
    if (!hasDoubleByteRule(codePage) || pos + 1 >= text.size())
        return 1;
    auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x81)
        return 1;
    auto trail = static_cast<unsigned char>(text[pos + 1]);
    switch (codePage) {
    case CodePage::Big5:
        return lead >= 0xA1 && lead <= 0xF9
                && ((trail >= 0x40 && trail <= 0x7F) || (trail >= 0xA1 && trail <= 0xFE))
            ? 2
            : 1;
    case CodePage::Gbk:
        return lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
    case CodePage::ShiftJis:
        return ((lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && trail >= 0x40 && trail <= 0xFC
                && trail != 0x7F
            ? 2
            : 1;
    case CodePage::EucKr:
        return lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE ? 2 : 1;
    case CodePage::Utf8:
    case CodePage::SingleByte:
        break;
    }
    return 1;
}
