// wire.cpp: parsing and framing of the DDE socket text (see wire.h).
#include "platform/ddeml/wire.h"

namespace platform::dde::wire {
namespace {

constexpr std::string_view kConnectWord = "CONNECT";
constexpr std::string_view kExecuteWord = "EXECUTE";
// 64 KB has six decimal digits; more digits are refused before they are added up.
constexpr size_t kMaxSizeDigits = 6;

// Accepts decimal digits alone, without sign or spaces, and writes *size only on success. "65536"
// passes, "65537" is over kMaxExecute, and "0065536" has too many digits despite its value.
bool ParseSize(std::string_view digits, size_t* size) {
    if (digits.empty() || digits.size() > kMaxSizeDigits) return false;
    size_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    if (value > kMaxExecute) return false;
    *size = value;
    return true;
}

// Bytes from 0x80 up are not control bytes, so topics outside ASCII pass.
bool HasControlBytes(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

Request ParseRequest(std::string_view line) {
    // Starts as kBad, so each early return below refuses the line.
    Request request;
    if (line.size() > kMaxLine) return request;
    if (line == kConnectWord) {  // "CONNECT" alone: any topic
        request.kind = Request::kConnect;
        return request;
    }
    // The length is compared first so that the index below stays inside the line. "CONNECTX" fails
    // for want of the space, and "CONNECT " with nothing after it gives an empty topic, a wildcard
    // again.
    if (line.size() > kConnectWord.size() && line.starts_with(kConnectWord) &&
        line[kConnectWord.size()] == ' ') {
        std::string_view topic = line.substr(kConnectWord.size() + 1);
        if (topic.size() > kMaxTopic || HasControlBytes(topic)) return request;
        request.kind = Request::kConnect;
        request.topic = topic;
        return request;
    }
    if (line.size() > kExecuteWord.size() && line.starts_with(kExecuteWord) &&
        line[kExecuteWord.size()] == ' ' &&
        ParseSize(line.substr(kExecuteWord.size() + 1), &request.size)) {
        request.kind = Request::kExecute;
        return request;
    }
    return request;
}

std::string ConnectLine(std::string_view topic) {
    std::string line(kConnectWord);
    if (!topic.empty()) {
        line += ' ';
        line += topic;
    }
    line += '\n';
    return line;
}

// For 5 bytes this gives "EXECUTE 5\n"; the payload follows directly, with no newline of its own.
std::string ExecuteHeader(size_t size) {
    return std::string(kExecuteWord) + ' ' + std::to_string(size) + '\n';
}

Framer::Piece Framer::Next(std::string* out) {
    if (expecting_) {
        // Nothing is taken until the whole payload is there. A size of 0 passes at once and yields
        // an empty kPayload.
        if (buffer_.size() < payload_) return kNeedMore;
        out->assign(buffer_, 0, payload_);
        buffer_.erase(0, payload_);
        expecting_ = false;
        return kPayload;
    }
    size_t end = buffer_.find('\n');
    if (end == std::string::npos) return buffer_.size() > kMaxLine ? kTooLong : kNeedMore;
    // A line of 300 bytes and "\r" has its newline at index 301 and passes; 301 bytes without "\r"
    // pass here too, but ParseRequest refuses them.
    if (end > kMaxLine + 1) return kTooLong;  // +1: the "\r" a terminal may send
    size_t length = end;
    if (length > 0 && buffer_[length - 1] == '\r') --length;
    out->assign(buffer_, 0, length);
    // The newline goes as well; bytes after it stay for the next call.
    buffer_.erase(0, end + 1);
    return kLine;
}

}  // namespace platform::dde::wire
