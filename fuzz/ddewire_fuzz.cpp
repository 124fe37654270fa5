// The DDE socket text: arbitrary bytes from a peer, arriving in arbitrary pieces, framed and
// parsed as the server does. Lines and payloads must stay within the wire's bounds, every byte
// must come out in exactly one piece, and what parses as a request must be one that could have
// been written: a topic within bounds and without control bytes, an execute size within bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/check.h"
#include "platform/ddeml/wire.h"

namespace wire = platform::dde::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    wire::Framer framer;
    size_t received = 0, consumed = 0;
    bool expectingPayload = false;
    size_t payloadSize = 0;
    while (input.remaining_bytes() > 0) {
        std::string bytes = input.ConsumeRandomLengthString(512);
        if (bytes.empty()) bytes = input.ConsumeBytesAsString(1);
        framer.Append(bytes.data(), bytes.size());
        received += bytes.size();
        std::string piece;
        for (;;) {
            wire::Framer::Piece kind = framer.Next(&piece);
            if (kind == wire::Framer::kNeedMore) break;
            if (kind == wire::Framer::kTooLong) return 0;  // the server drops the peer here
            if (kind == wire::Framer::kPayload) {
                CHECK(expectingPayload && piece.size() == payloadSize);
                expectingPayload = false;
                consumed += piece.size();
                continue;
            }
            CHECK(!expectingPayload);
            CHECK(piece.size() <= wire::kMaxLine + 1 && piece.find('\n') == std::string::npos);
            consumed += piece.size() + 1;  // its "\n", and a "\r" before it when it had one
            wire::Request request = wire::ParseRequest(piece);
            if (request.kind == wire::Request::kBad) return 0;  // the server drops the peer here
            if (request.kind == wire::Request::kConnect) {
                CHECK(request.topic.size() <= wire::kMaxTopic);
                for (unsigned char c : request.topic) CHECK(c >= 0x20 && c != 0x7F);
                std::string line = wire::ConnectLine(request.topic);  // as a client would write it
                wire::Request again = wire::ParseRequest(line.substr(0, line.size() - 1));
                CHECK(again.kind == wire::Request::kConnect && again.topic == request.topic);
            } else {
                CHECK(request.size <= wire::kMaxExecute);
                std::string line = wire::ExecuteHeader(request.size);
                wire::Request again = wire::ParseRequest(line.substr(0, line.size() - 1));
                CHECK(again.kind == wire::Request::kExecute && again.size == request.size);
                framer.ExpectPayload(request.size);
                expectingPayload = true;
                payloadSize = request.size;
            }
        }
    }
    CHECK(consumed <= received);
    return 0;
}
