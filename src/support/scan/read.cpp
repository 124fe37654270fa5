// Reading: each file comes in with one read into one block, and is split into lines in place.
//
// A line ends at LF, at CR LF or at a lone CR; the end is overwritten by a NUL, so every line is a
// zero-terminated string inside the file's own block and no line is copied. A last line without an
// end counts (the block has one spare byte for its NUL); a Ctrl+Z at the end is an ordinary
// character of the last line. The limits of the program that shows the rows are checked here: a
// NUL byte or a line longer than SCAN_MAXLINE characters means the file is no text (1007), more than
// SCAN_MAXLINES lines in both files together is too much (1008). A file larger than the largest
// file that could pass both limits is not read beyond that size, so a device or pipe that never
// ends cannot stall the compare.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/scan/scanint.h"

namespace {

// The largest file that can hold SCAN_MAXLINES lines of SCAN_MAXLINE characters with CR LF ends.
constexpr int32_t MaxFileBytes = SCAN_MAXLINES * (SCAN_MAXLINE + 2);

// The first read of a file whose size cannot be told in advance (a pipe); doubled as it fills.
constexpr size_t UnknownSizeChunk = 64 * 1024;

// Folders and devices have no contents to compare; a pipe is read like a file.
int16_t CheckKind(const char* name)
{
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(name, error);
    if (error)
        return SCAN_OK;     // the read itself will tell
    if (std::filesystem::is_directory(status))
        return SCAN_ERR_READ;
    if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status) ||
        std::filesystem::is_socket(status))
        return SCAN_ERR_DEVICE;
    return SCAN_OK;
}

// Reads up to MaxFileBytes + 1 bytes of the open file into side->data (with one spare byte).
int16_t ReadBytes(ScanContext* ctx, ScanSide* side, FILE* file)
{
    // Unbuffered: the one large read goes straight into the block, with no copy through stdio's
    // buffer and no read ahead for the size query.
    std::setvbuf(file, nullptr, _IONBF, 0);
    size_t capacity = UnknownSizeChunk;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0)
            capacity = (size_t)size < (size_t)MaxFileBytes ? (size_t)size + 1 : (size_t)MaxFileBytes + 1;
        std::rewind(file);
    }
    size_t used = 0;
    char* data = (char*)ScanAllocate(ctx, capacity + 1, 1);
    for (;;) {
        if (!data)
            return SCAN_ERR_MEMORY;
        used += std::fread(data + used, 1, capacity - used, file);
        if (std::ferror(file))
            return SCAN_ERR_READ;
        if (used < capacity || capacity > (size_t)MaxFileBytes)
            break;
        // Full: the file is longer than its size said (or had none). Read on into a larger block.
        size_t larger = capacity * 2 < (size_t)MaxFileBytes ? capacity * 2 : (size_t)MaxFileBytes + 1;
        char* grown = (char*)ScanAllocate(ctx, larger + 1, 1);
        if (grown)
            std::memcpy(grown, data, used);
        data = grown;
        capacity = larger;
    }
    side->data = data;
    side->size = (int32_t)used;
    return SCAN_OK;
}

// Bit k set where data[block + k] ends a line (LF or CR), for the 64 bytes from block (fewer at
// the end of the file). The bytes are looked at 16 at a time where the processor can: one pass
// over the file finds both kinds of end, instead of a search per line for each.
uint64_t EndMask(const char* data, int32_t block, int32_t size)
{
    uint64_t mask = 0;
#if defined(__SSE2__)
    if (size - block >= 64) {
        for (int k = 0; k < 4; k++) {
            ScanBytes16 bytes;
            std::memcpy(&bytes, data + block + 16 * k, 16);
            ScanBytes16 ends = (ScanBytes16)((bytes == '\n') | (bytes == '\r'));
            mask |= (uint64_t)(uint32_t)__builtin_ia32_pmovmskb128(ends) << 16 * k;
        }
        return mask;
    }
#endif
    int32_t count = size - block < 64 ? size - block : 64;
    for (int32_t k = 0; k < count; k++)
        if (data[block + k] == '\n' || data[block + k] == '\r')
            mask |= 1ull << k;
    return mask;
}

