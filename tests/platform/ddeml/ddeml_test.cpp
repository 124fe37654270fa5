// DDEML over local sockets: a server inside the test process, talked to through the DDEML client
// calls, through raw sockets speaking the text form (as socat would), and by the twinlook-dde tool
// from another process.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/ddeml/ddeml_internal.h"
#include "platform/ddeml/transport.h"
#include "platform/ddeml/wire.h"
#include "platform/platform.h"
#include "tests/headless_only.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace transport = platform::dde::transport;
namespace wire = platform::dde::wire;

constexpr char kService[] = "TLTEST";
constexpr char kTopic[] = "FILES";
// Long enough for a loaded CI machine; the steps themselves take milliseconds.
constexpr auto kPatience = 5s;
// A run of twinlook-dde, a process started afresh under a loaded machine whose own waits for a
// server are 5 seconds to connect and 10 for each answer.
constexpr auto kToolPatience = 60s;

struct Event {
    UINT type;
    HCONV conv;
    std::string hsz1;
    std::string hsz2;
    std::string data;
    bool inMessageLoop;
};

// The test server: accepts topic FILES, acknowledges commands that start with "[ok".
struct Server {
    DWORD instance = 0;
    HSZ service = 0;
    HSZ topic = 0;
    std::vector<Event> events;
    size_t Count(UINT type) const {
        size_t n = 0;
        for (const Event& e : events) n += e.type == type;
        return n;
    }
};
Server* g_server = nullptr;
bool g_inMessageLoop = false;

std::string Text(HSZ hsz) {
    char text[256] = "";
    if (hsz) DdeQueryString(g_server->instance, hsz, text, sizeof text, CP_WINANSI);
    return text;
}

HDDEDATA CALLBACK ServerCallback(UINT type, UINT, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 DWORD, DWORD) {
    Event event{type, conv, Text(hsz1), Text(hsz2), {}, g_inMessageLoop};
    if (type == XTYP_EXECUTE) {
        char bytes[1024];
        event.data.assign(bytes, DdeGetData(data, bytes, sizeof bytes, 0));
    }
    g_server->events.push_back(event);
    switch (type) {
        case XTYP_CONNECT: return DdeCmpStringHandles(hsz1, g_server->topic) == 0;
        case XTYP_EXECUTE: return event.data.starts_with("[ok") ? DDE_FACK : 0;
        default: return 0;
    }
}

HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return 0; }

// Runs the program's message loop until `done` holds; false when it never does.
template <typename Done>
bool PumpUntil(Done done, std::chrono::seconds patience = kPatience) {
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MSG msg;
        g_inMessageLoop = true;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        g_inMessageLoop = false;
        usleep(1000);
    }
    return true;
}

