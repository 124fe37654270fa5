// instance.cpp: DDEML instances and the one place the program's callback is called from.
//
// An instance is what DdeInitialize hands out: the callback, its filter flags and the last error.
// Servers (server.cpp) and clients (client.cpp) hang off an instance by its id; DdeUninitialize
// closes all of them, removes the service sockets and drops the instance's string and data handles.
#include <memory>

#include "platform/ddeml/ddeml_internal.h"
#include "platform/internal/handles.h"

namespace platform::dde {
namespace {

HandleTable<Instance>& Instances() {
    static HandleTable<Instance> table;
    return table;
}

}  // namespace

Instance* FindInstance(DWORD id) {
    return id > 0xFFFF ? nullptr : Instances().Get(static_cast<uint16_t>(id));
}

void SetError(DWORD id, UINT error) {
    if (Instance* instance = FindInstance(id)) instance->lastError = error;
}

// The callback may uninitialize its own instance, so nothing of the instance is touched after it
// returns; callers look their records up again by handle.
HDDEDATA Call(DWORD id, UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
              DWORD data1, DWORD data2) {
    Instance* instance = FindInstance(id);
    if (!instance || !instance->callback) return 0;
    PFNCALLBACK callback = instance->callback;
    return callback(type, format, conv, hsz1, hsz2, data, data1, data2);
}

}  // namespace platform::dde

using namespace platform::dde;

// A non-zero *instance re-initializes that instance with new flags, as Windows allows.
UINT WINAPI DdeInitialize(DWORD FAR* instance, PFNCALLBACK callback, DWORD commands, DWORD reserved) {
    if (!instance || !callback || reserved != 0) return DMLERR_INVALIDPARAMETER;
    if (*instance != 0) {
        Instance* existing = FindInstance(*instance);
        if (!existing) return DMLERR_INVALIDPARAMETER;
        existing->callback = callback;
        existing->commands = commands;
        return DMLERR_NO_ERROR;
    }
    auto record = std::make_unique<Instance>();
    record->callback = callback;
    record->commands = commands;
    DWORD id = Instances().Add(std::move(record));
    if (!id) return DMLERR_SYS_ERROR;
    *instance = id;
    return DMLERR_NO_ERROR;
}

BOOL WINAPI DdeUninitialize(DWORD instance) {
    if (!FindInstance(instance)) return FALSE;
    CloseAllServices(instance);
    CloseAllConversations(instance);
    FreeAllData(instance);
    ReleaseAllStrings(instance);
    Instances().Remove(static_cast<uint16_t>(instance));
    return TRUE;
}

// Gives the last error and clears it, as documented.
UINT WINAPI DdeGetLastError(DWORD instance) {
    Instance* record = FindInstance(instance);
    if (!record) return DMLERR_DLL_NOT_INITIALIZED;
    UINT error = record->lastError;
    record->lastError = DMLERR_NO_ERROR;
    return error;
}
