// Pairing changed lines: inside one run of deleted and inserted lines, decide which deleted line
// became which inserted line, so that each is shown beside its true counterpart and the panes'
// word highlight compares the right two lines, and leave lines no reader would call an edit of
// each other apart, as deleted and added.
//
// Lines are compared as a reader sees them: blanks, tabs and indentation do not count (whatever
// the options say of blanks, words stay apart where the line has blanks between them); case does
// not count under the option to ignore it. Two lines
// are a pair when they share enough of their words (runs of letters, digits and underscores) and
// enough of their characters. Shared words are counted as a multiset, over the longer line's
// words; shared characters are the longest common subsequence of the two lines without blanks,
// twice its length over both lengths, in thousandths. The subsequence is taken after the common
// beginning and end of the two lines are set aside, and the middle is computed bit-parallel
// (Hyyro's algorithm: one bit per character of the first line, one add and a few logic operations
// per character of the second and 64 characters of the first), so two long lines that differ in a
// few characters cost little more than reading them. Among the monotone pairings (the k-th pair of
// a run comes after the (k-1)-th in both files) the one with the largest total character
// similarity is found by dynamic programming over the run's grid. A run too large for the grid, or
// one that would exceed the compare's similarity budget, is paired by position instead: the k-th
// deleted line with the k-th inserted one, when they are a pair, until PositionMissLimit positions
// in a row are none.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "support/scan/scanint.h"

