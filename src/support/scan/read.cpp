// Reading: both files come into one block, a piece at a time, and each piece is split into lines
// as soon as it is in, while its bytes are still in the processor's cache.
//
// A line ends at LF, at CR LF or at a lone CR; the end is overwritten by a NUL, so every line is a
// zero-terminated string inside the block and no line of the first file is copied. A last line
// without an end counts (the block has a spare byte for its NUL); a Ctrl+Z at the end is an
// ordinary character of the last line. The limits of the program that shows the rows are checked
// while splitting: a NUL byte or a line longer than SCAN_MAXLINE characters means the file is no
// text (1007), more than SCAN_MAXLINES lines in both files together is too much (1008), and either
// is told as soon as the piece that shows it is in: two files over the line limit are refused
// after reading at most SCAN_MAXLINES + 1 lines, not read whole. A file larger than the largest
// file that could pass both limits is not read beyond that size, so a device or pipe that never
// ends cannot stall the compare.
//
// Each line of the second file is handed to the numbering as it comes (number.cpp) and kept only
// when no line of the first holds the same bytes: a line that does is given that line's text, and
// the next piece is read over its bytes. Two files that differ
// in a few lines thus take little more memory than one, and fresh memory is what reading costs
// most. The same pass notes the bytes above 127, so that the encoding check (encoding.cpp) has
// nothing to do on an ASCII file.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/scan/scanint.h"

