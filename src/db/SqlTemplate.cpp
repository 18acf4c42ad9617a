/*
 * Copies the pattern one character at a time, replacing each mark while values remain. The index
 * runs over the pattern only, so inserted values are never scanned.
 */
#include "db/SqlTemplate.h"

std::string fillStatement(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size() + 64);
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::string_view rest = pattern.substr(i);
        std::size_t mark = rest.starts_with("%s") || rest.starts_with("%d") ? 2
            : rest.starts_with("%lf")                                       ? 3
                                                                            : 0;
        if (mark > 0 && value != values.end()) {
            text += *value++;
            // Skips the rest of the mark. With values "7" and "0.5", "id = %d AND w = %lf" becomes
            // "id = 7 AND w = 0.5".
            i += mark - 1;
            continue;
        }
        text += pattern[i];
    }
    return text;
}
