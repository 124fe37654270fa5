// Global and local memory handles: zero-filling, lock counts, blocks beyond 64 KB, reallocation
// that keeps the contents, pointers back to handles, and stale handles.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

// Exercises memory blocks through their handles: a test allocates a block, reaches its bytes
// through the pointer a lock gives, and checks that the handle still names the same block after a
// resize and names nothing once freed. Each test allocates and frees its own blocks, so the tests
// share only this size, which is above the 65536 bytes that a 16-bit offset can reach.
constexpr DWORD kBeyond64K = 200000;

TEST(GlobalMemory, ZeroFilledBlockWithLockCount) {
    HGLOBAL mem = GlobalAlloc(GHND, 100);
    ASSERT_NE(mem, 0);
    EXPECT_EQ(GlobalSize(mem), 100u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(mem));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // A second lock gives the same address and raises the count to two, so two unlocks are needed
    // below.
    EXPECT_EQ(GlobalLock(mem), bytes);  // locked twice
    EXPECT_TRUE(GlobalUnlock(mem));     // still locked once
    // FALSE here means that the count has reached zero, not that the call failed.
    EXPECT_FALSE(GlobalUnlock(mem));
    EXPECT_EQ(GlobalFree(mem), 0);
}

TEST(GlobalMemory, LargeBlocksGrowAndShrinkKeepingTheirContents) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, kBeyond64K);
    ASSERT_NE(mem, 0);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(mem));
    // The pattern repeats only every 256 bytes, so contents shifted by a smaller distance would
    // not match.
    for (DWORD i = 0; i < kBeyond64K; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    GlobalUnlock(mem);

    // The block is unlocked first because a movable block may change its address when it grows.
    // The handle must stay the same, but the old pointer may not be used again, hence the new lock
    // below.
    ASSERT_EQ(GlobalReAlloc(mem, kBeyond64K * 2, GMEM_MOVEABLE | GMEM_ZEROINIT), mem);
    EXPECT_EQ(GlobalSize(mem), kBeyond64K * 2);
    bytes = static_cast<unsigned char*>(GlobalLock(mem));
    bool kept = true, zeroed = true;
    // Results are gathered in one flag, so damaged contents give a single failure instead of up to
    // 200000.
    for (DWORD i = 0; i < kBeyond64K; ++i) kept &= bytes[i] == static_cast<unsigned char>(i * 7 + 1);
    for (DWORD i = kBeyond64K; i < kBeyond64K * 2; ++i) zeroed &= bytes[i] == 0;
    EXPECT_TRUE(kept);
    EXPECT_TRUE(zeroed);
    GlobalUnlock(mem);

    ASSERT_EQ(GlobalReAlloc(mem, 10, GMEM_MOVEABLE), mem);
    EXPECT_EQ(GlobalSize(mem), 10u);
    bytes = static_cast<unsigned char*>(GlobalLock(mem));
    // Index 9 is the last byte left after shrinking to 10, and the pattern gives 9 * 7 + 1 = 64
    // there.
    EXPECT_EQ(bytes[9], static_cast<unsigned char>(9 * 7 + 1));
    GlobalUnlock(mem);
    GlobalFree(mem);
}

TEST(GlobalMemory, ModifyChangesNeitherSizeNorContents) {
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, 4);
    std::memcpy(GlobalLock(mem), "abc", 4);
    GlobalUnlock(mem);
    // With GMEM_MODIFY only the attributes change and the size argument is ignored, so the 0 must
    // not shrink the block.
    EXPECT_EQ(GlobalReAlloc(mem, 0, GMEM_MODIFY | GMEM_MOVEABLE), mem);
    EXPECT_EQ(GlobalSize(mem), 4u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(mem)), "abc");
    GlobalFree(mem);
}

TEST(GlobalMemory, PointerInsideABlockFindsItsHandle) {
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, kBeyond64K);
    HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 16);
    auto* bytes = static_cast<char*>(GlobalLock(first));
    EXPECT_EQ(GlobalHandle(bytes), first);
    // The last byte, at offset 199999, still belongs to the block, so the lookup has to test a
    // range and not just the start address.
    EXPECT_EQ(GlobalHandle(bytes + kBeyond64K - 1), first);
    EXPECT_EQ(GlobalHandle(GlobalLock(second)), second);
    int local = 0;
    // A stack variable lies in no allocated block, so the lookup gives 0.
    EXPECT_EQ(GlobalHandle(&local), 0);
    GlobalFree(first);
    GlobalFree(second);
}

TEST(GlobalMemory, StaleAndForeignHandlesNameNothing) {
    HGLOBAL mem = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(mem), 0);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalSize(mem), 0u);
    EXPECT_EQ(GlobalFree(mem), mem);  // freeing twice fails, returning the handle
    EXPECT_EQ(GlobalReAlloc(mem, 16, GMEM_MOVEABLE), 0);
    // The next block gets a handle of its own, so the stale one still names nothing.
    HGLOBAL next = GlobalAlloc(GHND, 8);
    // If the handle value were reused at once, the stale handle would reach the new block.
    EXPECT_NE(next, mem);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    GlobalFree(next);

    HLOCAL local = LocalAlloc(LHND, 8);
    ASSERT_NE(local, 0);
    EXPECT_EQ(GlobalLock(local), nullptr);  // a local handle is no global block
    EXPECT_NE(LocalLock(local), nullptr);
    EXPECT_EQ(LocalSize(local), 8u);
    EXPECT_EQ(LocalReAlloc(local, 80, LMEM_MOVEABLE | LMEM_ZEROINIT), local);
    // Offset 79 is the last of the 72 bytes added by growing from 8 to 80, so its zero comes from
    // LMEM_ZEROINIT.
    EXPECT_EQ(static_cast<char*>(LocalLock(local))[79], 0);
    EXPECT_EQ(LocalFree(local), 0);
}

}  // namespace
