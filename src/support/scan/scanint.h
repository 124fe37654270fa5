// The engine's context record and the steps of a compare, shared by the files of this folder.
//
// One ScanContext holds everything a compare needs; it lives on ScanCompareFiles' stack and every
// step takes it as its first argument. All arrays are allocated through ScanAllocate, which keeps
// them in the context so that one call frees them all. Lines are numbered from 0 in each file;
// side 0 is the first file, side 1 the second. Every step returns SCAN_OK or an error number.
#ifndef TWINLOOK_SUPPORT_SCAN_SCANINT_H
#define TWINLOOK_SUPPORT_SCAN_SCANINT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "support/scan/scan.h"

// What the alignment decided about one line.
enum : uint8_t {
    LineFree = 0,   // matches nothing (deleted, inserted or changed)
    LineSame = 1,   // matched in place: partner is its match
    LineMoved = 2,  // part of a moved block: partner is its match
};

// A block of consecutive equal lines: positions u in the first list, v in the second, len lines.
// weight, best, prev and kept are the weighted-chain bookkeeping of anchor.cpp.
struct ScanBlock {
    int32_t u;
    int32_t v;
    int32_t len;
    int32_t prev;
    int32_t kept;
    int64_t weight;
    int64_t best;
};

// A moved block must carry at least this many letters and digits in all: enough for a short
// statement or an INI key with its value, while blank lines, lone braces and short keywords
// never count as moved on their own.
constexpr int32_t ScanMovedContentMinimum = 20;

// The most bytes a line's key takes: a Windows-1251 character written in UTF-8 takes up to three.
constexpr int32_t ScanMaxKeyBytes = 3 * SCAN_MAXLINE;

// A line number or a class: both stay below SCAN_MAXLINES, so the per-line arrays take 16 bits a
// line, which halves the memory a compare touches.
typedef int16_t ScanIndex;

// Sixteen bytes as one value, for the steps that look at many bytes at once (the compiler's
// vector type; on processors with SSE2 the byte mask of a comparison is one instruction).
typedef char ScanBytes16 __attribute__((vector_size(16)));

// Bit k set where byte k of v has its top bit set: where a comparison held, or a byte is above 127.
inline uint32_t ScanMask16(ScanBytes16 v)
{
#if defined(__SSE2__)
    return (uint32_t)__builtin_ia32_pmovmskb128(v);
#else
    uint32_t mask = 0;
    for (int k = 0; k < 16; k++)
        mask |= (uint32_t)((unsigned char)v[k] >> 7) << k;
    return mask;
#endif
}

// Zero bytes after the last byte of a file's block (and of every key buffer), so that a step may
// load a few bytes past a line's end as one word and mask them off, or store a few past a key's.
constexpr int32_t ScanSlackBytes = 64;

// Room for one key made on the stack.
constexpr int32_t ScanKeyBufferBytes = ScanMaxKeyBytes + 1 + ScanSlackBytes;

// One file and what each step learned about its lines.
struct ScanSide {
    char* data;             // the block of both files' bytes, each line end replaced by a NUL
    int32_t size;           // bytes read from the file
    int32_t lineCount;
    bool high;              // some byte is above 127 (else the file is ASCII)
    bool utf8;              // the file is UTF-8 (else Windows-1251), decided once for the whole file
    bool utf8Keys;          // its keys are written in UTF-8: it is UTF-8 or the other file is
    uint32_t* start;        // each line's first byte in data (the line is zero-terminated there); a
                            // line of the second file may have the text of a line of the first
    uint16_t* length;       // and its length
    ScanIndex* cls;         // equivalence class: equal under the options <=> equal class; -1 for
                            // the common head and tail, which need none
    ScanIndex* partner;     // the matching line of the other file, -1 for none
    uint8_t* state;         // LineFree, LineSame or LineMoved
    uint8_t* mark;          // scratch flags of one step, all 0 between steps
    ScanIndex* list;        // scratch list of line numbers for the alignment and the moved step
    ScanIndex* compact;     // the Myers step's class sequence
    ScanIndex* compactLine; // and the line each of its entries stands for
};

// Per class: how often it occurs in each side's current list, as none, once or more (every step
// asks only that), and its last position in the second side's list, so that the records of 32,767
// classes take 128 KB.
struct ScanClassCount {
    uint8_t count[2];
    int16_t pos;
};

// Counts one more occurrence of the class on side s; a count stops at 2 ("more than once").
inline void ScanCountOne(ScanClassCount* count, int s)
{
    count->count[s] += count->count[s] < 2;
}

// The most blocks ScanAllocate keeps track of: a compare of two INI files with options allocates
// 47; reading pipes adds one each time the block of both files doubles (at most nine a file up to
// the largest file), and each new table of the numbering (number.cpp) one more: under 80 in all.
constexpr int32_t ScanMaxAllocations = 96;

struct ScanContext {
    uint16_t options;
    SCANROWPROC rowProc;
    uint32_t value[2];
    ScanSide side[2];

