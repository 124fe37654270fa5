// Reading: each file comes into one block, a piece at a time, and each piece is split into lines
// as soon as it is in, while its bytes are still in the processor's cache.
//
// A line ends at LF, at CR LF or at a lone CR; the end is overwritten by a NUL, so every line is a
// zero-terminated string inside the file's own block and no line is copied. A last line without an
// end counts (the block has a spare byte for its NUL); a Ctrl+Z at the end is an ordinary
// character of the last line. The limits of the program that shows the rows are checked while
// splitting: a NUL byte or a line longer than SCAN_MAXLINE characters means the file is no text
// (1007), more than SCAN_MAXLINES lines in both files together is too much (1008), and either is
// told as soon as the piece that shows it is in: two files over the line limit are refused after
// reading at most SCAN_MAXLINES + 1 lines, not read whole. A file larger than the largest file
// that could pass both limits is not read beyond that size, so a device or pipe that never ends
// cannot stall the compare. The same pass notes where the first byte above 127 is, so that the
// encoding check (encoding.cpp) has nothing to do on an ASCII file.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/scan/scanint.h"

namespace {

// The largest file that can hold SCAN_MAXLINES lines of SCAN_MAXLINE characters with CR LF ends.
constexpr int32_t MaxFileBytes = SCAN_MAXLINES * (SCAN_MAXLINE + 2);

// The first block of a file whose size cannot be told in advance (a pipe); doubled as it fills.
constexpr size_t UnknownSizeChunk = 64 * 1024;

// Bytes read at once: small enough that a piece is still in the processor's second-level cache
// when it is split, large enough that the calls cost nothing beside the copying.
constexpr size_t ReadPiece = 256 * 1024;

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

// What one 64-byte block holds: bit k of ends set where byte k ends a line (LF or CR); whether
// it has a NUL or a byte above 127 anywhere (rare, or once per file that matters: the bytes are
// then looked at one by one).
struct BlockMasks {
    uint64_t ends;
    bool nul;
    bool high;
};

inline uint64_t EndsOf(ScanBytes16 v)
{
    return ScanMask16((ScanBytes16)((v == '\n') | (v == '\r')));
}

// The smaller of each two bytes, as unsigned values (one instruction with SSE2).
inline ScanBytes16 SmallestBytes(ScanBytes16 a, ScanBytes16 b)
{
    typedef unsigned char Unsigned16 __attribute__((vector_size(16)));
    return (ScanBytes16)((Unsigned16)a < (Unsigned16)b ? (Unsigned16)a : (Unsigned16)b);
}

// The masks of the 64 bytes from data (fewer at the end of the file: count). The bytes are looked
// at 16 at a time: one pass finds both kinds of end, the NULs and the bytes above 127.
BlockMasks MasksOf(const char* data, int32_t count)
{
    BlockMasks masks = {0, false, false};
    if (count == 64) {
        ScanBytes16 v0, v1, v2, v3;
        std::memcpy(&v0, data, 16);
        std::memcpy(&v1, data + 16, 16);
        std::memcpy(&v2, data + 32, 16);
        std::memcpy(&v3, data + 48, 16);
        masks.high = ScanMask16((v0 | v1) | (v2 | v3)) != 0;
        // A block with no byte below 14 (CR) has no end and no NUL: within a long line, most.
        ScanBytes16 least = SmallestBytes(SmallestBytes(v0, v1), SmallestBytes(v2, v3));
        if (ScanMask16((ScanBytes16)(SmallestBytes(least, (ScanBytes16){} + '\r') == least)) == 0)
            return masks;
        masks.ends = EndsOf(v0) | EndsOf(v1) << 16 | EndsOf(v2) << 32 | EndsOf(v3) << 48;
        masks.nul = ScanMask16((ScanBytes16)(least == 0)) != 0;
        return masks;
    }
    for (int32_t k = 0; k < count; k++) {
        unsigned char c = (unsigned char)data[k];
        masks.ends |= (uint64_t)(c == '\n' || c == '\r') << k;
        masks.nul |= c == 0;
        masks.high |= c >= 0x80;
    }
    return masks;
}

// The first byte of data[0, count) that is in [low, high], or count.
int32_t FirstByteIn(const char* data, int32_t count, unsigned low, unsigned high)
{
    int32_t k = 0;
    while (k < count && ((unsigned char)data[k] < low || (unsigned char)data[k] > high))
        k++;
    return k;
}

// The split so far: the tables are held apart from the side record, so that writing the NULs into
// the text does not make the compiler read them anew for every line.
struct Splitter {
    char* data;
    uint32_t* start;
    uint16_t* length;
    int32_t count;
    int32_t allowance;      // the most lines this file may have
    int32_t pos;            // where the next line starts
    int32_t scanned;        // bytes whose masks are taken: a multiple of 64, or the whole file
    int32_t firstHigh;      // the first byte above 127, -1 while there is none
};

// Adds the line [pos, end) and overwrites its end by a NUL; the next line starts past the end, a
// CR LF being one end (the byte after a CR is in the block whenever the CR is not the file's last).
inline int16_t AddLine(Splitter* split, int32_t end, int32_t size)
{
    char* data = split->data;
    int32_t pos = split->pos;
    if (end - pos > SCAN_MAXLINE)
        return SCAN_ERR_LINE;
    if (split->count == split->allowance)
        return SCAN_ERR_SIZE;
    split->start[split->count] = (uint32_t)pos;
    split->length[split->count++] = (uint16_t)(end - pos);
    int32_t next = end + 1;
    if (next < size && data[end] == '\r' && data[next] == '\n')
        next++;
    data[end] = 0;      // the spare byte when the last line has no end
    split->pos = next;
    return SCAN_OK;
}

// Splits the bytes read so far, [scanned, used): whole blocks of 64 bytes with at least one byte
// read after them (so that a CR at a block's end can see whether an LF follows), or everything
// when the file has ended (used is then its size).
int16_t SplitRead(Splitter* split, int32_t used, bool ended)
{
    int16_t result = SCAN_OK;
    for (int32_t block = split->scanned; ended ? block < used : block + 64 < used; block += 64) {
        int32_t count = used - block < 64 ? used - block : 64;
        // The masks of a block are taken before its ends are overwritten; an end before pos is
        // the LF of a CR LF already taken with its CR.
        BlockMasks masks = MasksOf(split->data + block, count);
        if (masks.high && split->firstHigh < 0)
            split->firstHigh = block + FirstByteIn(split->data + block, count, 0x80, 0xFF);
        if (masks.nul) {
            // The lines before the NUL count first: the first fault in the file's order is told.
            uint64_t before = (1ull << FirstByteIn(split->data + block, count, 0, 0)) - 1;
            for (uint64_t ends = masks.ends & before; ends; ends &= ends - 1) {
                int32_t end = block + __builtin_ctzll(ends);
                if (end >= split->pos && (result = AddLine(split, end, used)) != SCAN_OK)
                    return result;
            }
            return SCAN_ERR_LINE;
        }
        for (uint64_t ends = masks.ends; ends; ends &= ends - 1) {
            int32_t end = block + __builtin_ctzll(ends);
            if (end >= split->pos && (result = AddLine(split, end, used)) != SCAN_OK)
                return result;
        }
        if (block + count - split->pos > SCAN_MAXLINE)
            return SCAN_ERR_LINE;       // the line so far is too long already: read no further
        split->scanned = block + count;
    }
    if (ended && split->pos < used)
        result = AddLine(split, used, used);
    return result;
}

// The size to read the open file into: its own plus one when it can be told (at most
// MaxFileBytes + 1, so that a larger file shows as such), else UnknownSizeChunk.
size_t InitialCapacity(FILE* file)
{
    size_t capacity = UnknownSizeChunk;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0)
            capacity = (size_t)size < (size_t)MaxFileBytes ? (size_t)size + 1 : (size_t)MaxFileBytes + 1;
        std::rewind(file);
    }
    return capacity;
}

