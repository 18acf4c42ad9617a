#include "base/FreshPages.h"

#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// The size of a buffer from which on its pages are made ahead (below it a
// few page faults cost less than the calls), and from which on by two
// threads.
constexpr std::size_t kSizeToPrepare = std::size_t {1} << 20;
constexpr std::size_t kSizeForTwoThreads = std::size_t {4} << 20;

} // namespace

// Two threads share the work, each making half of the pages in one call (on
// a virtual machine a fresh page costs microseconds, and a record of many
// megabytes has thousands). They are asked for as huge pages: on a virtual
// machine whose host keeps its own copy of the guest's page tables, the
// first write to each small page cost microseconds more even after it was
// made (a 16 MB record opened in 168 ms with small pages and 137 ms with
// huge ones).
void prepareFreshPages(char* data, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    if (size < kSizeToPrepare)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + size) & ~(page - 1);
    if (end <= begin)
        return;
    auto populate = [](std::uintptr_t from, std::uintptr_t to) {
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    };
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::uintptr_t middle = end;
    std::thread helper;
    if (end - begin >= kSizeForTwoThreads) {
        middle = begin + (((end - begin) / 2) & ~(page - 1));
        try {
            helper = std::thread(populate, middle, end);
        } catch (const std::system_error&) {
            middle = end;
        }
    }
    populate(begin, middle);
    if (helper.joinable())
        helper.join();
#else
    (void)data;
    (void)size;
#endif
}
