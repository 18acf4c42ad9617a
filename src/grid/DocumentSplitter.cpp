/*
 * Cuts a byte stream into documents over one buffer. start_ marks the first byte not yet handed
 * out, and scanFrom_ marks where the next search for the closing tag resumes, so only a short tail
 * is ever scanned twice. append() compacts the buffer and enforces the limit; next() cuts one
 * document.
 */
#include "grid/DocumentSplitter.h"

#include <algorithm>

namespace tarn::common {

namespace {

constexpr std::string_view kClosingTag = "</ROOT>";

} // namespace

DocumentSplitter::DocumentSplitter(std::size_t maxPending)
    : maxPending_(maxPending)
{
}

bool DocumentSplitter::append(std::string_view bytes)
{
    if (failed_)
        return false;
    // Handed-out bytes are dropped once they are the larger part, so that the
    // buffer is not moved for every document.
    if (start_ > 0 && start_ >= buffer_.size() - start_) {
        buffer_.erase(0, start_);
        scanFrom_ -= start_;
        start_ = 0;
    }
    buffer_.append(bytes);
    if (pendingSize() <= maxPending_)
        return true;
    std::size_t last = buffer_.rfind(kClosingTag);
    // The limit applies only to bytes after the last closing tag not yet handed out; complete
    // documents before that tag are kept.
    std::size_t completeEnd = last == std::string::npos || last < start_ ? start_ : last + kClosingTag.size();
    if (buffer_.size() - completeEnd <= maxPending_)
        return true;
    buffer_.resize(completeEnd);
    scanFrom_ = std::min(scanFrom_, completeEnd);
    failed_ = true;
    return false;
}

std::optional<std::string> DocumentSplitter::next()
{
    std::size_t found = buffer_.find(kClosingTag, std::max(start_, scanFrom_));
    if (found == std::string::npos) {
        std::size_t tail = kClosingTag.size() - 1;
        // The last six bytes are searched again, since a tag split across chunks, such as "</RO"
        // followed by "OT>", starts there.
        scanFrom_ = std::max(start_, buffer_.size() > tail ? buffer_.size() - tail : 0);
        return std::nullopt;
    }
    std::size_t end = found + kClosingTag.size();
    std::string document = buffer_.substr(start_, end - start_);
    start_ = end;
    scanFrom_ = end;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
        scanFrom_ = 0;
    }
    return document;
}

void DocumentSplitter::reset()
{
    buffer_.clear();
    start_ = 0;
    scanFrom_ = 0;
    failed_ = false;
}

} // namespace tarn::common
