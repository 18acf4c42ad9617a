#pragma once

#include <cstddef>

namespace tarn::common {

// The largest document accepted from a peer. Real documents are a few
// kilobytes; anything beyond this is treated as a broken or hostile stream
// rather than buffered or parsed.
inline constexpr std::size_t kMaxDocumentSize = 16 * 1024 * 1024;

} // namespace tarn::common
