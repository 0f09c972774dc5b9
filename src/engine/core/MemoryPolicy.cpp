#include "engine/core/MemoryPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool MemoryPolicy::KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc moving it (and the heap's trim threshold) later.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes)) == 1;
#else
    return false;
#endif
}

}  // namespace engine
