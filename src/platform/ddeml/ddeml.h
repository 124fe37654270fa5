// ddeml.h: the DDE Management Library of Windows 3.1 (DDEML), carried over local sockets.
//
// A DDE service registered with DdeNameService is a Unix domain socket named after the service in a
// folder private to the user ($XDG_RUNTIME_DIR/twinlook/, or /tmp/twinlook-<uid>/), and only peers
// of the same user are accepted. The conversation is text that a standard tool can speak:
//     client: CONNECT topic\n            server: OK\n or REFUSED\n
//     client: EXECUTE n\n + n bytes      server: ACK\n or NACK\n
// and closing the connection ends the conversation. Execute is the one transaction the wire
// carries; the other client transactions fail with DMLERR_NOTPROCESSED, and the server refuses
// pokes, requests and advises by never receiving them.
//
// The server's callback always runs on the program's thread: from inside GetMessage or PeekMessage,
// which watch the service sockets, or from inside a synchronous client call of this process, which
// keeps serving this process's own services while it waits (as DDEML's modal loop does in Windows).
//
// Start reading at instance.cpp (instances and the callback), then server.cpp and client.cpp; the
// socket details are in transport.cpp and the line format in wire.cpp.
#pragma once

#include "platform/wintypes.h"
#include "platform/winconst.h"

// DDEML handles are 32-bit values in Win16; ours come from 16-bit handle tables.
typedef DWORD HSZ;
typedef DWORD HCONV;
typedef DWORD HCONVLIST;
typedef DWORD HDDEDATA;

typedef HDDEDATA(CALLBACK* PFNCALLBACK)(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2,
                                        HDDEDATA data, DWORD data1, DWORD data2);

typedef struct tagCONVCONTEXT {
    UINT cb;
    UINT wFlags;
    UINT wCountryID;
    int iCodePage;
    DWORD dwLangID;
    DWORD dwSecurity;
} CONVCONTEXT, FAR* PCONVCONTEXT;

// The service and topic pairs a server answers an XTYP_WILDCONNECT with, ended by a pair of zeros.
typedef struct tagHSZPAIR {
    HSZ hszSvc;
    HSZ hszTopic;
} HSZPAIR, FAR* PHSZPAIR;

// Transaction classes and types.
#define XCLASS_MASK 0xFC00
#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
#define XCLASS_NOTIFICATION 0x8000
#define XTYPF_NOBLOCK 0x0002
#define XTYPF_NODATA 0x0004
#define XTYPF_ACKREQ 0x0008
#define XTYP_ERROR (0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_ADVDATA (0x0010 | XCLASS_FLAGS)
#define XTYP_ADVREQ (0x0020 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_ADVSTART (0x0030 | XCLASS_BOOL)
#define XTYP_ADVSTOP (0x0040 | XCLASS_NOTIFICATION)
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define XTYP_CONNECT (0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK)
#define XTYP_CONNECT_CONFIRM (0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_XACT_COMPLETE (0x0080 | XCLASS_NOTIFICATION)
#define XTYP_POKE (0x0090 | XCLASS_FLAGS)
#define XTYP_REGISTER (0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_REQUEST (0x00B0 | XCLASS_DATA)
#define XTYP_DISCONNECT (0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_UNREGISTER (0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_WILDCONNECT (0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_MASK 0x00F0
#define XTYP_SHIFT 4

// DdeInitialize: callback filters and application commands.
#define CBF_FAIL_SELFCONNECTIONS 0x00001000L
#define CBF_FAIL_CONNECTIONS 0x00002000L
#define CBF_FAIL_ADVISES 0x00004000L
#define CBF_FAIL_EXECUTES 0x00008000L
#define CBF_FAIL_POKES 0x00010000L
#define CBF_FAIL_REQUESTS 0x00020000L
#define CBF_FAIL_ALLSVRXACTIONS 0x0003F000L
#define CBF_SKIP_CONNECT_CONFIRMS 0x00040000L
#define CBF_SKIP_REGISTRATIONS 0x00080000L
#define CBF_SKIP_UNREGISTRATIONS 0x00100000L
#define CBF_SKIP_DISCONNECTS 0x00200000L
#define CBF_SKIP_ALLNOTIFICATIONS 0x003C0000L
#define APPCLASS_STANDARD 0x00000000L
#define APPCLASS_MONITOR 0x00000001L
#define APPCLASS_MASK 0x0000000FL
#define APPCMD_CLIENTONLY 0x00000010L
#define APPCMD_FILTERINITS 0x00000020L
#define APPCMD_MASK 0x00000FF0L

