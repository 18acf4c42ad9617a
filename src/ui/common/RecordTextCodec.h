#pragma once

#include "base/CodePage.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QPlainTextEdit;

// Record text (comments, tag values, SGF text) is bytes in the record's code
// page; the panes show it decoded and turn what the user types back into
// that code page, so a Big5 record stays Big5 and a UTF-8 record UTF-8.
class RecordTextCodec {
public:
    static QString decode(std::string_view bytes, CodePage codePage);
    // The text's bytes in the code page. lossless (when given) is set to
    // false when a character has no representation there (it becomes "?").
    static std::string encode(const QString& text, CodePage codePage, bool* lossless = nullptr);
    // The text's bytes, or nothing when a character has no representation.
    static std::optional<std::string> encodeExactly(const QString& text, CodePage codePage);

    // The position in a box showing the decoded bytes (where "\r\n" is one
    // line break) of the character that starts at byte bytePosition.
    static int boxPosition(std::string_view bytes, std::size_t bytePosition, CodePage codePage);

    // The whole text of a box, line breaks as "\n", every character as typed
    // (QPlainTextEdit::toPlainText would turn non-breaking spaces into spaces).
    static QString boxText(const QPlainTextEdit& box);
};
