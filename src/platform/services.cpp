/*
 * Reads the machine's memory once, at construction, and records links before forwarding them.
 */
#include "platform/services.h"

#include <unistd.h>

namespace wh {

namespace {
int machine_memory_mb()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) return 4096;
    // Widened before multiplying, as a 32-bit long would overflow at 2 GB.
    return static_cast<int>(static_cast<long long>(pages) * page_size / (1024 * 1024));
}
}  // namespace

Services::Services() : device_memory_mb_(machine_memory_mb()) {}

void Services::open_link(const std::string& address)
{
    links_.push_back(address);
    // With no opener set, the link is only recorded.
    if (link_opener_) link_opener_(address);
}

}  // namespace wh