// DdeNameService.
#define DNS_REGISTER 0x0001
#define DNS_UNREGISTER 0x0002
#define DNS_FILTERON 0x0004
#define DNS_FILTEROFF 0x0008

// Status flags of a transaction's answer (the low word of an execute's result).
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FDEFERUPD 0x4000
#define DDE_FACKREQ 0x8000
#define DDE_FRELEASE 0x2000
#define DDE_FREQUESTED 0x1000
#define DDE_FAPPSTATUS 0x00FF
#define DDE_FNOTPROCESSED 0x0000

// Code pages of DdeCreateStringHandle and DdeQueryString (0 means CP_WINANSI).
#define CP_WINANSI 1004
#define CP_WINUNICODE 1200

// DdeCreateDataHandle flags; DdeClientTransaction time-outs.
#define HDATA_APPOWNED 0x0001
#define TIMEOUT_ASYNC 0xFFFFFFFFL

// The text clipboard format, the usual format of execute data.
#ifndef CF_TEXT
#define CF_TEXT 1
#endif

// Error codes of DdeGetLastError.
#define DMLERR_NO_ERROR 0
#define DMLERR_FIRST 0x4000
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400A
#define DMLERR_POKEACKTIMEOUT 0x400B
#define DMLERR_POSTMSG_FAILED 0x400C
#define DMLERR_REENTRANCY 0x400D
#define DMLERR_SERVER_DIED 0x400E
#define DMLERR_SYS_ERROR 0x400F
#define DMLERR_UNADVACKTIMEOUT 0x4010
#define DMLERR_UNFOUND_QUEUE_ID 0x4011
#define DMLERR_LAST 0x4011

// Instances.
UINT WINAPI DdeInitialize(DWORD FAR* instance, PFNCALLBACK callback, DWORD commands, DWORD reserved);
BOOL WINAPI DdeUninitialize(DWORD instance);
UINT WINAPI DdeGetLastError(DWORD instance);

// String handles: a table of atoms that compare without regard to letter case, so "TWINLOOK" and
// "twinlook" give the same handle. DdeCmpStringHandles orders handles by value, as documented.
HSZ WINAPI DdeCreateStringHandle(DWORD instance, LPCSTR text, int codePage);
BOOL WINAPI DdeFreeStringHandle(DWORD instance, HSZ hsz);
BOOL WINAPI DdeKeepStringHandle(DWORD instance, HSZ hsz);
DWORD WINAPI DdeQueryString(DWORD instance, HSZ hsz, LPSTR buffer, DWORD size, int codePage);
int WINAPI DdeCmpStringHandles(HSZ hsz1, HSZ hsz2);

// Data handles. A handle passed to the callback, or given to DdeClientTransaction without
// HDATA_APPOWNED, belongs to DDEML and is freed by it afterwards.
HDDEDATA WINAPI DdeCreateDataHandle(DWORD instance, void FAR* source, DWORD size, DWORD offset,
                                    HSZ item, UINT format, UINT commands);
DWORD WINAPI DdeGetData(HDDEDATA data, void FAR* buffer, DWORD size, DWORD offset);
BYTE FAR* WINAPI DdeAccessData(HDDEDATA data, DWORD FAR* size);
BOOL WINAPI DdeUnaccessData(HDDEDATA data);
BOOL WINAPI DdeFreeDataHandle(HDDEDATA data);

// Servers: DNS_REGISTER makes the service's socket, DNS_UNREGISTER (service 0: all of the
// instance's services) and DdeUninitialize remove it. Returns non-zero on success.
HDDEDATA WINAPI DdeNameService(DWORD instance, HSZ service, HSZ reserved, UINT commands);

// Clients. A service of 0 connects to the first service in the folder that accepts the topic; a
// topic of 0 asks the server with XTYP_WILDCONNECT. DdeClientTransaction is synchronous only; a
// client learns that its server has gone at its next transaction (DMLERR_SERVER_DIED), and its
// own callback is not called for client conversations.
HCONV WINAPI DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT FAR* context);
BOOL WINAPI DdeDisconnect(HCONV conv);
HDDEDATA WINAPI DdeClientTransaction(void FAR* data, DWORD size, HCONV conv, HSZ item, UINT format,
                                     UINT type, DWORD timeout, DWORD FAR* result);
