// Large blocks go back to the system when freed, however many were freed before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/MemoryPolicy.h"

namespace {

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

// Keeps the compiler from dropping the blocks the test makes.
void* volatile sink = nullptr;

void* Touched(std::size_t bytes) {
    void* block = std::malloc(bytes);
    std::memset(block, 0x5a, bytes);
    sink = block;
    return block;
}

}  // namespace

TEST(MemoryPolicy, AFreedPictureLeavesTheProcessEvenAfterOthersWereFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own blocks";
#elif !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's allocator is set";
#else
    ASSERT_TRUE(engine::MemoryPolicy::KeepLargeBlocksApart());
    constexpr std::size_t picture = std::size_t{2048} * 2048 * 4;
    // glibc's own rule would take the next pictures of this size into the heap after this free.
    std::free(Touched(picture));
    void* block = Touched(picture);
    void* after = Touched(4096);  // something small behind it, as the game always has
    const std::size_t before = ResidentBytes();
    std::free(block);
    const std::size_t freed = before - std::min(before, ResidentBytes());
    std::free(after);
    EXPECT_GE(freed, picture * 3 / 4) << "only " << freed << " bytes of a " << picture << "-byte picture went back";
#endif
}