    int32_t head;                  // lines of the common head, matched before the alignment
    int32_t tail;                  // lines of the common tail
    int32_t classCount;            // classes numbered so far
    ScanClassCount* classes;       // one per class, all counts 0 between steps
    ScanBlock* blocks;             // stack of the anchor step's blocks, blockTop in use
    int32_t blockTop;
    int32_t* chainTree;            // the anchor step's prefix-maximum tree, 0 when empty
    int32_t* forward;              // the Myers step's furthest points, one per diagonal
    int32_t* backward;
    void* numbering;               // the class table while the files are read (number.cpp)
    void* pairWork;                // the pairing step's line masks and grid (pair.cpp)
    int64_t pairBudget;            // similarity work the pairing step may still spend
    uint8_t iniKeys;               // ScanIniKeys...: whether key lines pair by their keys

    void* allocations[ScanMaxAllocations];
    int32_t allocationCount;
};

// The text of a line as read, zero-terminated.
inline const char* ScanLineText(const ScanSide* side, int32_t line)
{
    return side->data + side->start[line];
}

// Return room for count elements of size bytes, owned by the context, or null when out of memory.
// ScanAllocate leaves the room as it is (every user writes before it reads, and untouched pages of
// a large block then cost nothing); ScanAllocateZero gives zeros, the system's own where the
// block is fresh, so that pages never touched cost nothing. A fresh page costs a fault on its
// first touch, and two when that touch reads (the system maps a page of zeros, then copies it on
// the first write): a table read before it is written and touched all over is cheaper cleared at
// once.
void* ScanAllocate(ScanContext* ctx, size_t count, size_t size);
void* ScanAllocateZero(ScanContext* ctx, size_t count, size_t size);

// read.cpp: reads both files, splits them into lines and has them numbered (number.cpp).
int16_t ScanReadFiles(ScanContext* ctx, const char* first, const char* second);

// encoding.cpp: each file's encoding and the characters of its lines. ScanDecideEncodings decides
// from the two files' encodings (read.cpp tells each) the encoding of their keys.
void ScanDecideEncodings(ScanContext* ctx);
bool ScanIsUtf8Text(const char* text, int32_t size);     // valid UTF-8 with a multi-byte character
// Decodes the character at text (length bytes left, at least 1) in the file's encoding into ch;
// returns the bytes it takes.
int32_t ScanDecodeChar(const char* text, int32_t length, bool utf8, uint32_t* ch);
uint32_t ScanFoldChar(uint32_t ch);                       // the small letter of a capital
int32_t ScanPutUtf8(uint32_t ch, char* out);              // writes ch in UTF-8; returns its bytes

// number.cpp: gives every line its class. ScanNumberStart begins once the first file is read (the
// second to come takes secondCapacity bytes or so); ScanNumberSecondLines takes the second file's
// lines [from, to) as they are read, and gives a line that holds the bytes of a line before it
// that line's text: its start where it lies below keptEnd, else ScanSharesLine with the number of
// that line of the same piece, which the reader still moves; once the second file is read,
// ScanNumberSecond decides the encodings and numbers all again if need be; ScanNumberLines matches
// the common head and tail, numbers what lies between where that is still to do, and prepares the
// later steps.
int16_t ScanNumberStart(ScanContext* ctx, int32_t secondCapacity);
constexpr uint32_t ScanSharesLine = 0x80000000u;   // with a line number: the start of that line
int16_t ScanNumberSecondLines(ScanContext* ctx, int32_t from, int32_t to, uint32_t keptEnd);
int16_t ScanNumberSecond(ScanContext* ctx);
int16_t ScanNumberLines(ScanContext* ctx);
// True when two lines of side s are equal under the options (also those of the common head and
// tail, which have no class).
bool ScanSameLines(const ScanContext* ctx, int s, int32_t line1, int32_t line2);

// key.cpp: a line's key under the options; a line's letters and digits.
// Letters and digits of the line (a multi-byte UTF-8 character counts as one letter), counted up
// to ScanMovedContentMinimum: all that any step asks is whether a line or a block reaches it.
int32_t ScanContentOf(const ScanSide* side, int32_t line);
bool ScanIsSubstantial(const ScanSide* side, int32_t line);  // at least ScanMovedContentMinimum
// Writes the key of line under the given options (the compare's or fewer) to out, which has room
// for ScanKeyBufferBytes; returns its length. Up to 16 bytes past the key's end are overwritten.
int32_t ScanMakeKey(const ScanSide* side, int32_t line, uint16_t options, char* out);
// Sets key to the line's key under the compare's options, made in buffer (ScanKeyBufferBytes) or
// the line's text itself where that is its key; returns its length. ScanKeyOf takes the usual
// case, a line that is its own key, without a call.
// ScanKeyOfText does the same for a line of side given by its text.
int32_t ScanMakeKeyOf(const ScanContext* ctx, const ScanSide* side, const char* text, int32_t length, char* buffer,
                      const char** key);
