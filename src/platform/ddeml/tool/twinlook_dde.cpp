// twinlook-dde: sends DDE execute commands to a running server, for scripts and for trying a
// server by hand:
//     twinlook-dde SERVICE TOPIC TEXT...
// connects to SERVICE on TOPIC, sends each TEXT as one execute transaction, in order, and prints
// for each whether the server acknowledged it. Exit status: 0 when every command was acknowledged,
// 1 when the connection or a command was refused or went unanswered, 2 on wrong usage.
#include <cstdio>
#include <cstring>

#include "platform/ddeml/ddeml.h"

namespace {

// The server answers from its message loop; 10 seconds leaves room for one that is busy with a
// long piece of work before it gets to the command.
constexpr DWORD kExecuteTimeout = 10000;

enum { kAllAcknowledged = 0, kRefused = 1, kUsage = 2 };

// A client-only instance gets no transactions; the callback is there because DDEML wants one.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return 0; }

int SendAll(DWORD instance, HCONV conv, int count, char** texts) {
    int status = kAllAcknowledged;
    for (int i = 0; i < count; ++i) {
        DWORD result = 0;
        HDDEDATA done = DdeClientTransaction(texts[i], static_cast<DWORD>(strlen(texts[i])), conv, 0,
                                             CF_TEXT, XTYP_EXECUTE, kExecuteTimeout, &result);
        if (done && (result & DDE_FACK)) {
            printf("acknowledged: %s\n", texts[i]);
            continue;
        }
        UINT error = DdeGetLastError(instance);
        printf("%s: %s\n", error == DMLERR_NOTPROCESSED ? "not acknowledged" : "no answer", texts[i]);
        status = kRefused;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: twinlook-dde SERVICE TOPIC TEXT...\n");
        return kUsage;
    }
    DWORD instance = 0;
    if (DdeInitialize(&instance, ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        fprintf(stderr, "twinlook-dde: DDE cannot be started\n");
        return kRefused;
    }
    HSZ service = DdeCreateStringHandle(instance, argv[1], CP_WINANSI);
    HSZ topic = DdeCreateStringHandle(instance, argv[2], CP_WINANSI);
    HCONV conv = service && topic ? DdeConnect(instance, service, topic, nullptr) : 0;
    int status = kRefused;
    if (conv) {
        status = SendAll(instance, conv, argc - 3, argv + 3);
        DdeDisconnect(conv);
    } else {
        fprintf(stderr, "twinlook-dde: no server %s accepted topic %s\n", argv[1], argv[2]);
    }
    DdeUninitialize(instance);
    return status;
}