namespace {

// The largest file that can hold SCAN_MAXLINES lines of SCAN_MAXLINE characters with CR LF ends.
constexpr int32_t MaxFileBytes = SCAN_MAXLINES * (SCAN_MAXLINE + 2);

// The first room for a file whose size cannot be told in advance (a pipe); doubled as it fills.
constexpr int32_t UnknownSizeChunk = 64 * 1024;

// Bytes read at once: small enough that a piece is still in the processor's second-level cache
// when it is split, large enough that the calls cost nothing beside the copying. The second file's
// pieces are smaller, because each is read over the lines of the last that were not kept: the
// memory it touches is what it keeps and one piece.
constexpr int32_t FirstFilePiece = 256 * 1024;
constexpr int32_t SecondFilePiece = 64 * 1024;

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

// One file's split so far. Offsets are into the block both files share. The tables are held
// apart from the side record, so that writing the NULs into the text does not make the compiler
// read them anew for every line.
struct Splitter {
    ScanContext* ctx;
    ScanSide* side;
    char* data;             // the block
    uint32_t* start;
    uint16_t* length;
    int32_t count;
    int32_t allowance;      // the most lines this file may have
    int32_t room;           // lines the tables hold: no more than the file has bytes, and one
    int32_t pos;            // where the next line starts
    int32_t scanned;        // where the masks are not taken yet
    int32_t kept;           // the second file: where the next line kept goes
    bool second;            // lines are numbered as they come and kept only when new
    bool high;              // a byte above 127 seen
    bool valid;             // every line with a byte above 127 so far is valid UTF-8
    int32_t firstHigh;      // the first byte above 127, -1 while there is none
    int32_t capacity;       // the room the file was expected to need
};

// Adds the line [pos, end) and overwrites its end by a NUL; the next line starts past the end, a
// CR LF being one end (the byte after a CR is in the block whenever the CR is not the file's last).
inline int16_t AddLine(Splitter* split, int32_t end, int32_t size)
{
    char* data = split->data;
    int32_t pos = split->pos;
    int32_t length = end - pos;
    if (length > SCAN_MAXLINE)
        return SCAN_ERR_LINE;
    if (split->count == split->allowance)
        return SCAN_ERR_SIZE;
    int32_t next = end + 1;
    if (next < size && data[end] == '\r' && data[next] == '\n')
        next++;
    split->pos = next;
    split->start[split->count] = (uint32_t)pos;
    split->length[split->count++] = (uint16_t)length;
    data[end] = 0;      // the spare byte when the last line has no end
    return SCAN_OK;
}

// Makes the line tables of the side (its starts, lengths and classes) hold as many lines as
// capacity bytes can, at most the allowance, keeping the lines split so far; false when out of
// memory. A table sized by the file, not by the limit, touches little memory for a small file.
bool MakeLineRoom(Splitter* split, int32_t capacity)
{
    int32_t room = (capacity < split->allowance ? capacity : split->allowance) + 1;
    if (room <= split->room)
        return true;
    ScanContext* ctx = split->ctx;
    uint32_t* start = (uint32_t*)ScanAllocate(ctx, (size_t)room, sizeof(uint32_t));
    uint16_t* length = (uint16_t*)ScanAllocate(ctx, (size_t)room, sizeof(uint16_t));
    ScanIndex* cls = (ScanIndex*)ScanAllocate(ctx, (size_t)room, sizeof(ScanIndex));
    if (!start || !length || !cls)
        return false;
    if (split->count > 0) {
        std::memcpy(start, split->start, (size_t)split->count * sizeof *start);
        std::memcpy(length, split->length, (size_t)split->count * sizeof *length);
        std::memcpy(cls, split->side->cls, (size_t)split->count * sizeof *cls);
    }
    split->start = split->side->start = start;
    split->length = split->side->length = length;
    split->side->cls = cls;
    split->room = room;
    return true;
}

// Hands the second file's lines [from, count) just split to the numbering, which gives those that a
// line of the first holds the first one's text, and moves the others down to where the kept lines
// end. Notes whether every line with a byte above 127 is valid UTF-8.
int16_t SettleSecondLines(Splitter* split, int32_t from)
{
    char* data = split->data;
    if (from == split->count)
        return SCAN_OK;
    for (int32_t line = from; line < split->count && split->high && split->valid; line++) {
        const char* text = data + split->start[line];
        if (ScanHasHighBytes(text, split->length[line]) && !ScanIsUtf8Text(text, split->length[line]))
            split->valid = false;
    }
    // The numbering starts when the second file proves to have a line within the limit: two files
    // over it are refused without that work.
    int16_t result = split->ctx->numbering ? (int16_t)SCAN_OK : ScanNumberStart(split->ctx, split->capacity);
    if (result == SCAN_OK)
        result = ScanNumberSecondLines(split->ctx, from, split->count, (uint32_t)split->kept);
    if (result != SCAN_OK)
        return result;
    for (int32_t line = from; line < split->count; line++) {
        if (split->start[line] & ScanSharesLine) {     // that line has moved by now
            split->start[line] = split->start[split->start[line] & ~ScanSharesLine];
            continue;
        }
        int32_t pos = (int32_t)split->start[line], length = split->length[line];
        if (pos < split->kept)
            continue;       // given the text of a line before it
        if (pos != split->kept) {
            std::memmove(data + split->kept, data + pos, (size_t)length);
            data[split->kept + length] = 0;
            split->start[line] = (uint32_t)split->kept;
        }
        split->kept += length + 1;
    }
    return SCAN_OK;
}

// Takes the ends of the block of count bytes at block (masks before its ends are overwritten;
// an end before pos is the LF of a CR LF already taken with its CR).
inline int16_t SplitBlock(Splitter* split, int32_t block, int32_t count, const BlockMasks& masks, int32_t used)
{
    int16_t result = SCAN_OK;
    if (masks.high && !split->high) {
        split->high = true;
        split->firstHigh = block + FirstByteIn(split->data + block, count, 0x80, 0xFF);
    }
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
    return SCAN_OK;
}

// Splits the bytes read so far, [scanned, used): whole blocks of 64 bytes with at least one byte
// read after them (so that a CR at a block's end can see whether an LF follows), or everything
// when the file has ended.
int16_t SplitRead(Splitter* split, int32_t used, bool ended)
{
    int16_t result = SCAN_OK;
    int32_t block = split->scanned;
    const int32_t lastFull = ended ? used - 64 : used - 65;
    for (; block <= lastFull; block += 64) {
        if ((result = SplitBlock(split, block, 64, MasksOf(split->data + block, 64), used)) != SCAN_OK)
            return result;
    }
    if (ended && block < used) {
        if ((result = SplitBlock(split, block, used - block, MasksOf(split->data + block, used - block), used)) != SCAN_OK)
            return result;
        block = used;
    }
    split->scanned = block;
    if (ended && split->pos < used)
        result = AddLine(split, used, used);
    return result;
}

// The room to read the open file into: its size plus one when it can be told (at most
// MaxFileBytes + 1, so that a larger file shows as such), else UnknownSizeChunk.
int32_t CapacityOf(FILE* file)
{
    int32_t capacity = UnknownSizeChunk;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0)
            capacity = size < MaxFileBytes ? (int32_t)size + 1 : MaxFileBytes + 1;
        std::rewind(file);
    }
    return capacity;
}