// The lines found so far: the tables are held apart from the side record, so that writing the
// NULs into the text does not make the compiler read them anew for every line.
struct Splitter {
    char* data;
    int32_t size;
    const char** text;
    uint16_t* length;
    int32_t count;
    int32_t pos;            // where the next line starts
};

// Adds the line [pos, end) and overwrites its end by a NUL; the next line starts past the end (a
// CR LF is one end).
inline int16_t AddLine(Splitter* split, int32_t end)
{
    char* data = split->data;
    if (end - split->pos > SCAN_MAXLINE)
        return SCAN_ERR_LINE;
    if (split->count > SCAN_MAXLINES)
        return SCAN_ERR_SIZE;
    split->text[split->count] = data + split->pos;
    split->length[split->count++] = (uint16_t)(end - split->pos);
    int32_t next = end + 1;
    if (end < split->size && data[end] == '\r' && next < split->size && data[next] == '\n')
        next++;
    data[end] = 0;      // the spare byte when the last line has no end
    split->pos = next;
    return SCAN_OK;
}

// Splits side->data into lines; the line table has room for SCAN_MAXLINES + 1 lines so that one
// pass both splits and notices a file with too many.
int16_t SplitLines(ScanContext* ctx, ScanSide* side)
{
    if (std::memchr(side->data, 0, (size_t)side->size))
        return SCAN_ERR_LINE;
    side->text = (const char**)ScanAllocate(ctx, SCAN_MAXLINES + 1, sizeof(const char*));
    side->length = (uint16_t*)ScanAllocate(ctx, SCAN_MAXLINES + 1, sizeof(uint16_t));
    if (!side->text || !side->length)
        return SCAN_ERR_MEMORY;
    Splitter split = {side->data, side->size, side->text, side->length, 0, 0};
    // The mask of a block is taken before its ends are overwritten; an end before pos is the LF
    // of a CR LF already taken with its CR.
    int16_t result = SCAN_OK;
    for (int32_t block = 0; block < split.size; block += 64)
        for (uint64_t ends = EndMask(split.data, block, split.size); ends; ends &= ends - 1) {
            int32_t end = block + __builtin_ctzll(ends);
            if (end >= split.pos && (result = AddLine(&split, end)) != SCAN_OK)
                return result;
        }
    if (split.pos < split.size && (result = AddLine(&split, split.size)) != SCAN_OK)
        return result;
    if (split.count > SCAN_MAXLINES || split.size > MaxFileBytes)
        return SCAN_ERR_SIZE;
    side->lineCount = split.count;
    return SCAN_OK;
}

int16_t ReadSide(ScanContext* ctx, ScanSide* side, FILE* file, const char* name)
{
    int16_t result = CheckKind(name);
    if (result == SCAN_OK)
        result = ReadBytes(ctx, side, file);
    if (result == SCAN_OK)
        result = SplitLines(ctx, side);
    return result;
}

}  // namespace

// Opens both files (1001, 1002), then reads and splits the first and the second.
int16_t ScanReadFiles(ScanContext* ctx, const char* first, const char* second)
{
    FILE* file1 = std::fopen(first, "rb");
    if (!file1)
        return SCAN_ERR_OPEN1;
    FILE* file2 = std::fopen(second, "rb");
    if (!file2) {
        std::fclose(file1);
        return SCAN_ERR_OPEN2;
    }
    int16_t result = ReadSide(ctx, &ctx->side[0], file1, first);
    if (result == SCAN_OK)
        result = ReadSide(ctx, &ctx->side[1], file2, second);
    std::fclose(file1);
    std::fclose(file2);
    if (result == SCAN_OK && ctx->side[0].lineCount + ctx->side[1].lineCount > SCAN_MAXLINES)
        result = SCAN_ERR_SIZE;
    return result;
}
