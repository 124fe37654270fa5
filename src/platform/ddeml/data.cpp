// data.cpp: DDE data handles, blocks of bytes with an item and a clipboard format. A handle made
// for a transaction belongs to DDEML once it has been handed over (returned from the callback or
// passed to DdeClientTransaction) and is freed then, unless it was made with HDATA_APPOWNED.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddeml/ddeml_internal.h"
#include "platform/internal/handles.h"

namespace platform::dde {
namespace {

struct DataBlock {
    DWORD owner = 0;
    std::vector<BYTE> bytes;  // never empty, so that DdeAccessData always has a place to point at
    DWORD size = 0;           // the block's size; bytes holds one more zero for a size of 0
    HSZ item = 0;
    UINT format = 0;
    bool appOwned = false;
};

// Data handles start at 0x2000, so that TRUE (1), which a callback may return where a handle could
// be expected, never names one.
constexpr uint16_t kFirstData = 0x2000;

HandleTable<DataBlock>& Blocks() {
    static HandleTable<DataBlock> table(kFirstData);
    return table;
}

DataBlock* Find(HDDEDATA data) {
    return data > 0xFFFF ? nullptr : Blocks().Get(static_cast<uint16_t>(data));
}

}  // namespace

HDDEDATA AddData(DWORD owner, std::string_view bytes, HSZ item, UINT format, UINT commands) {
    auto block = std::make_unique<DataBlock>();
    block->owner = owner;
    block->size = static_cast<DWORD>(bytes.size());
    block->bytes.assign(bytes.begin(), bytes.end());
    if (block->bytes.empty()) block->bytes.push_back(0);
    block->item = item;
    block->format = format;
    block->appOwned = (commands & HDATA_APPOWNED) != 0;
    return Blocks().Add(std::move(block));
}

bool IsData(HDDEDATA data) { return Find(data) != nullptr; }

bool IsAppOwned(HDDEDATA data) {
    DataBlock* block = Find(data);
    return block && block->appOwned;
}

std::string DataBytes(HDDEDATA data) {
    DataBlock* block = Find(data);
    if (!block) return std::string();
    return std::string(reinterpret_cast<const char*>(block->bytes.data()), block->size);
}

void FreeData(HDDEDATA data) {
    if (Find(data)) Blocks().Remove(static_cast<uint16_t>(data));
}

void FreeAllData(DWORD owner) {
    std::vector<uint16_t> owned;
    Blocks().ForEach([&](uint16_t handle, DataBlock& block) {
        if (block.owner == owner) owned.push_back(handle);
    });
    for (uint16_t handle : owned) Blocks().Remove(handle);
}

}  // namespace platform::dde

using namespace platform::dde;

// Copies `size` bytes from source + offset into a new block (size 0: an empty block).
HDDEDATA WINAPI DdeCreateDataHandle(DWORD instance, void FAR* source, DWORD size, DWORD offset,
                                    HSZ item, UINT format, UINT commands) {
    if (!FindInstance(instance)) return 0;
    std::string_view bytes;
    if (source && size) bytes = std::string_view(static_cast<const char*>(source) + offset, size);
    HDDEDATA data = AddData(instance, bytes, item, format, commands);
    if (!data) SetError(instance, DMLERR_MEMORY_ERROR);
    return data;
}

// With a null buffer gives the block's size; otherwise copies at most `size` bytes from `offset`
// on and gives the number copied.
DWORD WINAPI DdeGetData(HDDEDATA data, void FAR* buffer, DWORD size, DWORD offset) {
    DataBlock* block = Find(data);
    if (!block) return 0;
    if (!buffer) return block->size;
    if (offset >= block->size) return 0;
    DWORD count = block->size - offset;
    if (count > size) count = size;
    std::copy(block->bytes.begin() + offset, block->bytes.begin() + offset + count,
              static_cast<BYTE*>(buffer));
    return count;
}

BYTE FAR* WINAPI DdeAccessData(HDDEDATA data, DWORD FAR* size) {
    DataBlock* block = Find(data);
    if (!block) return nullptr;
    if (size) *size = block->size;
    return block->bytes.data();
}

BOOL WINAPI DdeUnaccessData(HDDEDATA data) { return IsData(data) ? TRUE : FALSE; }

BOOL WINAPI DdeFreeDataHandle(HDDEDATA data) {
    if (!IsData(data)) return FALSE;
    FreeData(data);
    return TRUE;
}