inline int32_t ScanKeyOfText(const ScanContext* ctx, const ScanSide* side, const char* text, int32_t length,
                             char* buffer, const char** key)
{
    if (ctx->options == 0 && !(side->utf8Keys && !side->utf8)) {
        *key = text;
        return length;
    }
    return ScanMakeKeyOf(ctx, side, text, length, buffer, key);
}
inline int32_t ScanKeyOf(const ScanContext* ctx, const ScanSide* side, int32_t line, char* buffer, const char** key)
{
    return ScanKeyOfText(ctx, side, ScanLineText(side, line), side->length[line], buffer, key);
}
// True when the text has no capital A to Z and no byte above 127, so that folding its case and
// writing it in the keys' encoding leave it as it is; reads up to 15 bytes past its end.
bool ScanFoldsToItself(const char* text, int32_t length);
// True when the line has a byte above 127; reads up to 15 bytes past its end.
bool ScanHasHighBytes(const char* text, int32_t length);
// True when text1 and text2 hold the same length bytes; compares sixteen at a time, reading up to
// 15 bytes past the ends of both.
inline bool ScanSameBytes(const char* text1, const char* text2, int32_t length)
{
    int32_t k = 0;
    for (; k + 16 <= length; k += 16) {
        ScanBytes16 x, y;
        std::memcpy(&x, text1 + k, 16);
        std::memcpy(&y, text2 + k, 16);
        if (ScanMask16((ScanBytes16)(x == y)) != 0xFFFF)
            return false;
    }
    if (k == length)
        return true;
    ScanBytes16 x, y;
    std::memcpy(&x, text1 + k, 16);
    std::memcpy(&y, text2 + k, 16);
    uint32_t valid = (1u << (length - k)) - 1;
    return (ScanMask16((ScanBytes16)(x == y)) & valid) == valid;
}
// True when line1 of side a and line2 of side b hold the same bytes, which makes them equal under
// any options unless they are read in different encodings and have bytes above 127.
inline bool ScanSameText(const ScanSide* a, int32_t line1, const ScanSide* b, int32_t line2)
{
    int32_t length = a->length[line1];
    const char* text = ScanLineText(a, line1);
    const char* other = ScanLineText(b, line2);
    return length == b->length[line2] && (text == other || ScanSameBytes(text, other, length)) &&
           (a->utf8 == b->utf8 || !a->high || !ScanHasHighBytes(text, length));
}
// True when every line of side is its own key under the compare's options.
inline bool ScanKeysAreTexts(const ScanContext* ctx, const ScanSide* side)
{
    return ctx->options == 0 && !(side->utf8Keys && !side->utf8);
}
// True when line1 of side a and line2 of side b are equal under the compare's options.
bool ScanSameKeys(const ScanContext* ctx, const ScanSide* a, int32_t line1, const ScanSide* b, int32_t line2);
// True when byte c of one of side's keys belongs to a word: a letter, a digit or an underscore.
bool ScanIsWordByte(const ScanSide* side, unsigned char c);

// anchor.cpp: aligns the two files in place and finds the moved blocks the anchors show.
int16_t ScanAlign(ScanContext* ctx);
void ScanMatch(ScanContext* ctx, int32_t first, int32_t second, uint8_t state);

// myers.cpp: aligns two lists of lines that have no anchors between them.
void ScanMyers(ScanContext* ctx, const ScanIndex* first, int32_t firstCount, const ScanIndex* second,
               int32_t secondCount);

// slide.cpp: moves runs of added or deleted lines onto natural boundaries.
void ScanSlide(ScanContext* ctx);

// moved.cpp: finds moved blocks among the lines left unmatched.
void ScanFindMoved(ScanContext* ctx);

// inikey.cpp: key lines of two files with sections pair by their keys.
enum : uint8_t {
    ScanIniKeysUnknown = 0,  // not looked at yet: only a run of changed lines needs it
    ScanIniKeysOff = 1,
    ScanIniKeysOn = 2,       // both files have a section header
};
bool ScanIsSectioned(const ScanSide* side);
// The same for the first file (side 0), faster where few of its lines hold a "[".
bool ScanFirstIsSectioned(const ScanSide* side);
// Where the "=" of a key line stands in the line, -1 when the line is no key line.
int32_t ScanIniKeyEnd(const ScanSide* side, int32_t line);
// True when two key lines (ends from ScanIniKeyEnd) have the same key, letters of either case.
bool ScanSameIniKey(const ScanSide* first, int32_t line1, int32_t end1, const ScanSide* second, int32_t line2,
                    int32_t end2);

// pair.cpp: pairs alike lines of one run of unmatched lines.
int16_t ScanPairSetup(ScanContext* ctx);
int16_t ScanPairRun(ScanContext* ctx, const ScanIndex* first, int32_t firstCount, const ScanIndex* second,
                    int32_t secondCount, ScanIndex* pairOf);

// emit.cpp: reports the rows to the row function; on success writes the counts of the compare (in
// place, only in the first file, only in the second, moved).
int16_t ScanEmitRows(ScanContext* ctx, int16_t counts[4]);

#endif
