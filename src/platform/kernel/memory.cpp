// memory.cpp: global and local memory blocks behind 16-bit handles. A block is plain heap memory;
// its handle stays the same for its whole life, while its address may change when it is
// reallocated (also when it is locked: the caller locks again after GlobalReAlloc, as Win16
// programs do). Blocks may be of any size the machine can give, far beyond 64 KB.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/internal/handles.h"
#include "platform/kernel/kernel.h"

namespace platform {
namespace {

// Global and local handles come from tables that start apart, so that a local handle passed to a
// global function (or back) names nothing instead of another block.
constexpr uint16_t kFirstGlobalHandle = 0x0100;
constexpr uint16_t kFirstLocalHandle = 0x8000;

struct FreeMemory {
    void operator()(void* data) const { std::free(data); }
};

struct MemoryBlock {
    std::unique_ptr<std::byte, FreeMemory> data;
    size_t size = 0;
    UINT flags = 0;
    unsigned locks = 0;
};

// Zero-byte blocks still get an address of their own, so a lock never returns null for them.
size_t StorageFor(size_t bytes) { return bytes ? bytes : 1; }

class Heap {
public:
    explicit Heap(uint16_t firstHandle) : blocks_(firstHandle) {}

    HANDLE Alloc(UINT flags, size_t bytes) {
        auto block = std::make_unique<MemoryBlock>();
        void* data = (flags & GMEM_ZEROINIT) ? std::calloc(StorageFor(bytes), 1) : std::malloc(StorageFor(bytes));
        if (!data) return 0;
        block->data.reset(static_cast<std::byte*>(data));
        block->size = bytes;
        block->flags = flags;
        return blocks_.Add(std::move(block));
    }

    // Returns the handle, or 0 (the block unchanged) when the memory cannot be had.
    HANDLE ReAlloc(HANDLE mem, size_t bytes, UINT flags) {
        MemoryBlock* block = blocks_.Get(mem);
        if (!block) return 0;
        if (flags & GMEM_MODIFY) {
            block->flags = (block->flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
            return mem;
        }
        void* data = std::realloc(block->data.get(), StorageFor(bytes));
        if (!data) return 0;
        block->data.release();
        block->data.reset(static_cast<std::byte*>(data));
        if ((flags & GMEM_ZEROINIT) && bytes > block->size)
            std::memset(block->data.get() + block->size, 0, bytes - block->size);
        block->size = bytes;
        return mem;
    }

    void* Lock(HANDLE mem) {
        MemoryBlock* block = blocks_.Get(mem);
        if (!block) return nullptr;
        ++block->locks;
        return block->data.get();
    }

    // True while the block stays locked after this unlock.
    bool Unlock(HANDLE mem) {
        MemoryBlock* block = blocks_.Get(mem);
        if (!block) return false;
        if (block->locks) --block->locks;
        return block->locks > 0;
    }

    // Returns 0 when freed, the handle itself when it named no block (as Windows does).
    HANDLE Free(HANDLE mem) { return blocks_.Remove(mem) ? 0 : mem; }

    size_t Size(HANDLE mem) const {
        const MemoryBlock* block = blocks_.Get(mem);
        return block ? block->size : 0;
    }

    // The block that holds `pointer` anywhere inside it.
    HANDLE HandleOf(const void* pointer) const {
        HANDLE found = 0;
        auto at = reinterpret_cast<uintptr_t>(pointer);
        blocks_.ForEach([&](uint16_t handle, const MemoryBlock& block) {
            auto start = reinterpret_cast<uintptr_t>(block.data.get());
            if (at >= start && at < start + StorageFor(block.size)) found = handle;
        });
        return found;
    }

private:
    HandleTable<MemoryBlock> blocks_;
};

Heap& GlobalHeap() {
    static Heap heap(kFirstGlobalHandle);
    return heap;
}

Heap& LocalHeap() {
    static Heap heap(kFirstLocalHandle);
    return heap;
}

}  // namespace
}  // namespace platform

using platform::GlobalHeap;
using platform::LocalHeap;

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes) { return GlobalHeap().Alloc(flags, bytes); }
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) { return GlobalHeap().ReAlloc(mem, bytes, flags); }
void FAR* WINAPI GlobalLock(HGLOBAL mem) { return GlobalHeap().Lock(mem); }
BOOL WINAPI GlobalUnlock(HGLOBAL mem) { return GlobalHeap().Unlock(mem); }
HGLOBAL WINAPI GlobalFree(HGLOBAL mem) { return GlobalHeap().Free(mem); }
DWORD WINAPI GlobalSize(HGLOBAL mem) { return static_cast<DWORD>(GlobalHeap().Size(mem)); }
HGLOBAL WINAPI GlobalHandle(const void FAR* pointer) { return GlobalHeap().HandleOf(pointer); }

HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes) { return LocalHeap().Alloc(flags, bytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) { return LocalHeap().ReAlloc(mem, bytes, flags); }
void NEAR* WINAPI LocalLock(HLOCAL mem) { return LocalHeap().Lock(mem); }
BOOL WINAPI LocalUnlock(HLOCAL mem) { return LocalHeap().Unlock(mem); }
HLOCAL WINAPI LocalFree(HLOCAL mem) { return LocalHeap().Free(mem); }
UINT WINAPI LocalSize(HLOCAL mem) { return static_cast<UINT>(LocalHeap().Size(mem)); }
