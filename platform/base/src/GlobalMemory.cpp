/*
 * Keeps global memory blocks in one process-wide table that owns their bytes. A block's handle is
 * the address of those bytes, but it is only looked up in the table, never dereferenced.
 * GlobalLock and GlobalUnlock count the users of a block, and GlobalFree releases it once that
 * count is zero.
 */
#include <base/GlobalMemory.h>

#include <memory>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> Bytes;
    std::size_t Size = 0;
    int Locks = 0;
};

// Handles are keys into this table, so a stale or foreign handle is recognised and refused.
std::unordered_map<HGLOBAL, Block>& Blocks() {
    static std::unordered_map<HGLOBAL, Block> blocks;
    return blocks;
}

Block* Find(HGLOBAL handle) {
    const auto it = Blocks().find(handle);
    return it != Blocks().end() ? &it->second : nullptr;
}

} // namespace

HGLOBAL GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
    const std::size_t size = bytes == 0 ? 1 : bytes;
    std::unique_ptr<unsigned char[]> memory((flags & GMEM_ZEROINIT) != 0
                                                ? new (std::nothrow) unsigned char[size]()
                                                : new (std::nothrow) unsigned char[size]);
    if (!memory)
        return nullptr;
    auto handle = reinterpret_cast<HGLOBAL>(memory.get());
    // The requested size is stored, so a block of 0 bytes reports 0 although one byte was
    // allocated.
    Blocks()[handle] = Block{std::move(memory), bytes, 0};
    return handle;
}

void* GlobalLock(HGLOBAL handle) {
    Block* block = Find(handle);
    if (!block)
        return nullptr;
    ++block->Locks;
    return block->Bytes.get();
}

bool GlobalUnlock(HGLOBAL handle) {
    Block* block = Find(handle);
    if (!block || block->Locks == 0)
        return false;
    // True means still locked: after two locks the first unlock returns true and the second false.
    return --block->Locks > 0;
}

std::size_t GlobalSize(HGLOBAL handle) {
    const Block* block = Find(handle);
    return block ? block->Size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    const Block* block = Find(handle);
    // Getting the handle back tells the caller that nothing was freed.
    if (!block || block->Locks > 0)
        return handle;
    Blocks().erase(handle);
    return nullptr;
}
