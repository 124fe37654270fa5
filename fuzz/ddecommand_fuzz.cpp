// The execute commands of server mode: an arbitrary command text parsed command after command as
// the server does. Each parse must stay inside the text, move forward, keep its arguments within
// their buffers with a closing zero, and give a known code or "malformed".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/check.h"
#include "tools/dde.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The server takes texts up to its command buffer, ended by their first zero.
    if (size >= DdeCommandSize) return 0;
    char text[DdeCommandSize];
    memcpy(text, data, size);
    text[size] = 0;
    size_t length = strlen(text);
    DdeParseState state;
    state.position = text;
    for (;;) {
        const char* before = state.position;
        int16_t code = ParseDdeCommand(&state);
        CHECK(code == state.code);
        CHECK(code == DdeCmdMalformed || (code >= DdeCmdCompare && code <= DdeCmdTop));
        for (const char* argument : state.argument) CHECK(memchr(argument, 0, DdeArgumentSize) != nullptr);
        if (code == DdeCmdMalformed || !state.more) break;
        CHECK(state.position > before && state.position < text + length && *state.position == '[');
    }
    return 0;
}
