#pragma once

#include "base/CodePage.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// Record text is bytes in the record's code page; the windows show it decoded
// and turn what the user types back into that code page.
struct RecordText {
    static QString decode(std::string_view bytes, CodePage codePage);
    // Nothing when the text holds a character the code page cannot represent.
    static std::optional<std::string> encode(const QString& text, CodePage codePage);
};
