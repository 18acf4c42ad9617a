#pragma once

#include "grid/ProtocolLimits.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::common {

// Frames the broker stream: a plain concatenation of documents without
// length or separator, each ending with the first "</ROOT>" after its start.
// Bytes arrive in chunks of any size; a document is handed out once its
// closing tag has arrived. Whatever follows a closing tag (a line feed, the
// start of the next document) stays for the next document.
class DocumentSplitter {
public:
    explicit DocumentSplitter(std::size_t maxPending = kMaxDocumentSize);

    // Appends received bytes. Returns false when more than maxPending bytes
    // have arrived after the last complete document: those bytes are dropped,
    // the splitter refuses further bytes until reset(), and the connection
    // should be closed. Complete documents received before stay available.
    bool append(std::string_view bytes);

    // The next complete document, up to and including its "</ROOT>", or
    // nothing until more bytes arrive.
    std::optional<std::string> next();

    bool failed() const { return failed_; }
    // Bytes received and not yet handed out.
    std::size_t pendingSize() const { return buffer_.size() - start_; }
    std::string_view pending() const { return std::string_view(buffer_).substr(start_); }
    // Forgets every byte and clears the failure.
    void reset();

private:
    std::size_t maxPending_;
    std::string buffer_;
    // Start of the bytes not yet handed out.
    std::size_t start_ = 0;
    // No closing tag starts in [start_, scanFrom_).
    std::size_t scanFrom_ = 0;
    bool failed_ = false;
};

} // namespace tarn::common
