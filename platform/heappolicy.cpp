#include "platform/heappolicy.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vexa::platform {

void keepFreedHeap()
{
#if defined(__GLIBC__)
    constexpr int Kept = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, Kept);
    // Fixing the trim threshold fixes the mapping threshold too (at 128 KiB):
    // a list's row vectors are larger, and a mapped block is handed back at
    // once.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

} // namespace vexa::platform