namespace {

// Character similarity (thousandths) from which two lines may be shown side by side. Measured on
// 400 lines of the C++ library's headers: a line with one identifier replaced scores 890 in the
// median and below 500 in 5% of cases; two unrelated lines score 300 in the median and 500 or
// more in 3%.
constexpr int32_t PairSimilarityMinimum = 500;

// Share of the longer line's words (thousandths) that the other line must hold as well. Lines of
// prose share their small words ("the", "of", "or"), and the character test alone paired headings
// such as "GNU GENERAL PUBLIC LICENSE" with "TERMS AND CONDITIONS". Measured on the system's
// licence texts (GPL-2 to GPL-3, LGPL-2 to LGPL-3) and Python modules of successive versions:
// with 400 every pair shown reads as an edit, the least alike being lines such as "Version 2,
// June 1991" beside "Version 3, 29 June 2007", while the lines changed in all stay those of a
// histogram diff.
constexpr int32_t PairWordShareMinimum = 400;

// Largest grid ((deleted + 1) x (inserted + 1) cells) paired exactly: 320 KB of scores and steps,
// a run of 250 deleted and 250 inserted lines; beyond it lines are paired by position.
constexpr int32_t PairCellLimit = 65536;

// Work on similarities (characters of the second line times 64-character words of the first)
// allowed per byte of the two files, plus a floor for small files. Measured on a worst case, 63
// runs of 250 edited lines in two files of 16,000 lines: 4 per byte holds the whole process to
// 17 ms (16 would allow 33 ms), while the edited benchmark pair spends less than a tenth of it.
constexpr int64_t PairWorkPerByte = 4;
constexpr int64_t PairWorkFloor = 1 << 20;

// Positions in a row that are no pair after which pairing by position gives up on the run: the
// two sides no longer stand line for line (an inserted block has shifted them, or they share
// nothing), and the rest of the run stands apart. Two files of 16,000 lines that share none were
// compared at every position, which took longer than the whole comparison otherwise; a run of
// edited lines pairs at most positions and never meets the limit.
constexpr int32_t PositionMissLimit = 256;

constexpr int32_t MaskWords = (ScanMaxKeyBytes + 63) / 64;

// Slots of the word table of one comparison: a power of two above twice the most words of a key.
constexpr int32_t WordSlots = 2048;

enum : uint8_t { StepUp = 0, StepLeft = 1, StepPair = 2 };

// One word of the first line's middle: its hash and how many of its occurrences are still
// unmatched; valid while stamp is the comparison's.
struct WordSlot {
    uint32_t hash;
    uint32_t stamp;
    int32_t left;
};

// What pairing knows of the free lines of one side in the current run, by their place in the run:
// each line's text as pairing reads it (case folded under the option, in the keys' encoding, but
// with its blanks, which separate its words), and for the grid its characters that are not blanks
// and its words. A line takes part in one run only, so the arrays and arenas serve each run anew
// from their start, and a compare touches no more of them than its largest run needs.
struct PairLines {
    const ScanIndex* line;  // the run's lines
    int16_t* iniKeyEnd;     // with INI keys: where each line's key ends (ScanIniKeyEnd)
    const char** key;
    uint16_t* keyLength;
    char* arena;            // room for the run's keys; null when the keys are the lines
    uint16_t* bareLength;
    uint16_t* wordCount;
    uint32_t** wordHash;    // the hashes of the line's words, sorted
    ScanBytes16 (*wordBuckets)[2];  // how many of its words fall in each of 32 buckets by hash
    bool bucketed;          // the buckets of the run's lines are counted
    uint32_t* wordArena;    // room for the run's word hashes
    bool wordByte[256];
    uint8_t kind[256];      // 1 for a word byte, plus 2 for any byte but a blank
};

struct PairWork {
    uint64_t mask[MaskWords][256];  // the first line's middle, by character; all 0 between uses
    int32_t maskRows;               // the rows of mask cleared so far: the others are not touched
    WordSlot word[WordSlots];
    uint32_t stamp;
    PairLines lines[2];
    int32_t* score;
    uint8_t* step;
};

// Set bits of a word, by halves; the run-time library's routine is a call per word on processors
// without a population count instruction.
int32_t CountBits(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (int32_t)((x * 0x0101010101010101ull) >> 56);
}

PairWork* WorkOf(ScanContext* ctx)
{
    return (PairWork*)ctx->pairWork;
}

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

// The sum of the sixteen bytes of v, each 0 to 255.
inline int32_t SumBytes(ScanBytes16 v)
{
#if defined(__SSE2__)
    typedef long long Longs2 __attribute__((vector_size(16)));
    Longs2 sums = (Longs2)__builtin_ia32_psadbw128(v, (ScanBytes16){});
    return (int32_t)(sums[0] + sums[1]);
#else
    int32_t sum = 0;
    for (int k = 0; k < 16; k++)
        sum += (unsigned char)v[k];
    return sum;
#endif
}

// Counts the characters other than blanks and the words of key[0, length); reads up to 15 bytes
// past its end, which do not count. Sixteen bytes are taken at a time: the blanks and the first
// bytes of words (a word byte after a byte that is none) are counted in one byte lane each, so
// that a key costs a few vector operations per sixteen bytes and no bit count; a group with a
// byte above 127 goes byte by byte through the table.
// The word bytes of sixteen ASCII bytes: letters, digits and the underscore. Each range is moved
// to the bottom of the signed bytes, so that one comparison tells whether a byte lies in it.
inline ScanBytes16 AsciiWordBytes(ScanBytes16 x)
{
    typedef unsigned char Unsigned16 __attribute__((vector_size(16)));     // adds that wrap
    ScanBytes16 lower = (ScanBytes16)((Unsigned16)(x | 0x20) + (unsigned char)(128 - 'a'));
    ScanBytes16 digit = (ScanBytes16)((Unsigned16)x + (unsigned char)(128 - '0'));
    return (ScanBytes16)((lower < (char)(-128 + 26)) | (digit < (char)(-128 + 10)) | (x == '_'));
}

// The counts of CountKey so far: blanks and word starts of the ASCII groups one per byte lane,
// those of the other groups as numbers; lane 15 of lastWord tells whether the last byte seen is a
// word byte.
struct KeyCounts {
    ScanBytes16 blankLanes;
    ScanBytes16 startLanes;
    ScanBytes16 lastWord;
    int32_t blanks;
    int32_t starts;
};

// Counts the bytes of group x (from key + k) where valid is set.
inline void CountGroup(const PairLines& lines, const unsigned char* key, int32_t k, int32_t end, ScanBytes16 x,
                       ScanBytes16 valid, KeyCounts* counts)
{
    const ScanBytes16 zero = {};
    if (ScanMask16(x & valid) != 0) {
        bool inWord = counts->lastWord[15] != 0;
        for (int32_t j = k; j < end; j++) {
            uint32_t kind = lines.kind[key[j]];
            counts->starts += (kind & 1) && !inWord;
            counts->blanks += (kind & 2) == 0;
            inWord = kind & 1;
        }
        counts->lastWord[15] = inWord ? -1 : 0;
        return;
    }
    ScanBytes16 isWord = AsciiWordBytes(x);
    // Each byte's neighbour before it: the group moved up one byte, the last one's top byte
    // shifted in (two byte shifts; a shuffle of two groups costs far more without SSSE3).
    ScanBytes16 before = __builtin_shufflevector(isWord, zero, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14) |
                         __builtin_shufflevector(counts->lastWord, zero, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
                                                 16, 16, 16, 16, 16);
    counts->blankLanes -= (ScanBytes16)((x == ' ') | (x == '\t')) & valid;
    counts->startLanes -= isWord & ~before & valid;
    counts->lastWord = isWord;
}

void CountKey(const PairLines& lines, const unsigned char* key, int32_t length, uint16_t* bare, uint16_t* words,
              bool afterWord = false)
{
    KeyCounts counts = {{}, {}, {}, 0, 0};
    counts.lastWord[15] = afterWord ? -1 : 0;     // a word byte just before: no word starts at key[0]
    const ScanBytes16 all = ~(ScanBytes16){};
    int32_t k = 0;
    for (; k + 16 <= length; k += 16) {
        ScanBytes16 x;
        std::memcpy(&x, key + k, 16);
        CountGroup(lines, key, k, k + 16, x, all, &counts);
    }
    if (k < length) {
        const ScanBytes16 index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        ScanBytes16 x;
        std::memcpy(&x, key + k, 16);
        CountGroup(lines, key, k, length, x, (ScanBytes16)(index < (char)(length - k)), &counts);
    }
    int32_t blanks = counts.blanks + SumBytes(counts.blankLanes);
    *bare = (uint16_t)(length - blanks);
    *words = (uint16_t)(counts.starts + SumBytes(counts.startLanes));
}

// A word's hash: each byte rotated in, one multiplication at the word's end to spread the bits.
constexpr uint32_t WordStep(uint32_t hash, unsigned char c)
{
    return (hash << 5 | hash >> 27) ^ c;
}

constexpr uint32_t WordEnd(uint32_t hash)
{
    hash *= 0x9E3779B1u;
    return hash ^ hash >> 15;
}

// Sets the key of the run's line k (line of side s), made at the arena's place at when the keys
// are not the lines; returns the room it took there.
int32_t SetKey(const ScanContext* ctx, int s, int32_t k, int32_t line, char* at, PairLines* out)
{
    const ScanSide& side = ctx->side[s];
    if (!out->arena || ScanFoldsToItself(ScanLineText(&side, line), side.length[line])) {   // it reads as it stands
        out->key[k] = ScanLineText(&side, line);
        out->keyLength[k] = side.length[line];
        return 0;
    }
    out->key[k] = at;
    out->keyLength[k] = (uint16_t)ScanMakeKey(&side, line, ctx->options & SCAN_IGNORECASE, at);
    return out->keyLength[k] + 1;
}

// Sets the keys of all the run's lines of side s.
void MakeKeys(const ScanContext* ctx, int s, const ScanIndex* lines, int32_t count, PairLines* out)
{
    char* at = out->arena;
    for (int32_t k = 0; k < count; k++)
        at += SetKey(ctx, s, k, lines[k], at, out);
}

// Bit k set where byte k of the 16 from key (n of them the key's) belongs to a word: found with a
// few vector operations for ASCII bytes, through the table for a group with a byte above 127.
inline uint32_t WordBits(const PairLines& lines, const unsigned char* key, int32_t n, uint32_t* blanks)
{
    ScanBytes16 x;
    std::memcpy(&x, key, 16);
    uint32_t valid = n < 16 ? (1u << n) - 1 : 0xFFFF;
    *blanks = ScanMask16((ScanBytes16)((x == ' ') | (x == '\t'))) & valid;
    if ((ScanMask16(x) & valid) == 0)
        return ScanMask16(AsciiWordBytes(x)) & valid;
    uint32_t bits = 0;
    for (int32_t j = 0; j < n; j++)
        bits |= (uint32_t)lines.wordByte[key[j]] << j;
    return bits;
}

// Writes the hashes of the words of key[0, length) to words and sets *blanks to its blanks;
// returns how many words. Only the bytes of words are visited, found sixteen at a time by their
// bits.
int32_t HashWords(const PairLines& lines, const unsigned char* key, int32_t length, uint32_t* words, int32_t* blanks)
{
    int32_t used = 0;
    uint32_t hash = 0;
    uint64_t blankBits = 0;     // the blank masks of four groups at a time
    *blanks = 0;
    bool inWord = false;        // the byte before the group belongs to a word
    for (int32_t k = 0; k < length; k += 16) {
        int32_t n = length - k < 16 ? length - k : 16;
        uint32_t groupBlanks;
        uint32_t bits = WordBits(lines, key + k, n, &groupBlanks);
        blankBits |= (uint64_t)groupBlanks << (k & 48);
        if ((k & 48) == 48)
            *blanks += CountBits(blankBits), blankBits = 0;
        if (inWord && !(bits & 1))
            words[used++] = WordEnd(hash), inWord = false;
        while (bits) {
            int32_t first = __builtin_ctz(bits);
            int32_t end = first + __builtin_ctz(~(bits >> first));
            if (!(inWord && first == 0))
                hash = 0;
            for (int32_t j = first; j < end; j++)
                hash = WordStep(hash, key[k + j]);
            bits &= ~0u << end;     // end may be 16 or more: bits never has a bit there
            inWord = end == 16;
            if (!inWord)
                words[used++] = WordEnd(hash);
        }
    }
    if (inWord)
        words[used++] = WordEnd(hash);
    *blanks += CountBits(blankBits);
    return used;
}

// Sorts a line's word hashes: by insertion where there are few, as there mostly are.
void SortWords(uint32_t* words, int32_t count)
{
    if (count > 24) {
        std::sort(words, words + count);
        return;
    }
    for (int32_t i = 1; i < count; i++) {
        uint32_t word = words[i];
        int32_t j = i;
        for (; j > 0 && words[j - 1] > word; j--)
            words[j] = words[j - 1];
        words[j] = word;
    }
}

// Lines on each side of a grid from which the words of each line are counted into buckets as
// well: a bound taken in a few vector operations then turns most pairs of lines away before their
// words are matched. Counting a line's buckets costs less than matching its words with one other
// line's (prose lines share small words, and most such pairs are turned away only by the match),
// so a grid of two lines by two pays for them already.
constexpr int32_t BucketedRunMinimum = 2;

// Steps of a merge of two lines' words between two looks at whether the words shared decide.
constexpr int32_t MergeSteps = 8;

// The first piece of a long common beginning that CountHead counts, in bytes.
constexpr int32_t HeadPiece = 64;

// Counts the characters and words of the run's lines, for the grid; with bucketed, their words
// by bucket too.
void CountLines(int32_t count, bool bucketed, PairLines* out)
{
    uint32_t* words = out->wordArena;
    out->bucketed = bucketed;
    for (int32_t k = 0; k < count; k++) {
        const unsigned char* key = (const unsigned char*)out->key[k];
        int32_t length = out->keyLength[k], blanks;
        // The word hashes, sorted, so that two lines' shared words take one merge.
        int32_t used = HashWords(*out, key, length, words, &blanks);
        out->bareLength[k] = (uint16_t)(length - blanks);
        out->wordCount[k] = (uint16_t)used;
        SortWords(words, used);
        out->wordHash[k] = words;
        if (bucketed) {
            // A line of more than 255 words has 255 in every bucket: the bound then holds too.
            unsigned char buckets[32];
            std::memset(buckets, used > 255 ? 255 : 0, 32);
            for (int32_t w = 0; w < used && used <= 255; w++)
                buckets[words[w] >> 27]++;
            std::memcpy(out->wordBuckets[k], buckets, 32);
        }
        words += used;
    }
}

// At least as many words as lines i and j share: bucket by bucket the fewer of their words (two
// words that are equal fall in one bucket).
int32_t SharedWordsBound(const PairLines& lines1, int32_t i, const PairLines& lines2, int32_t j)
{
    typedef unsigned char Unsigned16 __attribute__((vector_size(16)));
    Unsigned16 a0 = (Unsigned16)lines1.wordBuckets[i][0], a1 = (Unsigned16)lines1.wordBuckets[i][1];
    Unsigned16 b0 = (Unsigned16)lines2.wordBuckets[j][0], b1 = (Unsigned16)lines2.wordBuckets[j][1];
    return SumBytes((ScanBytes16)(a0 < b0 ? a0 : b0)) + SumBytes((ScanBytes16)(a1 < b1 ? a1 : b1));
}

// The length of the common beginning of two texts, at most limit, sixteen bytes at a time; both
// may be read up to 15 bytes past limit.
int32_t CommonHead(const unsigned char* a, const unsigned char* b, int32_t limit)
{
    for (int32_t k = 0; k < limit; k += 16) {
        ScanBytes16 x, y;
        std::memcpy(&x, a + k, 16);
        std::memcpy(&y, b + k, 16);
        uint32_t differ = ~ScanMask16((ScanBytes16)(x == y)) & 0xFFFF;
        if (differ) {
            int32_t n = k + __builtin_ctz(differ);
            return n < limit ? n : limit;
        }
    }
    return limit;
}

// The length of the common end of a[0, na) and b[0, nb), at most limit.
int32_t CommonTail(const unsigned char* a, int32_t na, const unsigned char* b, int32_t nb, int32_t limit)
{
    int32_t k = 0;
    for (; k + 16 <= limit; k += 16) {
        ScanBytes16 x, y;
        std::memcpy(&x, a + na - k - 16, 16);
        std::memcpy(&y, b + nb - k - 16, 16);
        uint32_t differ = ~ScanMask16((ScanBytes16)(x == y)) & 0xFFFF;
        if (differ)
            return k + __builtin_clz(differ) - 16;
    }
    while (k < limit && a[na - 1 - k] == b[nb - 1 - k])
        k++;
    return k;
}

// The two middles of a pair of keys: what lies between their common beginning and end, widened to
// whole words, so that every word outside the middles stands in both keys alike.
struct Middles {
    const unsigned char* text[2];
    int32_t length[2];
};

// Calls add(hash) for each word of text[0, length) while add returns true.
template <typename Add>
void ForEachWord(const bool* wordByte, const unsigned char* text, int32_t length, Add add)
{
    uint32_t hash = 0;
    bool inWord = false;
    for (int32_t k = 0; k <= length; k++) {
        bool word = k < length && wordByte[text[k]];
        if (word)
            hash = WordStep(inWord ? hash : 0, text[k]);
        else if (inWord && !add(WordEnd(hash)))
            return;
        inWord = word;
    }
}

WordSlot* FindWord(PairWork* work, uint32_t hash)
{
    uint32_t index = hash & (WordSlots - 1);
    while (work->word[index].stamp == work->stamp && work->word[index].hash != hash)
        index = (index + 1) & (WordSlots - 1);
    return &work->word[index];
}

// The words the two middles share, counted as multisets; the count stops as soon as the second
// middle's words left (of words2) can no longer bring it to needed.
int32_t SharedWords(PairWork* work, const bool* wordByte, const Middles& middles, int32_t words2, int32_t needed)
{
    if (++work->stamp == 0) {       // the stamps wrapped: forget every slot
        for (WordSlot& slot : work->word)
            slot = WordSlot{};
        work->stamp = 1;
    }
    ForEachWord(wordByte, middles.text[0], middles.length[0], [work](uint32_t hash) {
        WordSlot* slot = FindWord(work, hash);
        if (slot->stamp != work->stamp)
            *slot = WordSlot{hash, work->stamp, 0};
        slot->left++;
        return true;
    });
    int32_t shared = 0, left = words2;
    ForEachWord(wordByte, middles.text[1], middles.length[1], [work, &shared, &left, needed](uint32_t hash) {
        WordSlot* slot = FindWord(work, hash);
        if (slot->stamp == work->stamp && slot->left > 0)
            slot->left--, shared++;
        return --left > 0 && shared + left >= needed;
    });
    return shared;
}

// The longest common subsequence of the two middles' characters other than blanks: the first
// middle's characters go into the masks (one bit per character), the second's are run through
// them, and the masks are cleared again.
int32_t CommonCharacters(PairWork* work, const Middles& middles)
{
    const unsigned char* a = middles.text[0];
    const unsigned char* b = middles.text[1];
    // The masks' rows are cleared as they are first needed: most lines need one of them.
    int32_t rows = (middles.length[0] + 63) / 64;
    if (rows > work->maskRows) {
        std::memset(work->mask[work->maskRows], 0, (size_t)(rows - work->maskRows) * sizeof work->mask[0]);
        work->maskRows = rows;
    }
    int32_t n = 0;
    for (int32_t k = 0; k < middles.length[0]; k++)
        if (!IsBlank(a[k]))
            work->mask[n >> 6][a[k]] |= 1ull << (n & 63), n++;
    int32_t words = (n + 63) / 64;
    uint64_t v[MaskWords];
    for (int32_t w = 0; w < words; w++)
        v[w] = ~0ull;
    for (int32_t k = 0; k < middles.length[1] && n > 0; k++) {
        unsigned char c = b[k];
        if (IsBlank(c))
            continue;
        uint64_t carry = 0;
        for (int32_t w = 0; w < words; w++) {
            uint64_t mask = work->mask[w][c];
            uint64_t u = v[w] & mask;
            uint64_t sum = v[w] + u;
            uint64_t carried = sum + carry;
            carry = (sum < v[w]) | (carried < sum);
            v[w] = carried | (v[w] & ~mask);
        }
    }
    int32_t common = 0;
    for (int32_t w = 0; w < words; w++) {
        int32_t bits = w + 1 < words || n % 64 == 0 ? 64 : n % 64;
        common += CountBits(bits == 64 ? ~v[w] : ~v[w] & ((1ull << bits) - 1));
    }
    for (int32_t w = 0; w < words; w++)
        for (int32_t k = 0; k < middles.length[0]; k++)
            work->mask[w][a[k]] = 0;
    return common;
}

// Counts the characters other than blanks and the words of the common beginning key[0, head) of
// two lines, whose common end and middles are counted already. When only whether the lines are a
// pair matters (not valued), the beginning is counted a piece at a time, and the count stops as
// soon as what it has found makes the two a pair whatever the rest holds: shared characters at
// least half of the middles' (twice the bare characters in common reach a quarter of both lines'
// even if the middles share none) and shared words at least two thirds of the larger middle's
// (the words in common then reach the share of the longer line even if the middles share none).
// Returns false when it stopped so; else sets *bare and *words.
bool CountHead(const PairLines& lines, const unsigned char* key, int32_t head, bool valued, int32_t bareTail,
               int32_t wordsTail, const uint16_t bareMiddle[2], const uint16_t wordsMiddle[2], uint16_t* bare,
               uint16_t* words)
{
    if (valued || head < 2 * HeadPiece) {
        CountKey(lines, key, head, bare, words);
        return true;
    }
    int32_t middleBare = bareMiddle[0] + bareMiddle[1];
    int32_t middleWords = wordsMiddle[0] > wordsMiddle[1] ? wordsMiddle[0] : wordsMiddle[1];
    int32_t bareSoFar = 0, wordsSoFar = 0;
    for (int32_t from = 0, piece = HeadPiece; from < head; from += piece, piece *= 2) {
        int32_t n = head - from < piece ? head - from : piece;
        uint16_t pieceBare, pieceWords;
        CountKey(lines, key + from, n, &pieceBare, &pieceWords, from > 0 && lines.wordByte[key[from - 1]]);
        bareSoFar += pieceBare, wordsSoFar += pieceWords;
        if (2 * (bareSoFar + bareTail) >= middleBare && 3 * (wordsSoFar + wordsTail) >= 2 * middleWords)
            return false;
    }
    *bare = (uint16_t)bareSoFar, *words = (uint16_t)wordsSoFar;
    return true;
}

// The character similarity of the run's line i of the first file and its line j of the second,
// in thousandths; 0 when they are no pair. With counted, both lines' counts and sorted words are known (a grid
// compares each line with many) and the words are matched whole; else they are counted here, the
// common beginning and end once for both lines, and only the words of the middles are matched (the
// words outside them are the same in both). Without valued only whether it is 0 counts, and any
// other result may stand for the similarity of a pair.
int32_t Similarity(ScanContext* ctx, int32_t i, int32_t j, bool counted, bool valued)
{
    PairWork* work = WorkOf(ctx);
    const PairLines& lines1 = work->lines[0];
    const PairLines& lines2 = work->lines[1];
    // Key lines of INI files with one key are each other's counterparts, whatever their values.
    if (ctx->iniKeys == ScanIniKeysOn &&
        ScanSameIniKey(&ctx->side[0], lines1.line[i], lines1.iniKeyEnd[i], &ctx->side[1], lines2.line[j],
                       lines2.iniKeyEnd[j]))
        return 1000;
    const unsigned char* key1 = (const unsigned char*)lines1.key[i];
    const unsigned char* key2 = (const unsigned char*)lines2.key[j];
    int32_t length1 = lines1.keyLength[i], length2 = lines2.keyLength[j];
    int32_t bare1, bare2, words1, words2;
    if (counted) {
        bare1 = lines1.bareLength[i], bare2 = lines2.bareLength[j];
        words1 = lines1.wordCount[i], words2 = lines2.wordCount[j];
        int32_t total = bare1 + bare2;
        if (total > 0 && 2000LL * (bare1 < bare2 ? bare1 : bare2) / total < PairSimilarityMinimum)
            return 0;
        int32_t longer = words1 > words2 ? words1 : words2;
        if (1000 * (words1 < words2 ? words1 : words2) < PairWordShareMinimum * longer)
            return 0;
        if (lines1.bucketed && lines2.bucketed &&
            1000 * SharedWordsBound(lines1, i, lines2, j) < PairWordShareMinimum * longer)
            return 0;
        // The merge stops as soon as the words shared are enough, or can no longer be.
        const uint32_t* a = lines1.wordHash[i];
        const uint32_t* b = lines2.wordHash[j];
        const int32_t needed = (PairWordShareMinimum * longer + 999) / 1000;
        int32_t shared = 0;
        for (int32_t x = 0, y = 0; shared < needed;) {
            int32_t left = words1 - x < words2 - y ? words1 - x : words2 - y;
            if (shared + left < needed)
                return 0;
            // Each step moves on in a, in b or in both: this many pass neither end.
            for (int32_t step = left < MergeSteps ? left : MergeSteps; step > 0; step--) {  // without branches to guess
                uint32_t u = a[x], w = b[y];
                shared += u == w;
                x += u <= w;
                y += w <= u;
            }
        }
    }
    int32_t shorter = length1 < length2 ? length1 : length2;
    int32_t head = CommonHead(key1, key2, shorter);
    int32_t tail = CommonTail(key1, length1, key2, length2, shorter - head);
    const bool* wordByte = lines1.wordByte;
    while (head > 0 && wordByte[key1[head - 1]])
        head--;
    while (tail > 0 && wordByte[key1[length1 - tail]])
        tail--;
    Middles middles{{key1 + head, key2 + head}, {length1 - head - tail, length2 - head - tail}};
    // What lies outside the middles stands in both keys alike: its words are shared, and so are
    // its characters.
    uint16_t bareMiddle[2], wordsMiddle[2];
    CountKey(lines1, middles.text[0], middles.length[0], &bareMiddle[0], &wordsMiddle[0]);
    if (!counted) {
        uint16_t bareHead, wordsHead, bareTail, wordsTail;
        CountKey(lines1, key1 + length1 - tail, tail, &bareTail, &wordsTail);
        CountKey(lines1, middles.text[1], middles.length[1], &bareMiddle[1], &wordsMiddle[1]);
        if (!CountHead(lines1, key1, head, valued, bareTail, wordsTail, bareMiddle, wordsMiddle, &bareHead, &wordsHead))
            return 1000;    // a pair whatever the rest of the common beginning holds
        bare1 = bareHead + bareTail + bareMiddle[0], bare2 = bareHead + bareTail + bareMiddle[1];
        words1 = wordsHead + wordsTail + wordsMiddle[0], words2 = wordsHead + wordsTail + wordsMiddle[1];
    }
    int32_t total = bare1 + bare2;
    if (total == 0)
        return 1000;
    if (2000LL * (bare1 < bare2 ? bare1 : bare2) / total < PairSimilarityMinimum)
        return 0;
    int32_t longer = words1 > words2 ? words1 : words2;
    int32_t shared = words1 - wordsMiddle[0];
    if (!counted && 1000 * shared < PairWordShareMinimum * longer) {
        int32_t needed = (PairWordShareMinimum * longer + 999) / 1000 - shared;
        shared += SharedWords(work, wordByte, middles, words2 - (words1 - wordsMiddle[0]), needed);
    }
    if (!counted && 1000 * shared < PairWordShareMinimum * longer)
        return 0;
    int32_t common = bare1 - bareMiddle[0] + CommonCharacters(work, middles);
    int32_t similarity = (int32_t)(2000LL * common / total);
    return similarity >= PairSimilarityMinimum ? similarity : 0;
}

// Pairs the k-th deleted line with the k-th inserted one while they are pairs. The keys are made
// as the positions are reached, each in its side's arena's first bytes: two files that share
// nothing give up after PositionMissLimit positions and make no more keys than that.
void PairByPosition(ScanContext* ctx, const ScanIndex* first, int32_t p, const ScanIndex* second, int32_t q,
                    ScanIndex* pairOf)
{
    PairWork* work = WorkOf(ctx);
    int32_t misses = 0;
    for (int32_t i = 0; i < p && i < q && misses < PositionMissLimit; i++) {
        SetKey(ctx, 0, i, first[i], work->lines[0].arena, &work->lines[0]);
        SetKey(ctx, 1, i, second[i], work->lines[1].arena, &work->lines[1]);
        if (Similarity(ctx, i, i, false, false) > 0)
            pairOf[i] = (ScanIndex)i, misses = 0;
        else
            misses++;
    }
}

void PairByGrid(ScanContext* ctx, int32_t p, int32_t q, ScanIndex* pairOf)
{
    PairWork* work = WorkOf(ctx);
    int32_t width = q + 1;
    int32_t* score = work->score;
    uint8_t* step = work->step;
    for (int32_t j = 0; j <= q; j++)
        score[j] = 0, step[j] = StepLeft;
    for (int32_t i = 1; i <= p; i++) {
        score[i * width] = 0, step[i * width] = StepUp;
        for (int32_t j = 1; j <= q; j++) {
            int32_t cell = i * width + j;
            int32_t best = score[cell - width];
            uint8_t how = StepUp;
            if (score[cell - 1] > best)
                best = score[cell - 1], how = StepLeft;
            int32_t similarity = Similarity(ctx, i - 1, j - 1, true, true);
            if (similarity > 0 && score[cell - width - 1] + similarity > best)
                best = score[cell - width - 1] + similarity, how = StepPair;
            score[cell] = best, step[cell] = how;
        }
    }
    for (int32_t i = p, j = q; i > 0 && j > 0;) {
        uint8_t how = step[i * width + j];
        if (how == StepPair)
            pairOf[--i] = (ScanIndex)--j;
        else if (how == StepUp)
            i--;
        else
            j--;
    }
}

int16_t SetupSide(ScanContext* ctx, int s)
{
    const ScanSide& side = ctx->side[s];
    PairLines& lines = WorkOf(ctx)->lines[s];
    size_t n = (size_t)side.lineCount + 1;
    lines.key = (const char**)ScanAllocate(ctx, n, sizeof(const char*));
    lines.keyLength = (uint16_t*)ScanAllocate(ctx, n, sizeof(uint16_t));
    lines.bareLength = (uint16_t*)ScanAllocate(ctx, n, sizeof(uint16_t));
    lines.wordCount = (uint16_t*)ScanAllocate(ctx, n, sizeof(uint16_t));
    lines.wordHash = (uint32_t**)ScanAllocate(ctx, n, sizeof(uint32_t*));
    // A run's words and keys take at most what all free lines take together.
    size_t words = 1, bytes = ScanSlackBytes;
    for (int32_t line = 0; line < side.lineCount; line++)
        if (side.state[line] == LineFree) {
            words += 3u * side.length[line] / 2u + 1u;
            bytes += 3u * side.length[line] + 1u;
        }
    lines.wordArena = (uint32_t*)ScanAllocate(ctx, words, sizeof(uint32_t));
    if (!lines.key || !lines.keyLength || !lines.bareLength || !lines.wordCount || !lines.wordHash ||
        !lines.wordArena)
        return SCAN_ERR_MEMORY;
    lines.arena = nullptr;
    if ((ctx->options & SCAN_IGNORECASE) || (side.utf8Keys && !side.utf8)) {
        lines.arena = (char*)ScanAllocate(ctx, bytes, 1);
        if (!lines.arena)
            return SCAN_ERR_MEMORY;
    }
    // Both files' keys share one form (encoding.cpp), so the first file's word bytes serve both.
    for (unsigned c = 0; c < 256; c++) {
        lines.wordByte[c] = ScanIsWordByte(&ctx->side[0], (unsigned char)c);
        lines.kind[c] = (uint8_t)(lines.wordByte[c] + (IsBlank((unsigned char)c) ? 0 : 2));
    }
    return SCAN_OK;
}

// Where the keys of the run's lines end, when both files have sections; the first run decides
// whether they have.
int16_t SetIniKeys(ScanContext* ctx, const ScanIndex* first, int32_t p, const ScanIndex* second, int32_t q)
{
    PairWork* work = WorkOf(ctx);
    if (ctx->iniKeys == ScanIniKeysUnknown) {
        bool on = ScanFirstIsSectioned(&ctx->side[0]) && ScanIsSectioned(&ctx->side[1]);
        ctx->iniKeys = on ? ScanIniKeysOn : ScanIniKeysOff;
        for (int s = 0; s < 2 && on; s++) {
            work->lines[s].iniKeyEnd = (int16_t*)ScanAllocate(ctx, (size_t)ctx->side[s].lineCount + 1, sizeof(int16_t));
            if (!work->lines[s].iniKeyEnd)
                return SCAN_ERR_MEMORY;
        }
    }
    if (ctx->iniKeys != ScanIniKeysOn)
        return SCAN_OK;
    for (int s = 0; s < 2; s++) {
        PairLines& lines = work->lines[s];
        lines.line = s ? second : first;
        for (int32_t k = 0; k < (s ? q : p); k++)
            lines.iniKeyEnd[k] = (int16_t)ScanIniKeyEnd(&ctx->side[s], lines.line[k]);
    }
    return SCAN_OK;
}

}  // namespace

