// server.cpp: DDE services. DdeNameService(DNS_REGISTER) makes the service's socket and watches
// it; every peer that connects is checked to be our own user and becomes a server-side
// conversation whose requests are handled as they arrive:
//     CONNECT topic  -> XTYP_CONNECT (XTYP_WILDCONNECT without a topic), then OK and
//                       XTYP_CONNECT_CONFIRM, or REFUSED and the end of the connection
//     EXECUTE n      -> XTYP_EXECUTE with the n bytes as data, then ACK or NACK
//     end of stream  -> XTYP_DISCONNECT
// Anything else, or more than the bounds of wire.h allow, ends the connection at once (with
// XTYP_DISCONNECT when it had been accepted). Peers that keep a place without using it are
// dropped as PeerPatience says, checked by a timer of the service's own while it has peers, so
// that a few stuck clients cannot keep the program's own partner out. The callback runs from the watched socket's handler,
// that is from inside the program's message loop or a synchronous DDE call of this process.
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddeml/transport.h"
#include "platform/ddeml/ddeml_internal.h"

namespace platform::dde {
namespace {

// Requests are short; one read of 4 KB per readable event keeps one busy peer from holding up
// the message loop.
constexpr size_t kReadChunk = 4096;

// Silent peers are looked for once a second.
constexpr time_t kSweepSeconds = 1;

using Clock = std::chrono::steady_clock;

struct Service {
    DWORD id = 0;
    DWORD owner = 0;
    HSZ name = 0;  // a reference held by the owner
    std::string path;
    transport::Listener listener;
    int sweepTimer = -1;  // a timerfd, armed while the service has peers
    bool sweeping = false;
    HCONV active = 0;     // the conversation last served a request
};

std::vector<std::unique_ptr<Service>>& Services() {
    static std::vector<std::unique_ptr<Service>> services;
    return services;
}

Service* ServiceById(DWORD id) {
    for (auto& service : Services())
        if (service->id == id) return service.get();
    return nullptr;
}

size_t PeersOf(DWORD serviceId) {
    size_t count = 0;
    for (HCONV conv : AllConversations()) {
        Conversation* c = FindConversation(conv);
        if (c->server && c->serviceId == serviceId) ++count;
    }
    return count;
}

DWORD Commands(DWORD owner) {
    Instance* instance = FindInstance(owner);
    return instance ? instance->commands : 0;
}

void OnPeerReadable(HCONV conv);

// Calls the callback on behalf of a conversation. While it runs the conversation is busy: should
// the callback run a message loop of its own, the peer's socket is unwatched rather than read
// again, and watched anew once the callback has returned.
HDDEDATA CallFor(HCONV conv, UINT type, UINT format, HCONV convArg, HSZ hsz1, HSZ hsz2,
                 HDDEDATA data) {
    Conversation* c = FindConversation(conv);
    if (!c) return 0;
    DWORD owner = c->owner;
    c->busy = true;
    HDDEDATA result = Call(owner, type, format, convArg, hsz1, hsz2, data, 0, 0);
    c = FindConversation(conv);
    if (c) {
        c->busy = false;
        if (c->paused) {
            c->paused = false;
            transport::Watch(c->fd, [conv] { OnPeerReadable(conv); });
        }
    }
    return result;
}

// Ends a peer's connection; an accepted conversation is reported to the callback afterwards.
void DropPeer(HCONV conv) {
    Conversation* c = FindConversation(conv);
    if (!c) return;
    Service* service = ServiceById(c->serviceId);
    if (service && service->active == conv) service->active = 0;
    DWORD owner = c->owner;
    bool tell = c->connected && !(Commands(owner) & CBF_SKIP_DISCONNECTS);
    EndConversation(conv);
    if (tell) Call(owner, XTYP_DISCONNECT, 0, conv, 0, 0, 0, 0, 0);
}

// The peer served a request becomes the active conversation: the one a silent spell never costs
// its place, since it is the program's partner thinking between commands.
void MakeActive(HCONV conv) {
    Conversation* c = FindConversation(conv);
    Service* service = c ? ServiceById(c->serviceId) : nullptr;
    if (service) service->active = conv;
}

HCONV ActiveOf(DWORD serviceId) {
    Service* service = ServiceById(serviceId);
    return service ? service->active : 0;
}

// Whether the peer has kept its place longer than it may; `crowded` when a newcomer waits for one.
bool OverstaysItsPlace(HCONV conv, const Conversation& c, Clock::time_point now, bool crowded) {
    if (c.busy || conv == ActiveOf(c.serviceId)) return false;
    auto silent = now - c.lastHeard;
    return !c.connected || crowded ? silent >= Patience().connect : silent >= Patience().idle;
}

// Drops the service's peers that overstay; true when any was dropped.
bool DropSilentPeers(DWORD serviceId, bool crowded) {
    Clock::time_point now = Clock::now();
    bool any = false;
    for (HCONV conv : AllConversations()) {
        Conversation* c = FindConversation(conv);
        if (c && c->server && c->serviceId == serviceId && OverstaysItsPlace(conv, *c, now, crowded)) {
            DropPeer(conv);
            any = true;
        }
    }
    return any;
}

void ArmSweep(Service* service, bool on) {
    if (service->sweepTimer < 0 || service->sweeping == on) return;
    itimerspec every{};
    if (on) every.it_interval.tv_sec = every.it_value.tv_sec = kSweepSeconds;
    timerfd_settime(service->sweepTimer, 0, &every, nullptr);
    service->sweeping = on;
}

void OnSweep(DWORD serviceId) {
    Service* service = ServiceById(serviceId);
    if (!service) return;
    uint64_t expirations;
    while (read(service->sweepTimer, &expirations, sizeof expirations) > 0) {
    }
    DropSilentPeers(serviceId, false);
    service = ServiceById(serviceId);  // a disconnect callback may have closed it
    if (service && PeersOf(serviceId) == 0) ArmSweep(service, false);
}

// Answers are a few bytes; a peer whose socket cannot take them is not reading and is dropped.
bool Reply(HCONV conv, std::string_view word) {
    Conversation* c = FindConversation(conv);
    if (!c) return false;
    std::string line = std::string(word) + '\n';
    if (send(c->fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
        static_cast<ssize_t>(line.size()))
        return true;
    DropPeer(conv);
    return false;
}

// XTYP_WILDCONNECT: the callback answers with a data handle of HSZPAIR records (the first pair is
// taken), or with any other non-zero value to accept without a topic.
bool AskWildcard(HCONV conv, DWORD owner, HSZ service, HSZ* topic) {
    HDDEDATA answer = CallFor(conv, XTYP_WILDCONNECT, 0, 0, 0, service, 0);
    if (!IsData(answer)) return answer != 0;
    HSZPAIR pair{};
    DdeGetData(answer, &pair, sizeof pair, 0);
    if (!IsAppOwned(answer)) FreeData(answer);
    if (pair.hszTopic && KeepString(owner, pair.hszTopic)) *topic = pair.hszTopic;
    return pair.hszSvc != 0 || pair.hszTopic != 0;
}

void OnConnect(HCONV conv, const std::string& topicText) {
    Conversation* c = FindConversation(conv);
    DWORD owner = c->owner;
    HSZ service = c->service;
    HSZ topic = 0;
    bool accepted = false;
    if (!(Commands(owner) & CBF_FAIL_CONNECTIONS)) {
        if (topicText.empty()) {
            accepted = AskWildcard(conv, owner, service, &topic);
        } else {
            topic = AddString(owner, topicText);
            accepted = CallFor(conv, XTYP_CONNECT, 0, 0, topic, service, 0) != 0;
        }
    }
    c = FindConversation(conv);
    if (!c || !accepted) {
        if (topic) ReleaseString(owner, topic);
        if (c && Reply(conv, wire::kRefused)) EndConversation(conv);
        return;
    }
    c->topic = topic;
    if (!Reply(conv, wire::kOk)) return;
    c->connected = true;
    MakeActive(conv);
    if (!(Commands(owner) & CBF_SKIP_CONNECT_CONFIRMS))
        CallFor(conv, XTYP_CONNECT_CONFIRM, 0, conv, topic, service, 0);
}

void OnExecute(HCONV conv, const std::string& bytes) {
    MakeActive(conv);
    Conversation* c = FindConversation(conv);
    DWORD owner = c->owner;
    bool acknowledged = false;
    if (!(Commands(owner) & CBF_FAIL_EXECUTES)) {
        HDDEDATA data = AddData(owner, bytes, 0, CF_TEXT, 0);
        HDDEDATA result = CallFor(conv, XTYP_EXECUTE, CF_TEXT, conv, c->topic, 0, data);
        FreeData(data);
        acknowledged = (LOWORD(result) & DDE_FACK) != 0;
    }
    Reply(conv, acknowledged ? wire::kAck : wire::kNack);
}

void OnRequest(HCONV conv, const std::string& line) {
    wire::Request request = wire::ParseRequest(line);
    Conversation* c = FindConversation(conv);
    if (request.kind == wire::Request::kConnect && !c->connected)
        OnConnect(conv, request.topic);
    else if (request.kind == wire::Request::kExecute && c->connected)
        c->input.ExpectPayload(request.size);
    else
        DropPeer(conv);
}

// Handles every complete request in the peer's buffer, one at a time; each handler may end the
// conversation, so it is looked up again before the next.
void ServeInput(HCONV conv) {
    for (;;) {
        Conversation* c = FindConversation(conv);
        if (!c || c->busy) return;
        std::string piece;
        switch (c->input.Next(&piece)) {
            case wire::Framer::kNeedMore: return;
            case wire::Framer::kTooLong: DropPeer(conv); return;
            case wire::Framer::kLine: OnRequest(conv, piece); break;
            case wire::Framer::kPayload: OnExecute(conv, piece); break;
        }
    }
}

void OnPeerReadable(HCONV conv) {
    Conversation* c = FindConversation(conv);
    if (!c) return;
    if (c->busy) {
        transport::Unwatch(c->fd);
        c->paused = true;
        return;
    }
    char bytes[kReadChunk];
    ssize_t got = recv(c->fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
        DropPeer(conv);
        return;
    }
    c->lastHeard = Clock::now();
    c->input.Append(bytes, static_cast<size_t>(got));
    ServeInput(conv);
}

void OnAccept(DWORD serviceId) {
    Service* service = ServiceById(serviceId);
    if (!service) return;
    int fd = accept4(service->listener.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (!transport::PeerIsUser(fd, geteuid())) {
        close(fd);
        return;
    }
    bool full = PeersOf(serviceId) >= wire::kMaxPeers;
    if (full && DropSilentPeers(serviceId, true)) {
        service = ServiceById(serviceId);  // a disconnect callback may have closed it
        full = !service || PeersOf(serviceId) >= wire::kMaxPeers;
    }
    if (full) {
        close(fd);
        return;
    }
    auto c = std::make_unique<Conversation>();
    c->owner = service->owner;
    c->server = true;
    c->fd = fd;
    c->serviceId = serviceId;
    c->service = KeepString(service->owner, service->name) ? service->name : 0;
    c->lastHeard = Clock::now();
    HCONV conv = AddConversation(std::move(c));
    if (!conv) {
        if (service->name) ReleaseString(service->owner, service->name);
        close(fd);
        return;
    }
    transport::Watch(fd, [conv] { OnPeerReadable(conv); });
    ArmSweep(service, true);
}

UINT Register(DWORD owner, HSZ name) {
    if (!IsString(name)) return DMLERR_INVALIDPARAMETER;
    for (auto& service : Services())
        if (service->owner == owner && service->name == name) return DMLERR_NO_ERROR;
    auto service = std::make_unique<Service>();
    if (!transport::SocketPath(StringOf(name), true, &service->path)) return DMLERR_SYS_ERROR;
    bool taken = false;
    service->listener = transport::Listen(service->path, &taken);
    if (service->listener.fd < 0) return taken ? DMLERR_DLL_USAGE : DMLERR_SYS_ERROR;
    static DWORD lastId = 0;
    service->id = ++lastId;
    service->owner = owner;
    service->name = name;
    KeepString(owner, name);
    DWORD id = service->id;
    transport::Watch(service->listener.fd, [id] { OnAccept(id); });
    service->sweepTimer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (service->sweepTimer >= 0) transport::Watch(service->sweepTimer, [id] { OnSweep(id); });
    Services().push_back(std::move(service));
    return DMLERR_NO_ERROR;
}

// Stops taking connections for the service; conversations already open go on, as in Windows.
void CloseService(std::vector<std::unique_ptr<Service>>::iterator at) {
    Service& service = **at;
    transport::Unwatch(service.listener.fd);
    transport::CloseListener(service.path, service.listener);
    if (service.sweepTimer >= 0) {
        transport::Unwatch(service.sweepTimer);
        close(service.sweepTimer);
    }
    ReleaseString(service.owner, service.name);
    Services().erase(at);
}

// Closes the owner's services named `name`, or all of them for 0. False when none matched.
bool Unregister(DWORD owner, HSZ name) {
    bool any = false;
    for (auto at = Services().begin(); at != Services().end();) {
        if ((*at)->owner == owner && (name == 0 || (*at)->name == name)) {
            CloseService(at);
            at = Services().begin();
            any = true;
        } else {
            ++at;
        }
    }
    return any;
}

}  // namespace

void CloseAllServices(DWORD owner) { Unregister(owner, 0); }

PeerPatience& Patience() {
    static PeerPatience patience;
    return patience;
}

}  // namespace platform::dde

using namespace platform::dde;

HDDEDATA WINAPI DdeNameService(DWORD instance, HSZ service, HSZ reserved, UINT commands) {
    (void)reserved;
    Instance* record = FindInstance(instance);
    if (!record) return 0;
    UINT error = DMLERR_NO_ERROR;
    if (commands & DNS_REGISTER) {
        error = (record->commands & APPCMD_CLIENTONLY) ? DMLERR_DLL_USAGE : Register(instance, service);
    } else if (commands & DNS_UNREGISTER) {
        if (!Unregister(instance, service)) error = DMLERR_INVALIDPARAMETER;
    } else if (!(commands & (DNS_FILTERON | DNS_FILTEROFF))) {
        error = DMLERR_INVALIDPARAMETER;
    }
    if (error != DMLERR_NO_ERROR) {
        SetError(instance, error);
        return 0;
    }
    return TRUE;
}
