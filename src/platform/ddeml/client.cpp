// client.cpp: the client side of DDE conversations. DdeConnect opens the service's socket and asks
// for the topic; DdeClientTransaction sends an execute and waits for its answer. Both wait with a
// time-out and keep serving this process's own services meanwhile (transport::WaitReady), so a
// program may talk to its own server.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ddeml/transport.h"
#include "platform/ddeml/ddeml_internal.h"

namespace platform::dde {
namespace {

// A server answers a connection request from its message loop at once; one that has not answered
// within 5 seconds is taken to be hung and treated as absent.
constexpr auto kConnectTimeout = std::chrono::milliseconds(5000);

// Connects to one socket and asks for the topic. Returns the descriptor when the server said OK.
int OpenConversation(const std::string& path, const std::string& topic) {
    int fd = transport::Connect(path);
    if (fd < 0) return -1;
    auto deadline = transport::Clock::now() + kConnectTimeout;
    std::string answer;
    if (transport::PeerIsUser(fd, geteuid()) &&
        transport::SendAll(fd, wire::ConnectLine(topic), deadline) &&
        transport::ReadAnswer(fd, &answer, deadline) == transport::Answer::kLine &&
        answer == wire::kOk)
        return fd;
    close(fd);
    return -1;
}

HCONV AddClient(DWORD owner, int fd, HSZ service, HSZ topic) {
    auto c = std::make_unique<Conversation>();
    c->owner = owner;
    c->fd = fd;
    c->service = KeepString(owner, service) ? service : 0;
    c->topic = topic && KeepString(owner, topic) ? topic : 0;
    HCONV conv = AddConversation(std::move(c));
    if (!conv) {
        close(fd);
        if (service) ReleaseString(owner, service);
        if (topic) ReleaseString(owner, topic);
    }
    return conv;
}

// The bytes of an execute: a block of `size` bytes, or with size -1 the data handle `data`, which
// DDEML frees unless the program owns it.
bool ExecuteBytes(void* data, DWORD size, std::string* bytes) {
    if (size != 0xFFFFFFFF) {
        if (data && size) bytes->assign(static_cast<const char*>(data), size);
        return true;
    }
    HDDEDATA handle = static_cast<HDDEDATA>(reinterpret_cast<uintptr_t>(data));
    if (!IsData(handle)) return false;
    *bytes = DataBytes(handle);
    if (!IsAppOwned(handle)) FreeData(handle);
    return true;
}

// Sends one execute and reads its answer. Returns DMLERR_NO_ERROR for ACK; any failure but a NACK
// leaves the conversation in an unknown state, so it is ended.
UINT Execute(HCONV conv, const std::string& bytes, DWORD timeout) {
    int fd = FindConversation(conv)->fd;
    auto deadline = transport::Clock::now() + std::chrono::milliseconds(timeout);
    std::string answer;
    transport::Answer got = transport::Answer::kTimeout;
    if (transport::SendAll(fd, wire::ExecuteHeader(bytes.size()) + bytes, deadline))
        got = transport::ReadAnswer(fd, &answer, deadline);
    if (!FindConversation(conv)) return DMLERR_NO_CONV_ESTABLISHED;
    if (got == transport::Answer::kLine && answer == wire::kAck) return DMLERR_NO_ERROR;
    if (got == transport::Answer::kLine && answer == wire::kNack) return DMLERR_NOTPROCESSED;
    EndConversation(conv);
    return got == transport::Answer::kTimeout ? DMLERR_EXECACKTIMEOUT : DMLERR_SERVER_DIED;
}

}  // namespace
}  // namespace platform::dde

using namespace platform::dde;

HCONV WINAPI DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT FAR* context) {
    (void)context;
    if (!FindInstance(instance)) return 0;
    if ((service && !IsString(service)) || (topic && !IsString(topic))) {
        SetError(instance, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    std::vector<std::string> names;
    if (service)
        names.push_back(StringOf(service));
    else
        names = transport::ListServiceSockets();
    for (const std::string& name : names) {
        std::string path;
        if (!transport::SocketPath(name, false, &path)) continue;
        int fd = OpenConversation(path, StringOf(topic));
        if (fd < 0) continue;
        HSZ serviceName = service ? service : AddString(instance, name);
        HCONV conv = AddClient(instance, fd, serviceName, topic);
        if (!service) ReleaseString(instance, serviceName);
        if (conv) return conv;
    }
    SetError(instance, DMLERR_NO_CONV_ESTABLISHED);
    return 0;
}

// Only XTYP_EXECUTE travels over the sockets, synchronously. Returns TRUE with DDE_FACK in
// *result when the server acknowledged the command, 0 otherwise (DdeGetLastError tells why:
// DMLERR_NOTPROCESSED for a refusal, DMLERR_EXECACKTIMEOUT when no answer came in time).
HDDEDATA WINAPI DdeClientTransaction(void FAR* data, DWORD size, HCONV conv, HSZ item, UINT format,
                                     UINT type, DWORD timeout, DWORD FAR* result) {
    (void)item;
    (void)format;
    if (result) *result = 0;
    Conversation* c = FindConversation(conv);
    if (!c) return 0;
    DWORD owner = c->owner;
    std::string bytes;
    UINT error = DMLERR_NO_ERROR;
    if (c->server || !ExecuteBytes(data, size, &bytes) || timeout == TIMEOUT_ASYNC ||
        bytes.size() > wire::kMaxExecute)
        error = DMLERR_INVALIDPARAMETER;
    else if (type != XTYP_EXECUTE)
        error = DMLERR_NOTPROCESSED;
    else
        error = Execute(conv, bytes, timeout);
    if (error != DMLERR_NO_ERROR) {
        SetError(owner, error);
        return 0;
    }
    if (result) *result = DDE_FACK;
    return TRUE;
}
