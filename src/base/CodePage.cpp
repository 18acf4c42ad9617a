/*
 * Maps charset names from the CA property to a CodePage and back, and checks whether bytes form
 * well-formed UTF-8.
 */
#include "base/CodePage.h"

#include <algorithm>
#include <cctype>

namespace {

// The name in lower case without its separators; empty when it holds
// anything but ASCII letters, digits, "-", "_", "." and blanks (then it
// names no charset, however much of it looks like one).
std::string normalizedCharset(std::string_view name)
{
    std::string result;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters are lower-cased and digits kept, so "Shift_JIS" becomes "shiftjis". Any byte of
        // 0x80 or above reaches the else branch and empties the result.
        if (byte < 0x80 && std::isalnum(byte))
            result += static_cast<char>(std::tolower(byte));
        else if (c != '-' && c != '_' && c != '.' && c != ' ')
            return {};
    }
    return result;
}

} // namespace

std::optional<CodePage> codePageFromCharset(std::string_view name)
{
    const std::string key = normalizedCharset(name);
    if (key == "utf8")
        return CodePage::Utf8;
    if (key == "big5" || key == "big5hkscs" || key == "cp950")
        return CodePage::Big5;
    if (key == "gb2312" || key == "gbk" || key == "gb18030" || key == "cp936")
        return CodePage::Gbk;
    if (key == "shiftjis" || key == "sjis" || key == "cp932" || key == "windows31j")
        return CodePage::ShiftJis;
    if (key == "euckr" || key == "cp949" || key == "uhc")
        return CodePage::EucKr;
    // A family only matches if something follows the prefix: "iso8859" alone matches nothing,
    // while "iso88591" is SingleByte.
    static constexpr std::string_view singleByteFamilies[]
        = {"iso8859", "latin", "windows125", "cp125", "koi8", "ibm", "cp8", "cp4"};
    for (std::string_view family : singleByteFamilies)
        if (key.size() > family.size() && key.compare(0, family.size(), family) == 0)
            return CodePage::SingleByte;
    if (key == "ascii" || key == "usascii" || key == "iso646us" || key == "macintosh" || key == "macroman"
        || key == "tis620" || key == "windows874" || key == "l1")
        return CodePage::SingleByte;
    // An empty key, from a name with characters that are not allowed, also ends here.
    return std::nullopt;
}

const char* charsetName(CodePage codePage)
{
    switch (codePage) {
    case CodePage::Utf8:
        return "UTF-8";
    case CodePage::Big5:
        return "Big5";
    case CodePage::Gbk:
        // Gbk is named GB18030, the superset of GBK and GB2312.
        return "GB18030";
    case CodePage::ShiftJis:
        return "Shift_JIS";
    case CodePage::EucKr:
        return "EUC-KR";
    case CodePage::SingleByte:
        return "windows-1252";
    }
    // Reached only for a value outside the enum.
    return "UTF-8";
}

bool isValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned min;
        unsigned code;
        // C0 and C1 are left out because they could only start overlong two-byte forms.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        // Fails when fewer than extra bytes follow the lead byte.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // min rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. Surrogates D800
        // to DFFF are rejected too.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}