// The block both files are read into: the first file's bytes from 0, the second's from its own
// offset, each followed by a spare byte and ScanSlackBytes of zeros.
struct Block {
    char* data;
    int32_t size;           // bytes allocated
};

// Makes the block at least size bytes, keeping its first used bytes; false when out of memory.
bool Reserve(ScanContext* ctx, Block* block, int32_t size, int32_t used)
{
    if (size <= block->size)
        return true;
    char* grown = (char*)ScanAllocate(ctx, (size_t)size, 1);
    if (!grown)
        return false;
    if (used > 0)
        std::memcpy(grown, block->data, (size_t)used);
    block->data = grown;
    block->size = size;
    return true;
}

// Reads the open file into the block from offset base, a piece at a time, and splits each piece;
// stops at the first limit the file breaks. capacity is the room the file is expected to need;
// *total is set to the bytes read.
int16_t ReadAndSplit(ScanContext* ctx, Block* block, Splitter* split, FILE* file, int32_t base, int32_t capacity,
                     int32_t* total)
{
    // Unbuffered: each read goes straight into the block, with no copy through stdio's buffer and
    // no read ahead for the size query.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const int32_t piece = split->second ? SecondFilePiece : FirstFilePiece;
    int32_t used = base;        // where the next piece goes
    *total = 0;
    split->pos = split->scanned = split->kept = base;
    for (;;) {
        if (!Reserve(ctx, block, base + capacity + 1 + ScanSlackBytes, used) || !MakeLineRoom(split, capacity))
            return SCAN_ERR_MEMORY;
        split->data = ctx->side[0].data = ctx->side[1].data = block->data;
        int32_t want = capacity - *total < piece ? capacity - *total : piece;
        int32_t got = (int32_t)std::fread(block->data + used, 1, (size_t)want, file);
        if (std::ferror(file))
            return SCAN_ERR_READ;
        *total += got;
        used += got;
        bool ended = got < want || (*total == capacity && capacity > MaxFileBytes);
        int32_t from = split->count;
        int16_t result = SplitRead(split, used, ended);
        if (result == SCAN_OK && split->second)
            result = SettleSecondLines(split, from);
        if (result != SCAN_OK)
            return result;
        if (ended)
            break;
        if (split->second && split->kept < split->pos) {
            // The lines just split that were not kept leave room: the unfinished line moves down
            // to the kept ones, and the next piece is read after it.
            std::memmove(block->data + split->kept, block->data + split->pos, (size_t)(used - split->pos));
            used = split->kept + (used - split->pos);
            split->pos = split->scanned = split->kept;
        }
        if (*total == capacity)     // the file is longer than its size said (or had none)
            capacity = capacity * 2 < MaxFileBytes ? capacity * 2 : MaxFileBytes + 1;
    }
    if (*total > MaxFileBytes)
        return SCAN_ERR_SIZE;
    int32_t end = split->second ? split->kept : used;
    std::memset(block->data + end, 0, (size_t)(1 + ScanSlackBytes));
    return SCAN_OK;
}