// Reads the open file into side->data a piece at a time and splits each piece; stops at the first
// limit the file breaks. The block has room for one spare byte and ScanSlackBytes after the data.
int16_t ReadAndSplit(ScanContext* ctx, ScanSide* side, FILE* file, int32_t allowance)
{
    // Unbuffered: each read goes straight into the block, with no copy through stdio's buffer and
    // no read ahead for the size query.
    std::setvbuf(file, nullptr, _IONBF, 0);
    size_t capacity = InitialCapacity(file);
    char* data = (char*)ScanAllocate(ctx, capacity + 1 + ScanSlackBytes, 1);
    side->start = (uint32_t*)ScanAllocate(ctx, (size_t)allowance + 1, sizeof(uint32_t));
    side->length = (uint16_t*)ScanAllocate(ctx, (size_t)allowance + 1, sizeof(uint16_t));
    if (!data || !side->start || !side->length)
        return SCAN_ERR_MEMORY;
    Splitter split = {data, side->start, side->length, 0, allowance, 0, 0, -1};
    size_t used = 0;
    int16_t result = SCAN_OK;
    for (;;) {
        size_t want = capacity - used < ReadPiece ? capacity - used : ReadPiece;
        size_t got = std::fread(split.data + used, 1, want, file);
        used += got;
        if (std::ferror(file))
            return SCAN_ERR_READ;
        bool ended = got < want || (used == capacity && capacity > (size_t)MaxFileBytes);
        if (!ended && used == capacity) {
            // Full: the file is longer than its size said (or had none). Read on into a larger
            // block; the lines are kept as offsets, so they stay valid in it.
            size_t larger = capacity * 2 < (size_t)MaxFileBytes ? capacity * 2 : (size_t)MaxFileBytes + 1;
            char* grown = (char*)ScanAllocate(ctx, larger + 1 + ScanSlackBytes, 1);
            if (!grown)
                return SCAN_ERR_MEMORY;
            std::memcpy(grown, split.data, used);
            split.data = grown;
            capacity = larger;
        }
        if ((result = SplitRead(&split, (int32_t)used, ended)) != SCAN_OK)
            return result;
        if (ended)
            break;
    }
    if (used > (size_t)MaxFileBytes)
        return SCAN_ERR_SIZE;
    std::memset(split.data + used, 0, 1 + ScanSlackBytes);
    side->data = split.data;
    side->size = (int32_t)used;
    side->lineCount = split.count;
    side->firstHigh = split.firstHigh;
    return SCAN_OK;
}

