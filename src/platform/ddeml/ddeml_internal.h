// ddeml_internal.h: what the files of the DDEML folder share: instances, the string and data
// tables, and the entry points the server and client parts give each other. Nothing here is seen by
// the program.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ddeml/ddeml.h"
#include "platform/ddeml/wire.h"

namespace platform::dde {

struct Instance {
    PFNCALLBACK callback = nullptr;
    DWORD commands = 0;  // CBF_ and APPCMD_ flags given to DdeInitialize
    UINT lastError = DMLERR_NO_ERROR;
};

// Instances (instance.cpp). FindInstance gives null for an unknown id. Every call into the
// program's callback goes through Call, which knows that the callback may end the instance.
Instance* FindInstance(DWORD id);
void SetError(DWORD id, UINT error);
HDDEDATA Call(DWORD id, UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
              DWORD data1, DWORD data2);

// String handles (strings.cpp). AddString adds a reference held by `owner`; ReleaseString drops
// one. StringOf gives the text as first created, empty for 0 or a stale handle.
HSZ AddString(DWORD owner, std::string_view text);
bool KeepString(DWORD owner, HSZ hsz);
bool ReleaseString(DWORD owner, HSZ hsz);
bool IsString(HSZ hsz);
std::string StringOf(HSZ hsz);
void ReleaseAllStrings(DWORD owner);

// Data handles (data.cpp).
HDDEDATA AddData(DWORD owner, std::string_view bytes, HSZ item, UINT format, UINT commands);
bool IsData(HDDEDATA data);
bool IsAppOwned(HDDEDATA data);
std::string DataBytes(HDDEDATA data);
void FreeData(HDDEDATA data);
void FreeAllData(DWORD owner);

// Conversations (conversations.cpp), on either side of a socket.
struct Conversation {
    DWORD owner = 0;
    bool server = false;
    int fd = -1;
    HSZ service = 0;  // references held by the owner for the life of the conversation
    HSZ topic = 0;
    // Server side only.
    DWORD serviceId = 0;     // which of the owner's registered services the peer came through
    bool connected = false;  // the peer's CONNECT was accepted
    bool busy = false;       // the callback is running for this conversation
    bool paused = false;     // the socket is not watched until the callback returns
    wire::Framer input;      // bytes received and not yet handled
    std::chrono::steady_clock::time_point lastHeard;  // accepted, or last bytes received
};
HCONV AddConversation(std::unique_ptr<Conversation> conversation);
Conversation* FindConversation(HCONV conv);
std::vector<HCONV> AllConversations();
// Closes the socket, stops watching it, drops the string references and forgets the record,
// without telling the callback.
void EndConversation(HCONV conv);
void CloseAllConversations(DWORD owner);

// Servers (server.cpp): every service the instance registered.
void CloseAllServices(DWORD owner);

// How long a server bears with a silent peer: one that has not sent CONNECT within `connect` of
// connecting, or one that is not the active conversation (the last to be served a request) and
// has sent nothing for `idle`, is dropped. While every place is taken, a peer silent for `connect`
// gives its place to a newcomer. Tests shorten them.
struct PeerPatience {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds idle{60000};
};
PeerPatience& Patience();

}  // namespace platform::dde
