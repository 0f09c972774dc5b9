// How the process's allocator treats large blocks (decoded pictures, mip levels, the software
// rasteriser's textures): each in its own mapping, given back to the system when freed.
#pragma once

#include <cstddef>

namespace engine {

class MemoryPolicy {
public:
    // Blocks of this size and more are mapped on their own.
    static constexpr std::size_t kOwnMappingBytes = std::size_t{1} << 20;

    // Call once, early in main, before threads start. glibc otherwise raises its threshold for
    // mapped blocks to the size of the largest one freed, so that every later picture lands in the
    // heap, and a heap of freed pictures and small blocks between them only grows.
    // True when the allocator took the setting.
    static bool KeepLargeBlocksApart();
};

}  // namespace engine