int16_t ReadSide(ScanContext* ctx, ScanSide* side, FILE* file, const char* name, int32_t allowance)
{
    int16_t result = CheckKind(name);
    return result == SCAN_OK ? ReadAndSplit(ctx, side, file, allowance) : result;
}

}  // namespace

// Opens both files (1001, 1002), then reads and splits the first and the second, the second with
// the lines the first leaves of the limit. One name given twice is a file compared with itself (a
// file shown alone): it is read once, both sides share its lines, and it is held to the limit once.
int16_t ScanReadFiles(ScanContext* ctx, const char* first, const char* second)
{
    FILE* file1 = std::fopen(first, "rb");
    if (!file1)
        return SCAN_ERR_OPEN1;
    if (std::strcmp(first, second) == 0) {
        int16_t result = ReadSide(ctx, &ctx->side[0], file1, first, SCAN_MAXLINES);
        std::fclose(file1);
        const ScanSide& read = ctx->side[0];
        ScanSide& twin = ctx->side[1];
        twin.data = read.data, twin.size = read.size, twin.lineCount = read.lineCount;
        twin.firstHigh = read.firstHigh, twin.start = read.start, twin.length = read.length;
        return result;
    }
    FILE* file2 = std::fopen(second, "rb");
    if (!file2) {
        std::fclose(file1);
        return SCAN_ERR_OPEN2;
    }
    int16_t result = ReadSide(ctx, &ctx->side[0], file1, first, SCAN_MAXLINES);
    if (result == SCAN_OK)
        result = ReadSide(ctx, &ctx->side[1], file2, second, SCAN_MAXLINES - ctx->side[0].lineCount);
    std::fclose(file1);
    std::fclose(file2);
    return result;
}