// A peer that speaks the wire form by hand, as socat does.
class RawPeer {
public:
    explicit RawPeer(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { close(fd_); }
    bool connected() const { return connected_; }
    void Send(const std::string& bytes) {
        ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // The next answer line, running the message loop until it comes; "<closed>" when the server
    // closed the connection instead, "<none>" when nothing came.
    std::string Answer() {
        std::string line;
        bool closed = false;
        bool done = PumpUntil([&] {
            char c;
            while (recv(fd_, &c, 1, MSG_DONTWAIT) == 1) {
                if (c == '\n') return true;
                line += c;
            }
            ssize_t peek = recv(fd_, &c, 1, MSG_DONTWAIT | MSG_PEEK);
            closed = peek == 0 || (peek < 0 && errno != EAGAIN);  // a reset is a close too
            return closed;
        });
        if (closed) return "<closed>";
        return done ? line : "<none>";
    }
    std::string Ask(const std::string& bytes) {
        Send(bytes);
        return Answer();
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class DdeTest : public testing::Test {
protected:
    void SetUp() override {
        // The services' sockets go in a folder of the test's own, which must stay short enough
        // for a socket's path (at most 107 bytes).
        std::string folder = std::string(TWINLOOK_TEST_OUT) + "/dde-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder.data()));
        runtimeDir_ = folder;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        g_server = &server_;
        ASSERT_EQ(DdeInitialize(&server_.instance, ServerCallback, CBF_FAIL_POKES, 0), DMLERR_NO_ERROR);
        server_.service = DdeCreateStringHandle(server_.instance, kService, CP_WINANSI);
        server_.topic = DdeCreateStringHandle(server_.instance, kTopic, CP_WINANSI);
        ASSERT_NE(DdeNameService(server_.instance, server_.service, 0, DNS_REGISTER), 0u);
        ASSERT_EQ(DdeInitialize(&client_, ClientCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        ASSERT_TRUE(transport::SocketPath(kService, false, &socketPath_)) << "build folder too deep for a socket path";
    }
    void TearDown() override {
        DdeUninitialize(client_);
        DdeUninitialize(server_.instance);
        g_server = nullptr;
        std::filesystem::remove_all(runtimeDir_);
        unsetenv("XDG_RUNTIME_DIR");
    }
    HCONV Connect(const char* service, const char* topic) {
        HSZ s = DdeCreateStringHandle(client_, service, CP_WINANSI);
        HSZ t = DdeCreateStringHandle(client_, topic, CP_WINANSI);
        HCONV conv = DdeConnect(client_, s, t, nullptr);
        DdeFreeStringHandle(client_, s);
        DdeFreeStringHandle(client_, t);
        return conv;
    }
    bool Execute(HCONV conv, const std::string& text) {
        DWORD result = 0;
        HDDEDATA done = DdeClientTransaction(const_cast<char*>(text.data()), text.size(), conv, 0,
                                             CF_TEXT, XTYP_EXECUTE, 2000, &result);
        return done && (result & DDE_FACK);
    }

    Server server_;
    DWORD client_ = 0;
    std::string runtimeDir_;
    std::string socketPath_;
};

TEST_F(DdeTest, ClientConnectsExecutesAndDisconnects) {
    HCONV conv = Connect("tltest", "files");  // names match without regard to case
    ASSERT_NE(conv, 0u);
    ASSERT_EQ(server_.events.size(), 2u);
    EXPECT_EQ(server_.events[0].type, XTYP_CONNECT);
    EXPECT_EQ(server_.events[0].hsz1, "FILES");
    EXPECT_EQ(server_.events[0].hsz2, kService);
    EXPECT_EQ(server_.events[1].type, XTYP_CONNECT_CONFIRM);
    HCONV serverConv = server_.events[1].conv;
    EXPECT_NE(serverConv, 0u);

    EXPECT_TRUE(Execute(conv, "[ok(1)]"));
    EXPECT_EQ(server_.events.back().type, XTYP_EXECUTE);
    EXPECT_EQ(server_.events.back().data, "[ok(1)]");
    EXPECT_EQ(server_.events.back().hsz1, "FILES");
    EXPECT_FALSE(Execute(conv, "[no()]"));
    EXPECT_EQ(DdeGetLastError(client_), static_cast<UINT>(DMLERR_NOTPROCESSED));

    // A data handle given with size -1 carries the command and is freed by the transaction.
    char text[] = "[ok(2)]";
    HDDEDATA data = DdeCreateDataHandle(client_, text, sizeof text, 0, 0, CF_TEXT, 0);
    DWORD result = 0;
    EXPECT_TRUE(DdeClientTransaction(reinterpret_cast<void*>(static_cast<uintptr_t>(data)),
                                     0xFFFFFFFF, conv, 0, CF_TEXT, XTYP_EXECUTE, 2000, &result));
    EXPECT_EQ(server_.events.back().data, std::string(text, sizeof text));
    EXPECT_FALSE(DdeFreeDataHandle(data));

    ASSERT_TRUE(DdeDisconnect(conv));
    ASSERT_TRUE(PumpUntil([&] { return server_.Count(XTYP_DISCONNECT) == 1; }));
    EXPECT_EQ(server_.events.back().conv, serverConv);
    EXPECT_FALSE(Execute(conv, "[ok(3)]"));
}

TEST_F(DdeTest, OtherTopicsAndServicesAreRefused) {
    EXPECT_EQ(Connect(kService, "OTHER"), 0u);
    EXPECT_EQ(DdeGetLastError(client_), static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    ASSERT_EQ(server_.events.size(), 1u);
    EXPECT_EQ(server_.events[0].type, XTYP_CONNECT);
    EXPECT_EQ(server_.events[0].hsz1, "OTHER");
    EXPECT_EQ(Connect("NOSUCHSERVICE", kTopic), 0u);
    EXPECT_EQ(server_.events.size(), 1u);
}

TEST_F(DdeTest, TextPeerSpeaksTheWireForm) {
    RawPeer peer(socketPath_);
    ASSERT_TRUE(peer.connected());
    EXPECT_EQ(peer.Ask("CONNECT FILES\n"), "OK");
    EXPECT_EQ(peer.Ask("EXECUTE 7\n[ok(1)]"), "ACK");
    EXPECT_EQ(peer.Ask("EXECUTE 6\r\n[bad]\n"), "NACK");  // a terminal's "\r" is allowed
    EXPECT_EQ(server_.events.back().data, "[bad]\n");
    EXPECT_TRUE(server_.events.back().inMessageLoop);

    RawPeer refused(socketPath_);
    EXPECT_EQ(refused.Ask("CONNECT OTHER\n"), "REFUSED");
    EXPECT_EQ(refused.Answer(), "<closed>");
}

TEST_F(DdeTest, MisbehavingPeersAreDroppedWithoutHarm) {
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;  // the CONNECT was answered OK before the fault
    };
    const Case cases[] = {
        {"unknown request", "HELLO\n", false},
        {"execute before connect", "EXECUTE 3\nabc", false},
        {"line without end", std::string(wire::kMaxLine + 50, 'x'), false},
        {"topic too long", "CONNECT " + std::string(wire::kMaxTopic + 1, 'T') + "\n", false},
        {"execute too big", "CONNECT FILES\nEXECUTE " + std::to_string(wire::kMaxExecute + 1) + "\n", true},
        {"size not a number", "CONNECT FILES\nEXECUTE 1x\n", true},
        {"second connect", "CONNECT FILES\nCONNECT FILES\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t disconnects = server_.Count(XTYP_DISCONNECT);
        RawPeer peer(socketPath_);
        peer.Send(c.bytes);
        if (c.accepted) {
            EXPECT_EQ(peer.Answer(), "OK");
        }
        EXPECT_EQ(peer.Answer(), "<closed>");
        EXPECT_EQ(server_.Count(XTYP_DISCONNECT), disconnects + (c.accepted ? 1 : 0));
    }
    HCONV conv = Connect(kService, kTopic);  // the server still works
    ASSERT_NE(conv, 0u);
    EXPECT_TRUE(Execute(conv, "[ok()]"));
}

TEST_F(DdeTest, ConnectionsBeyondTheLimitAreTurnedAway) {
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (size_t i = 0; i < wire::kMaxPeers; ++i) {
        peers.push_back(std::make_unique<RawPeer>(socketPath_));
        ASSERT_EQ(peers.back()->Ask("CONNECT FILES\n"), "OK");
    }
    RawPeer extra(socketPath_);
    EXPECT_EQ(extra.Ask("CONNECT FILES\n"), "<closed>");
    peers.pop_back();
    ASSERT_TRUE(PumpUntil([&] { return server_.Count(XTYP_DISCONNECT) == 1; }));
    RawPeer again(socketPath_);
    EXPECT_EQ(again.Ask("CONNECT FILES\n"), "OK");
}

// The server's patience with silent peers, shortened for a test: a peer has 300 ms for its
// CONNECT; `idle` between requests.
struct ShortPatience {
    explicit ShortPatience(std::chrono::milliseconds idle) : saved(platform::dde::Patience()) {
        platform::dde::Patience().connect = 300ms;
        platform::dde::Patience().idle = idle;
    }
    ~ShortPatience() { platform::dde::Patience() = saved; }
    platform::dde::PeerPatience saved;
};

// Peers that keep a place without using it lose it; the driving program, the active conversation,
// keeps its own however long it thinks between commands.
TEST_F(DdeTest, SilentPeersAreDroppedButNotTheActiveConversation) {
    ShortPatience patience(600ms);
    HCONV driver = Connect(kService, kTopic);
    ASSERT_NE(driver, 0u);
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;  // its CONNECT was answered OK
    };
    const Case cases[] = {
        {"never sends CONNECT", "", false},
        {"connected, then silent", "CONNECT FILES\n", true},
        {"stops inside a command", "CONNECT FILES\nEXECUTE 10\nabc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t disconnects = server_.Count(XTYP_DISCONNECT);
        RawPeer peer(socketPath_);
        peer.Send(c.bytes);
        if (c.accepted) {
            EXPECT_EQ(peer.Answer(), "OK");
        }
        EXPECT_TRUE(Execute(driver, "[ok(driver)]"));  // the driver is the active one again
        EXPECT_EQ(peer.Answer(), "<closed>");
        EXPECT_EQ(server_.Count(XTYP_DISCONNECT), disconnects + (c.accepted ? 1 : 0));
    }
    EXPECT_TRUE(Execute(driver, "[ok(still here)]"));
}

// Every place taken by peers that connected and then said nothing: once they have been silent for
// a while the driving program still gets in, though none has reached the idle limit.
TEST_F(DdeTest, IdlePeersInEveryPlaceDoNotKeepTheDriverOut) {
    ShortPatience patience(60s);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (size_t i = 0; i < wire::kMaxPeers; ++i) {
        peers.push_back(std::make_unique<RawPeer>(socketPath_));
        ASSERT_EQ(peers.back()->Ask("CONNECT FILES\n"), "OK");
    }
    auto quiet = std::chrono::steady_clock::now() + 400ms;
    ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() > quiet; }));
    HCONV driver = Connect(kService, kTopic);
    ASSERT_NE(driver, 0u);
    EXPECT_TRUE(Execute(driver, "[ok(in)]"));
}

TEST(DdePeerCheck, OnlyPeersOfOurOwnUserAreAccepted) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(transport::PeerIsUser(pair[0], geteuid()));
    EXPECT_FALSE(transport::PeerIsUser(pair[0], geteuid() + 1));
    close(pair[0]);
    close(pair[1]);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_FALSE(transport::PeerIsUser(pipeEnds[0], geteuid()));  // not a socket: no credentials
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST_F(DdeTest, ServiceSocketIsPrivateAndReplacedOnlyWhenStale) {
    struct stat st;
    ASSERT_EQ(lstat(socketPath_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    ASSERT_EQ(stat((runtimeDir_ + "/twinlook").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A live server keeps its name.
    DWORD second = 0;
    ASSERT_EQ(DdeInitialize(&second, ServerCallback, 0, 0), DMLERR_NO_ERROR);
    HSZ name = DdeCreateStringHandle(second, kService, CP_WINANSI);
    EXPECT_EQ(DdeNameService(second, name, 0, DNS_REGISTER), 0u);
    EXPECT_EQ(DdeGetLastError(second), static_cast<UINT>(DMLERR_DLL_USAGE));

    // Unregistering removes the socket; a socket file left behind by a dead server is replaced.
    ASSERT_NE(DdeNameService(server_.instance, server_.service, 0, DNS_UNREGISTER), 0u);
    EXPECT_NE(lstat(socketPath_.c_str(), &st), 0);
    bool taken = false;
    transport::Listener dead = transport::Listen(socketPath_, &taken);
    ASSERT_GE(dead.fd, 0);
    close(dead.fd);
    EXPECT_NE(DdeNameService(second, name, 0, DNS_REGISTER), 0u);
    DdeUninitialize(second);
    EXPECT_NE(lstat(socketPath_.c_str(), &st), 0);

    // A file that is not a socket is never removed.
    FILE* file = fopen(socketPath_.c_str(), "w");
    ASSERT_TRUE(file);
    fclose(file);
    EXPECT_EQ(DdeNameService(server_.instance, server_.service, 0, DNS_REGISTER), 0u);
    EXPECT_EQ(lstat(socketPath_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(DdeTest, StringHandlesIgnoreCase) {
    HSZ files = DdeCreateStringHandle(client_, "Files", CP_WINANSI);
    EXPECT_EQ(files, server_.topic);
    EXPECT_EQ(DdeCmpStringHandles(files, server_.topic), 0);
    EXPECT_EQ(DdeCmpStringHandles(0, files), -1);
    EXPECT_EQ(DdeCmpStringHandles(files, 0), 1);
    char text[8];
    EXPECT_EQ(DdeQueryString(client_, files, nullptr, 0, CP_WINANSI), 5u);
    EXPECT_EQ(DdeQueryString(client_, files, text, 4, CP_WINANSI), 3u);
    EXPECT_STREQ(text, "FIL");  // the spelling it was first made with, cut to the buffer

    HSZ other = DdeCreateStringHandle(client_, "other", CP_WINANSI);
    EXPECT_NE(DdeCmpStringHandles(files, other), 0);
    EXPECT_TRUE(DdeFreeStringHandle(client_, other));
    EXPECT_EQ(DdeQueryString(client_, other, nullptr, 0, CP_WINANSI), 0u);  // gone with its last reference
    EXPECT_TRUE(DdeFreeStringHandle(client_, files));
    EXPECT_EQ(DdeQueryString(client_, server_.topic, nullptr, 0, CP_WINANSI), 5u);  // still held by the server
}

// Runs twinlook-dde with `args` while this process serves, `input` on its standard input (from a
// file, so that any length fits; a file of this run's own, as tests run side by side); gives its
// exit status and output, -1 when it did not end in time (it is killed then).
int RunTool(const std::vector<std::string>& args, std::string* output, const std::string& input = "") {
    std::string inputPath = std::string(TWINLOOK_TEST_OUT) + "/tool-input-XXXXXX";
    int inputFd = mkstemp(inputPath.data());
    if (inputFd < 0) return -1;
    bool written = write(inputFd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(inputFd);
    int out[2];
    if (!written || pipe(out) != 0) {
        unlink(inputPath.c_str());
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(TWINLOOK_DDE_TOOL)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, TWINLOOK_DDE_TOOL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    int status = -1;
    if (spawned == 0) {
        if (!PumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, kToolPatience)) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            status = -1;
        }
        char bytes[4096];
        ssize_t got;
        while ((got = read(out[0], bytes, sizeof bytes)) > 0) output->append(bytes, got);
    }
    close(out[0]);
    unlink(inputPath.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DdeTest, ToolSendsEachTextAndReportsTheAnswers) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string output;
    };
    const std::string tooLong(wire::kMaxExecute + 1, 'x');
    const Case cases[] = {
        {{kService, kTopic, "[ok(1)]", "[ok(2)]"}, "", 0, "acknowledged: [ok(1)]\nacknowledged: [ok(2)]\n"},
        {{kService, kTopic, "[no()]", "[ok(3)]"}, "", 1, "not acknowledged: [no()]\nacknowledged: [ok(3)]\n"},
        {{kService, "OTHER", "[ok(4)]"}, "", 1, ""},
        {{kService}, "", 2, ""},
        // Without texts: a line each from standard input, all in one conversation; blank lines
        // are skipped, a line ended by CR LF or by the end of input counts, an overlong one is
        // refused before it is sent.
        {{kService, kTopic}, "[ok(5)]\n\n[no()]\r\n" + tooLong + "\n[ok(6)]", 1,
         "acknowledged: [ok(5)]\nnot acknowledged: [no()]\ntoo long to send (more than 65536 bytes): " +
             tooLong.substr(0, 40) + "...\nacknowledged: [ok(6)]\n"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunTool(c.args, &output, c.input), c.status) << c.args.back();
        EXPECT_EQ(output, c.output);
    }
    // --help and --version answer on standard output without a server.
    std::string help, version;
    EXPECT_EQ(RunTool({"--help"}, &help), 0);
    EXPECT_EQ(help.rfind("Вызов: twinlook-dde СЛУЖБА ТЕМА", 0), 0u) << help;
    EXPECT_EQ(RunTool({"--version"}, &version), 0);
    EXPECT_EQ(version, "twinlook-dde (Twinlook 8.0)\n");
    EXPECT_EQ(server_.Count(XTYP_EXECUTE), 7u);
    EXPECT_EQ(server_.Count(XTYP_CONNECT), 4u);  // the refused topic too
    // The tool may end before the server has read its last disconnection.
    EXPECT_TRUE(PumpUntil([&] { return server_.Count(XTYP_DISCONNECT) == 3; }));
    for (const Event& event : server_.events) EXPECT_TRUE(event.inMessageLoop);
}

// What a name of the socket folders' series may already be when a server looks for its folder.
enum class Found { kNothing, kPrivate, kOthers, kOpen, kLink, kFile };

// Makes `what` at path; false (with *why) when this user cannot make it.
bool MakeFound(Found what, const std::string& path, std::string* why) {
    constexpr uid_t kNobody = 65534;
    switch (what) {
        case Found::kNothing: return true;
        case Found::kPrivate: return mkdir(path.c_str(), 0700) == 0;
        case Found::kOthers:
            if (!SuperuserPowers()) {
                *why = "only the superuser can make another user's folder";
                return false;
            }
            return mkdir(path.c_str(), 0700) == 0 && chown(path.c_str(), kNobody, kNobody) == 0;
        case Found::kOpen: return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), 0777) == 0;
        case Found::kLink: {
            std::string target = path + "-target";
            return mkdir(target.c_str(), 0700) == 0 && symlink(target.c_str(), path.c_str()) == 0;
        }
        case Found::kFile: return std::ofstream(path).good();
    }
    return false;
}

struct FolderFacts {
    bool exists;
    mode_t type;
    mode_t mode;
    uid_t owner;
    bool operator==(const FolderFacts&) const = default;
};
FolderFacts FactsOf(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return {false, 0, 0, 0};
    return {true, st.st_mode & S_IFMT, st.st_mode & 07777, st.st_uid};
}

// The series of socket folders in a base folder of the test's own (never the real /tmp): a name
// another user took, one open to others, a link or a file is passed over for the next name; a
// private folder of ours is taken as it is; a missing one is made with mode 0700 whatever the
// umask. A client looks in the same order and makes nothing.
TEST(DdeServiceFolder, PassesOverNamesThatAreNotPrivateFolders) {
    const int kAll = transport::kSpareFolders + 1;
    struct Case {
        const char* what;
        std::vector<Found> found;  // the series' first names, the rest missing
        int taken;                 // index of the folder the server takes; -1: none
    };
    std::vector<Found> everyOneTaken(kAll, Found::kOthers);
    everyOneTaken[3] = Found::kLink;
    everyOneTaken[5] = Found::kOpen;
    const Case cases[] = {
        {"nothing there", {}, 0},
        {"our own folder from before", {Found::kPrivate}, 0},
        {"another user's folder", {Found::kOthers}, 1},
        {"a folder open to others", {Found::kOpen}, 1},
        {"a link to a private folder", {Found::kLink}, 1},
        {"a file", {Found::kFile}, 1},
        {"two names taken, the third ours", {Found::kOthers, Found::kFile, Found::kPrivate}, 2},
        {"every name taken", everyOneTaken, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string base = std::string(TWINLOOK_TEST_OUT) + "/folders-XXXXXX";
        ASSERT_TRUE(mkdtemp(base.data()));
        std::vector<std::string> series = transport::ServiceFolderCandidates(nullptr, base);
        ASSERT_EQ(series.size(), static_cast<size_t>(kAll));
        EXPECT_EQ(series[0], base + "/twinlook-" + std::to_string(geteuid()));
        EXPECT_EQ(series[1], series[0] + ".1");
        std::string why;
        bool made = true;
        for (size_t i = 0; i < c.found.size() && made; ++i) made = MakeFound(c.found[i], series[i], &why);
        if (!made) {
            ASSERT_FALSE(why.empty()) << "could not set the case up";
            std::cout << "[  SKIPPED ] " << c.what << ": " << why << "\n";
            std::filesystem::remove_all(base);
            continue;
        }
        std::vector<FolderFacts> before;
        for (const std::string& name : series) before.push_back(FactsOf(name));

        // A client before any server: it makes nothing and finds only a folder there already.
        std::string folder;
        bool found = transport::FindServiceFolder(series, false, &folder);
        bool privateFirst = c.taken >= 0 && c.taken < static_cast<int>(c.found.size());
        EXPECT_EQ(found, privateFirst);
        for (size_t i = 0; i < series.size(); ++i) EXPECT_TRUE(FactsOf(series[i]) == before[i]) << series[i];

        mode_t mask = umask(0277);  // a new folder is still 0700
        found = transport::FindServiceFolder(series, true, &folder);
        umask(mask);
        EXPECT_EQ(found, c.taken >= 0);
        for (int i = 0; i < kAll; ++i) {
            if (i == c.taken) {
                EXPECT_EQ(folder, series[i]);
                EXPECT_TRUE(FactsOf(series[i]) == (FolderFacts{true, S_IFDIR, 0700, geteuid()})) << series[i];
            } else {
                EXPECT_TRUE(FactsOf(series[i]) == before[i]) << "passed over, yet changed: " << series[i];
            }
        }
        // The client now finds the server's folder.
        std::string clientFolder;
        EXPECT_EQ(transport::FindServiceFolder(series, false, &clientFolder), c.taken >= 0);
        if (c.taken >= 0) {
            EXPECT_EQ(clientFolder, folder);
        }
        std::filesystem::remove_all(base);
    }
}

// With $XDG_RUNTIME_DIR set, its twinlook folder comes first; a link in its place is passed over
// for the series in the base folder.
TEST(DdeServiceFolder, TheRuntimeFolderComesFirst) {
    std::string base = std::string(TWINLOOK_TEST_OUT) + "/runtime-XXXXXX";
    ASSERT_TRUE(mkdtemp(base.data()));
    std::string runtime = base + "/run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    std::vector<std::string> series = transport::ServiceFolderCandidates(runtime.c_str(), base);
    ASSERT_EQ(series.size(), static_cast<size_t>(transport::kSpareFolders + 2));
    EXPECT_EQ(series[0], runtime + "/twinlook");
    EXPECT_EQ(series[1], base + "/twinlook-" + std::to_string(geteuid()));
    EXPECT_EQ(transport::ServiceFolderCandidates("relative/run", base).size(), series.size() - 1);

    std::string folder;
    EXPECT_TRUE(transport::FindServiceFolder(series, true, &folder));
    EXPECT_EQ(folder, series[0]);
    std::filesystem::remove_all(series[0]);
    std::string why;
    ASSERT_TRUE(MakeFound(Found::kLink, series[0], &why));
    EXPECT_TRUE(transport::FindServiceFolder(series, true, &folder));
    EXPECT_EQ(folder, series[1]);
    std::filesystem::remove_all(base);
}

// The real /tmp, seen only by a child process in a mount namespace of its own with a fresh /tmp:
// another user's /tmp/twinlook-UID is passed over by the server and, in the same order, by
// twinlook-dde, which reaches the server; the socket goes when the service does.
TEST(DdeServiceFolder, ServerAndToolMeetPastASquattedFolderInTmp) {
    if (!SuperuserPowers()) GTEST_SKIP() << "needs the superuser: a mount namespace and another user's folder";
    for (const char* ours : {TWINLOOK_TEST_OUT, TWINLOOK_DDE_TOOL}) {
        std::string real = std::filesystem::weakly_canonical(ours).string();
        if (real.rfind("/tmp/", 0) == 0) GTEST_SKIP() << "the build lives under /tmp, which the test hides";
    }
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        auto say = [&](const std::string& text) {
            ssize_t ignored = write(report[1], text.data(), text.size());
            (void)ignored;
        };
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
            say("skip: no private mount namespace here");
            _exit(0);
        }
        unsetenv("XDG_RUNTIME_DIR");
        std::string first = "/tmp/twinlook-" + std::to_string(geteuid());
        std::string why;
        if (!MakeFound(Found::kOthers, first, &why)) _exit(2);
        Server server;
        g_server = &server;
        DdeInitialize(&server.instance, ServerCallback, 0, 0);
        server.service = DdeCreateStringHandle(server.instance, kService, CP_WINANSI);
        server.topic = DdeCreateStringHandle(server.instance, kTopic, CP_WINANSI);
        if (!DdeNameService(server.instance, server.service, 0, DNS_REGISTER)) _exit(3);
        std::string socket = first + ".1/" + kService;
        struct stat st;
        if (lstat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) _exit(4);
        std::string output;
        if (RunTool({kService, kTopic, "[ok(1)]"}, &output) != 0 || output != "acknowledged: [ok(1)]\n") {
            say(output);
            _exit(5);
        }
        DdeUninitialize(server.instance);
        _exit(lstat(socket.c_str(), &st) == 0 ? 6 : 0);
    }
    close(report[1]);
    std::string said;
    char bytes[256];
    ssize_t got;
    while ((got = read(report[0], bytes, sizeof bytes)) > 0) said.append(bytes, static_cast<size_t>(got));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << said.substr(6);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << " (2 squat, 3 register, 4 socket, 5 tool, 6 socket left): " << said;
}

}  // namespace
