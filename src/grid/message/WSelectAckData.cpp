#include "grid/message/WSelectAckData.h"

#include "grid/XmlFields.h"

#include <charconv>
#include <string_view>

namespace tarn::client {

using namespace common;

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads numbers separated by white space, the way a stream extraction loop
// does: each number is an optional sign and digits; the first text that is
// not a number (or does not fit) ends the list.
std::vector<std::int32_t> readIds(std::string_view text)
{
    std::vector<std::int32_t> ids;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        while (p != end && isSpace(*p))
            ++p;
        if (p != end && *p == '+') {
            ++p;
            // A sign after the plus is no number; from_chars would take it.
            if (p != end && *p == '-')
                return ids;
        }
        std::int32_t id = 0;
        auto [next, error] = std::from_chars(p, end, id);
        if (error != std::errc())
            return ids;
        ids.push_back(id);
        p = next;
    }
}

} // namespace

int WSelectAckData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readText(root, "CODE", code_) || !readText(root, "MSG", msg_))
        return failRead("WSelectAckData");
    workerList_.clear();
    if (code_ == kSuccess) {
        const char* list = childText(root, "WORKER_LIST");
        if (!list)
            return -1;
        workerList_ = readIds(list);
    }
    return 0;
}

} // namespace tarn::client
