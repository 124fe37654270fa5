// wire.h: the text a DDE conversation is made of on its socket, and the bounds that keep a peer from
// making the server hold more than a little of it. A request is a line ended by "\n" (a "\r" before
// it is dropped, so that a terminal tool may be used); an EXECUTE line is followed by its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::dde::wire {

// A topic is a DDE string, which Windows keeps in an atom of at most 255 characters; the longest
// request line is "CONNECT " and such a topic, so 300 bytes leave room and still bound a line.
inline constexpr size_t kMaxTopic = 255;
inline constexpr size_t kMaxLine = 300;
// The execute commands a server takes are short texts (the program's command buffer holds 1 KB);
// 64 KB is far above any honest command and keeps one peer's buffer small.
inline constexpr size_t kMaxExecute = 64 * 1024;
// A DDE service has a handful of partners at most; 16 connections at once is generous, and the
// next are turned away so that a runaway client cannot use up the server's descriptors.
inline constexpr size_t kMaxPeers = 16;
// Answers are one short word and a newline.
inline constexpr size_t kMaxAnswer = 16;

inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kRefused = "REFUSED";
inline constexpr std::string_view kAck = "ACK";
inline constexpr std::string_view kNack = "NACK";

struct Request {
    enum Kind { kConnect, kExecute, kBad };
    Kind kind = kBad;
    std::string topic;  // kConnect: the topic, empty for a wildcard connection
    size_t size = 0;    // kExecute: the number of bytes that follow
};

// Parses one request line (without its "\n"). Anything but a well-formed CONNECT or EXECUTE within
// the bounds above is kBad.
Request ParseRequest(std::string_view line);

std::string ConnectLine(std::string_view topic);
std::string ExecuteHeader(size_t size);

// Splits the bytes a peer sends into request lines and execute payloads. The owner appends what it
// reads to `buffer` and calls Next until it says kNeedMore; after an EXECUTE line it calls
// ExpectPayload with the size so that the next piece is the payload.
class Framer {
public:
    enum Piece { kNeedMore, kLine, kPayload, kTooLong };
    void Append(const char* bytes, size_t count) { buffer_.append(bytes, count); }
    void ExpectPayload(size_t size) { payload_ = size; expecting_ = true; }
    Piece Next(std::string* out);

private:
    std::string buffer_;
    size_t payload_ = 0;
    bool expecting_ = false;
};

}  // namespace platform::dde::wire
