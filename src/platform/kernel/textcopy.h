// textcopy.h: how a text goes into a buffer that a caller of the Windows API hands in.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Copies as much of text as fits into buffer of size bytes, at most size - 1 bytes and a zero,
// and gives the number of bytes copied: the text cut where the buffer is short, nothing at all
// when size is 0.
size_t CopyToBuffer(std::string_view text, char* buffer, size_t size);

}  // namespace platform
