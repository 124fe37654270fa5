// conversations.cpp: the table of DDE conversations. A conversation is one socket: on the server
// side a peer that connected to one of our services, on the client side our connection to a
// server. Both kinds share one handle space, as HCONV values do in Windows.
#include <unistd.h>

#include <memory>
#include <vector>

#include "platform/ddeml/transport.h"
#include "platform/ddeml/ddeml_internal.h"
#include "platform/internal/handles.h"

namespace platform::dde {
namespace {

// Conversation handles start at 0x3000, apart from string (0x1000) and data (0x2000) handles.
constexpr uint16_t kFirstConversation = 0x3000;

HandleTable<Conversation>& Conversations() {
    static HandleTable<Conversation> table(kFirstConversation);
    return table;
}

}  // namespace

HCONV AddConversation(std::unique_ptr<Conversation> conversation) {
    return Conversations().Add(std::move(conversation));
}

Conversation* FindConversation(HCONV conv) {
    return conv > 0xFFFF ? nullptr : Conversations().Get(static_cast<uint16_t>(conv));
}

std::vector<HCONV> AllConversations() {
    std::vector<HCONV> all;
    Conversations().ForEach([&](uint16_t conv, Conversation&) { all.push_back(conv); });
    return all;
}

void EndConversation(HCONV conv) {
    std::unique_ptr<Conversation> gone =
        conv > 0xFFFF ? nullptr : Conversations().Remove(static_cast<uint16_t>(conv));
    if (!gone) return;
    transport::Unwatch(gone->fd);
    close(gone->fd);
    if (gone->service) ReleaseString(gone->owner, gone->service);
    if (gone->topic) ReleaseString(gone->owner, gone->topic);
}

void CloseAllConversations(DWORD owner) {
    for (HCONV conv : AllConversations())
        if (FindConversation(conv)->owner == owner) EndConversation(conv);
}

}  // namespace platform::dde

using namespace platform::dde;

// The partner sees the socket close and gets XTYP_DISCONNECT; this side's callback is not told,
// as in Windows.
BOOL WINAPI DdeDisconnect(HCONV conv) {
    if (!FindConversation(conv)) return FALSE;
    EndConversation(conv);
    return TRUE;
}
