// twinlook-dde: sends DDE execute commands to a running server, for scripts and for trying a
// server by hand:
//     twinlook-dde SERVICE TOPIC TEXT...
//     twinlook-dde SERVICE TOPIC < COMMANDS
// connects to SERVICE on TOPIC and sends each TEXT as one execute transaction, in order; without
// TEXT it reads the command texts from standard input, one a line, and sends each as it comes, all
// in the one conversation, which ends when the input does (a server of the program's kind closes
// when its partner disconnects, so a script keeps the window open by keeping the input open). It
// prints for each command whether the server acknowledged it. Exit status: 0 when every command
// was acknowledged, 1 when there was no server, or a command was refused, unanswered or too long
// to send, 2 on wrong usage. --help prints the usage and --version the version, on standard
// output, and exit 0.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ddeml/ddeml.h"
#include "platform/ddeml/wire.h"

namespace {

// The server answers from its message loop; 10 seconds leaves room for one that is busy with a
// long piece of work before it gets to the command.
constexpr DWORD kExecuteTimeout = 10000;

enum { kAllAcknowledged = 0, kRefused = 1, kUsage = 2 };

constexpr char kUsageText[] =
    "Вызов: twinlook-dde СЛУЖБА ТЕМА [КОМАНДА...]\n"
    "  без КОМАНДЫ команды читаются со стандартного ввода, по одной в строке\n"
    "  --help — эта подсказка;  --version — версия\n"
    "Пример: twinlook-dde TWINLOOK FILES '[compare(old.txt,new.txt)]'   (man twinlook-dde)\n";
constexpr char kVersionText[] = "twinlook-dde (Twinlook 8.0)";

// A client-only instance gets no transactions; the callback is there because DDEML wants one.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return 0; }

// Sends one command text and prints the server's answer; true when it was acknowledged.
bool Send(DWORD instance, HCONV conv, const std::string& text) {
    if (text.size() > platform::dde::wire::kMaxExecute) {
        printf("too long to send (more than %zu bytes): %.40s...\n", platform::dde::wire::kMaxExecute,
               text.c_str());
        return false;
    }
    DWORD result = 0;
    HDDEDATA done = DdeClientTransaction(const_cast<char*>(text.c_str()),
                                         static_cast<DWORD>(text.size()), conv, 0, CF_TEXT,
                                         XTYP_EXECUTE, kExecuteTimeout, &result);
    if (done && (result & DDE_FACK)) {
        printf("acknowledged: %s\n", text.c_str());
        return true;
    }
    UINT error = DdeGetLastError(instance);
    printf("%s: %s\n", error == DMLERR_NOTPROCESSED ? "not acknowledged" : "no answer", text.c_str());
    return false;
}

// One line of standard input without its "\n" (and a "\r" before it); false at the end of input.
bool ReadLine(std::string* line) {
    line->clear();
    int c;
    while ((c = getchar()) != EOF && c != '\n') line->push_back(static_cast<char>(c));
    if (c == EOF && line->empty()) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

int SendArguments(DWORD instance, HCONV conv, int count, char** texts) {
    int status = kAllAcknowledged;
    for (int i = 0; i < count; ++i)
        if (!Send(instance, conv, texts[i])) status = kRefused;
    return status;
}

// Each answer is flushed at once, so that a script reading them sees it before sending more.
int SendInput(DWORD instance, HCONV conv) {
    int status = kAllAcknowledged;
    std::string line;
    while (ReadLine(&line)) {
        if (line.empty()) continue;
        if (!Send(instance, conv, line)) status = kRefused;
        fflush(stdout);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        fputs(kUsageText, stdout);
        return kAllAcknowledged;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        puts(kVersionText);
        return kAllAcknowledged;
    }
    if (argc < 3) {
        fputs(kUsageText, stderr);
        return kUsage;
    }
    DWORD instance = 0;
    if (DdeInitialize(&instance, ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        fprintf(stderr, "twinlook-dde: DDE не запускается\n");
        return kRefused;
    }
    HSZ service = DdeCreateStringHandle(instance, argv[1], CP_WINANSI);
    HSZ topic = DdeCreateStringHandle(instance, argv[2], CP_WINANSI);
    HCONV conv = service && topic ? DdeConnect(instance, service, topic, nullptr) : 0;
    int status = kRefused;
    if (conv) {
        status = argc > 3 ? SendArguments(instance, conv, argc - 3, argv + 3) : SendInput(instance, conv);
        DdeDisconnect(conv);
    } else {
        fprintf(stderr, "twinlook-dde: ни один сервер %s не принял тему %s\n", argv[1], argv[2]);
    }
    DdeUninitialize(instance);
    return status;
}