// Reads file s into its side, its bytes from offset base of the block.
int16_t ReadSide(ScanContext* ctx, Block* block, int s, FILE* file, const char* name, int32_t base, int32_t capacity)
{
    int16_t result = CheckKind(name);
    if (result != SCAN_OK)
        return result;
    ScanSide* side = &ctx->side[s];
    int32_t allowance = s == 0 ? SCAN_MAXLINES : SCAN_MAXLINES - ctx->side[0].lineCount;
    Splitter split = {ctx, side, block->data, nullptr, nullptr, 0, allowance, 0, 0, 0, 0, s == 1, false, true, -1,
                      capacity};
    result = ReadAndSplit(ctx, block, &split, file, base, capacity, &side->size);
    side->lineCount = split.count;
    side->high = split.high;
    // Decided once for the whole file (encoding.cpp): the first file's bytes are checked from its
    // first byte above 127 on, the second's line by line as they came.
    if (s == 0)
        side->utf8 = split.high && ScanIsUtf8Text(block->data + split.firstHigh, side->size - split.firstHigh);
    else
        side->utf8 = split.high && split.valid;
    return result;
}

}  // namespace

// Opens both files (1001, 1002), then reads and splits the first, and reads, splits and numbers
// the second, which may have the lines the first leaves of the limit; the first is numbered on
// the way (number.cpp). One name given twice is a file compared with itself (a file shown alone):
// it is read once, both sides share its lines, and it is held to the limit once.
int16_t ScanReadFiles(ScanContext* ctx, const char* first, const char* second)
{
    FILE* file1 = std::fopen(first, "rb");
    if (!file1)
        return SCAN_ERR_OPEN1;
    Block block = {nullptr, 0};
    if (std::strcmp(first, second) == 0) {
        int32_t capacity = CapacityOf(file1);
        int16_t result = ReadSide(ctx, &block, 0, file1, first, 0, capacity);
        std::fclose(file1);
        if (result != SCAN_OK)
            return result;
        const ScanSide& read = ctx->side[0];
        ScanSide& twin = ctx->side[1];
        twin.data = read.data, twin.size = read.size, twin.lineCount = read.lineCount;
        twin.high = read.high, twin.utf8 = read.utf8, twin.start = read.start, twin.length = read.length;
        twin.cls = (ScanIndex*)ScanAllocate(ctx, (size_t)read.lineCount + 1, sizeof(ScanIndex));
        if (!twin.cls)
            return SCAN_ERR_MEMORY;
        result = ScanNumberStart(ctx, read.size);
        return result == SCAN_OK ? ScanNumberSecond(ctx) : result;
    }
    FILE* file2 = std::fopen(second, "rb");
    if (!file2) {
        std::fclose(file1);
        return SCAN_ERR_OPEN2;
    }
    int32_t capacity1 = CapacityOf(file1), capacity2 = CapacityOf(file2);
    // Room for both at once when their sizes are known, so that neither is copied.
    int16_t result = Reserve(ctx, &block, capacity1 + capacity2 + 2 * (1 + ScanSlackBytes), 0) ? SCAN_OK : SCAN_ERR_MEMORY;
    if (result == SCAN_OK)
        result = ReadSide(ctx, &block, 0, file1, first, 0, capacity1);
    if (result == SCAN_OK)
        result = ReadSide(ctx, &block, 1, file2, second, ctx->side[0].size + 1 + ScanSlackBytes, capacity2);
    if (result == SCAN_OK && !ctx->numbering)     // the second file has no line
        result = ScanNumberStart(ctx, 0);
    std::fclose(file1);
    std::fclose(file2);
    return result == SCAN_OK ? ScanNumberSecond(ctx) : result;
}