// Prepares the pairing of a compare: the per-line counts, the masks and the similarity budget.
int16_t ScanPairSetup(ScanContext* ctx)
{
    // All but the masks cleared now, the masks' rows as they are needed (CommonCharacters): the
    // masks are most of the record, and a compare touches one or two of their rows.
    PairWork* work = (PairWork*)ScanAllocate(ctx, 1, sizeof(PairWork));
    if (!work)
        return SCAN_ERR_MEMORY;
    std::memset(&work->maskRows, 0, sizeof(PairWork) - offsetof(PairWork, maskRows));
    ctx->pairWork = work;
    ctx->pairBudget = PairWorkFloor + PairWorkPerByte * ((int64_t)ctx->side[0].size + ctx->side[1].size);
    int16_t result = SetupSide(ctx, 0);
    return result == SCAN_OK ? SetupSide(ctx, 1) : result;
}

// Pairs the free lines first[0..p) with second[0..q) of one run: pairOf[i] is the index in
// second of first[i]'s counterpart, or -1.
int16_t ScanPairRun(ScanContext* ctx, const ScanIndex* first, int32_t p, const ScanIndex* second, int32_t q,
                    ScanIndex* pairOf)
{
    for (int32_t i = 0; i < p; i++)
        pairOf[i] = -1;
    if (p == 0 || q == 0)
        return SCAN_OK;
    PairWork* work = WorkOf(ctx);
    // Key lines pair by their keys in either way of pairing.
    int16_t result = SetIniKeys(ctx, first, p, second, q);
    if (result != SCAN_OK)
        return result;
    int64_t cells = (int64_t)(p + 1) * (q + 1);
    if (cells > PairCellLimit) {
        PairByPosition(ctx, first, p, second, q, pairOf);
        return SCAN_OK;
    }
    MakeKeys(ctx, 0, first, p, &work->lines[0]);
    MakeKeys(ctx, 1, second, q, &work->lines[1]);
    int64_t wordsFirst = 0, lengthSecond = 0;
    for (int32_t i = 0; i < p; i++)
        wordsFirst += (work->lines[0].keyLength[i] + 63) / 64;
    for (int32_t j = 0; j < q; j++)
        lengthSecond += work->lines[1].keyLength[j];
    int64_t gridWork = wordsFirst * lengthSecond;
    if (gridWork > ctx->pairBudget) {
        PairByPosition(ctx, first, p, second, q, pairOf);
        return SCAN_OK;
    }
    if (!work->score) {
        work->score = (int32_t*)ScanAllocate(ctx, PairCellLimit, sizeof(int32_t));
        work->step = (uint8_t*)ScanAllocate(ctx, PairCellLimit, 1);
        if (!work->score || !work->step)
            return SCAN_ERR_MEMORY;
    }
    ctx->pairBudget -= gridWork;
    if (p == 1 && q == 1) {
        // Two lines are a pair or not, with nothing to weigh: their words are not worth counting
        // and sorting in advance, and the similarity counts only what it needs.
        if (Similarity(ctx, 0, 0, false, false) > 0)
            pairOf[0] = 0;
        return SCAN_OK;
    }
    bool bucketed = p >= BucketedRunMinimum && q >= BucketedRunMinimum;
    for (int s = 0; s < 2 && bucketed && !work->lines[s].wordBuckets; s++) {
        // Room for the most lines a side of such a grid holds: PairCellLimit / BucketedRunMinimum.
        work->lines[s].wordBuckets = (ScanBytes16(*)[2])ScanAllocate(ctx, PairCellLimit / BucketedRunMinimum + 1, 32);
        if (!work->lines[s].wordBuckets)
            return SCAN_ERR_MEMORY;
    }
    CountLines(p, bucketed, &work->lines[0]);
    CountLines(q, bucketed, &work->lines[1]);
    PairByGrid(ctx, p, q, pairOf);
    return SCAN_OK;
}
