// Numbering: every line gets a class, a small number that is equal for two lines exactly when the
// lines are equal under the options, so that all later steps compare integers instead of texts.
//
// Each line is given its key (key.cpp), which is hashed under a secret drawn for each compare (a
// universal hash, which no file can steer) and looked up in one open-addressing table of both
// files' lines, with the probe length bounded; a hit is confirmed by comparing the lines (their
// bytes, and where those differ their keys), so a hash collision never joins two different lines.
// The first file's lines are numbered as soon as it is read, the second's as they are read
// (read.cpp), and a line of the second found to hold the bytes of one of the first is given that
// line's text. Most lines of two versions of one file follow each other in both: a line of the
// second is first compared with the line after the last one it followed, which finds it without a
// hash. The second file is numbered as if in the first's encoding; when it turns out to be in the
// other, or the table grew crowded, every line is numbered again once both are read.
//
// Then the common head and tail of the two files are matched, by bytes and then by class, and
// lose their classes: the later steps align only what lies between them.
#include <chrono>
#include <cstdint>
#include <cstring>

#include "support/scan/scanint.h"

namespace {

// The line hash is NH (the universal hash of UMAC) under a key drawn for each compare: pairs of
// 32-bit words of the line, each word plus a key word, multiplied and summed. For any two different
// lines the chance that they hash alike is at most 2^-32 over the draw of the key, so a file made
// in advance cannot steer its lines into one chain of the table, however it was made; and the hash
// costs one multiplication per eight bytes, two of them in one instruction where the processor has
// SSE2. The bytes of the last sixteen past the line's end count as zeros; the line's length, times
// a key word of its own, is added (lines of different lengths are padded differently), and a fixed
// finaliser spreads the sum into the bits the table uses.
constexpr int32_t HashKeyWords = (ScanMaxKeyBytes + 15) / 16 * 4;

struct HashSecret {
    uint32_t word[HashKeyWords];
    uint64_t lengthKey;
};

typedef uint32_t Words4 __attribute__((vector_size(16)));
typedef uint64_t Words2 __attribute__((vector_size(16)));

// The NH sum of one group of sixteen bytes plus its four key words: (w0 + k0)(w1 + k1) in the
// first half, (w2 + k2)(w3 + k3) in the second.
inline Words2 HashGroup(Words4 x, const uint32_t* key)
{
    Words4 k;
    std::memcpy(&k, key, 16);
    x += k;
    Words4 swapped = __builtin_shufflevector(x, x, 1, 0, 3, 2);
#if defined(__SSE2__)
    return (Words2)__builtin_ia32_pmuludq128((__attribute__((vector_size(16))) int)x,
                                             (__attribute__((vector_size(16))) int)swapped);
#else
    Words2 low = (Words2)x & 0xFFFFFFFFull, high = (Words2)swapped & 0xFFFFFFFFull;
    return low * high;
#endif
}

// Hashes key[0, length); reads up to 15 bytes past its end (ScanSlackBytes), which do not count.
uint64_t HashKey(const HashSecret& secret, const char* key, int32_t length)
{
    Words2 sum = {0, 0}, other = {0, 0};
    int32_t k = 0;
    for (; k + 32 <= length; k += 32) {      // two groups a step, summed apart
        Words4 x, y;
        std::memcpy(&x, key + k, 16);
        std::memcpy(&y, key + k + 16, 16);
        sum += HashGroup(x, secret.word + k / 4);
        other += HashGroup(y, secret.word + k / 4 + 4);
    }
    sum += other;
    if (k + 16 <= length) {
        Words4 x;
        std::memcpy(&x, key + k, 16);
        sum += HashGroup(x, secret.word + k / 4);
        k += 16;
    }
    if (k < length) {
        ScanBytes16 x, index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        std::memcpy(&x, key + k, 16);
        x &= (ScanBytes16)(index < (char)(length - k));
        sum += HashGroup((Words4)x, secret.word + k / 4);
    }
    uint64_t h = sum[0] + sum[1] + (uint64_t)length * secret.lengthKey;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// A fresh key for every compare, from the clock and the context's address (which differs from
// process to process), spread by splitmix64; it only has to be unknown to whoever wrote the files.
void MakeSecret(const ScanContext* ctx, uint64_t round, HashSecret* secret)
{
    static uint64_t calls;
    uint64_t state = (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count() ^
                     (uint64_t)(uintptr_t)ctx ^ (++calls + round) * 0x9E3779B97F4A7C15ull;
    auto next = [&state]() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    for (int32_t k = 0; k < HashKeyWords; k += 2) {
        uint64_t z = next();
        secret->word[k] = (uint32_t)z;
        if (k + 1 < HashKeyWords)
            secret->word[k + 1] = (uint32_t)(z >> 32);
    }
    secret->lengthKey = next() | 1;
}

// Slots looked at for one key before the table counts as crowded. A table at most half full under
// a keyed hash needs a few probes on average and under 40 for its worst key of 32,767; a longer
// chain means bad luck, and the table is built again under a new secret.
constexpr int32_t ProbeLimit = 64;
// New secrets tried before the probes go on unbounded, which is slow but still exact.
constexpr int32_t RekeyLimit = 3;

// The class table: a slot holds 16 bits of the key's hash above class + 1 (0 = empty), so that a
// probe rejects other keys without leaving the table; each class keeps its first line (side 0's
// lines first, then side 1's after them) for the comparison that confirms a hit.
struct ClassTable {
    uint32_t* slot;
    uint32_t mask;
    ScanIndex* line;
    HashSecret secret;
    bool bounded;
};

// Lines of the second file in a row that hold neither the first file's line after the last one
// they followed nor the one after that, before every line is numbered as it comes: two versions of
// one file that differ in a few places seldom have more, and then only their middles are numbered,
// once both are read.
constexpr int32_t FollowMissLimit = 16;

// Lines of the second file in a row numbered as they come that hold the bytes of no line before
// them, after which the rest of the file is numbered once it is read, in one pass: two files that
// share few lines gain nothing from the lookups.
constexpr int32_t ShareMissLimit = 64;

// How the second file's lines are numbered while it is read.
enum NumberingMode : uint8_t {
    Following,  // not yet: a line is only compared with the first file's lines it likely follows
    Streaming,  // every line, as it comes, by its key
    Later,      // from bulkFrom on, once the file is read (the lines before it are numbered)
};

// The numbering of a compare, kept while the second file is read.
struct Numbering {
    ClassTable table;
    int32_t cursor;         // the first file's line the next line of the second most likely holds
    int32_t misses;         // lines of the second file in a row that followed none, or shared none
    int32_t expected;       // the lines the second file may have, by its size
    int32_t bulkFrom;       // the first line numbered Later
    NumberingMode mode;
    bool crowded;           // the table needs more room or a new secret: number all again at the end
    bool followers;         // while Following, each line of the second file read holds in its class
                            // the first file's line it follows, -1 for none
};

Numbering* NumberingOf(const ScanContext* ctx)
{
    return (Numbering*)ctx->numbering;
}

// A line to be numbered, as read, with its key and room for the key of a line it is compared with.
struct KeyedLine {
    const ScanSide* side;
    const char* text;
    int32_t length;
    const char* key;
    int32_t keyLength;
    char* other;
};

// True when the keyed line holds the bytes of line of side, and so equals it under any options
// unless the two are read in different encodings and have bytes above 127.
bool SameBytesAs(const KeyedLine& keyed, const ScanSide& side, int32_t line)
{
    return keyed.length == side.length[line] && ScanSameBytes(keyed.text, ScanLineText(&side, line), keyed.length) &&
           (keyed.side->utf8 == side.utf8 || !ScanHasHighBytes(keyed.text, keyed.length));
}

// True when the keyed line equals line of side under the options, by bytes or by key. Out of line:
// it runs only when a probe meets the key's tag, and the probe loop stays small.
[[gnu::noinline]] bool SameAsKeyed(const ScanContext* ctx, const KeyedLine& keyed, const ScanSide& side, int32_t line, bool* sameBytes)
{
    *sameBytes = SameBytesAs(keyed, side, line);
    if (*sameBytes)
        return true;
    if (ScanKeysAreTexts(ctx, keyed.side) && ScanKeysAreTexts(ctx, &side))
        return false;
    const char* key;
    int32_t length = ScanKeyOf(ctx, &side, line, keyed.other, &key);
    return length == keyed.keyLength && ScanSameBytes(key, keyed.key, length);
}

// The class of a keyed line (globalLine: side 0's lines, then side 1's), a new one when it is new;
// -1 when the probe grew longer than ProbeLimit. *first is the class's first line, *sameBytes
// whether the keyed line holds its bytes.
[[gnu::always_inline]] inline int32_t ClassOf(ScanContext* ctx, ClassTable* table, const KeyedLine& keyed,
                                              int32_t globalLine, int32_t* first, bool* sameBytes)
{
    uint64_t hash = HashKey(table->secret, keyed.key, keyed.keyLength);
    uint32_t index = (uint32_t)hash & table->mask;
    uint32_t tag = (uint32_t)(hash >> 48) << 16;
    const int32_t n1 = ctx->side[0].lineCount;
    for (int32_t probes = 0;; probes++) {
        uint32_t entry = table->slot[index];
        if (entry == 0)
            break;
        if (probes == ProbeLimit && table->bounded)
            return -1;
        if ((entry & 0xFFFF0000u) == tag) {
            int32_t cls = (int32_t)(entry & 0xFFFF) - 1;
            *first = table->line[cls];
            if (SameAsKeyed(ctx, keyed, ctx->side[*first >= n1], *first >= n1 ? *first - n1 : *first, sameBytes))
                return cls;
        }
        index = (index + 1) & table->mask;
    }
    int32_t cls = ctx->classCount++;
    table->slot[index] = tag | (uint32_t)(cls + 1);
    table->line[cls] = (ScanIndex)globalLine;
    *first = globalLine;
    *sameBytes = false;
    return cls;
}

// A table of slots (at least twice the lines it will hold) under a fresh secret; false when out of
// memory.
bool MakeTable(ScanContext* ctx, ClassTable* table, int32_t lines, int32_t round)
{
    uint32_t slots = 16;
    while (slots < (uint32_t)lines * 2)
        slots *= 2;
    slots <<= round;
    // Cleared at once: every page of the table is read before it is written (ScanAllocate). A
    // table holds at most half as many classes as it has slots.
    table->slot = (uint32_t*)ScanAllocate(ctx, slots, sizeof(uint32_t));
    table->line = (ScanIndex*)ScanAllocate(ctx, slots / 2 + 1, sizeof(ScanIndex));
    if (!table->slot || !table->line)
        return false;
    std::memset(table->slot, 0, slots * sizeof(uint32_t));
    table->mask = slots - 1;
    MakeSecret(ctx, (uint64_t)round, &table->secret);
    table->bounded = round < RekeyLimit;
    ctx->classCount = 0;
    return true;
}

// Numbers lines [from, to) of side s; false when a probe was too long.
bool NumberRange(ScanContext* ctx, ClassTable* table, int s, int32_t from, int32_t to)
{
    char key[ScanKeyBufferBytes], other[ScanKeyBufferBytes];
    ScanSide& side = ctx->side[s];
    int32_t base = s == 0 ? 0 : ctx->side[0].lineCount;
    KeyedLine keyed = {&side, nullptr, 0, nullptr, 0, other};
    for (int32_t line = from; line < to; line++) {
        keyed.text = ScanLineText(&side, line);
        keyed.length = side.length[line];
        keyed.keyLength = ScanKeyOf(ctx, &side, line, key, &keyed.key);
        int32_t first;
        bool sameBytes;
        int32_t cls = ClassOf(ctx, table, keyed, base + line, &first, &sameBytes);
        if (cls < 0)
            return false;
        side.cls[line] = (ScanIndex)cls;
    }
    return true;
}

bool NumberSide(ScanContext* ctx, ClassTable* table, int s, int32_t count)
{
    return NumberRange(ctx, table, s, 0, count);
}

// Numbers every line of both files (the second's lines count counted), under new secrets while a
// probe is too long.
int16_t NumberAll(ScanContext* ctx, ClassTable* table, int32_t second)
{
    int32_t lines = ctx->side[0].lineCount + second;
    for (int32_t round = 1;; round++) {
        if (!MakeTable(ctx, table, lines, round))
            return SCAN_ERR_MEMORY;
        if (NumberSide(ctx, table, 0, ctx->side[0].lineCount) && NumberSide(ctx, table, 1, second))
            return SCAN_OK;
    }
}

// Numbers the second file's lines [head, end), which hold in their classes the first file's line
// each follows (-1 for none): a line that follows one of the first file's lines [head, firstEnd),
// numbered already, takes its class without a hash, the others are numbered by key. It is the
// class their keys would find: both files are read in one encoding, so equal bytes are equal
// keys, and every class is looked up as it was made, so no probe grows longer than it was.
bool NumberFollowers(ScanContext* ctx, ClassTable* table, int32_t head, int32_t firstEnd, int32_t end)
{
    ScanSide& b = ctx->side[1];
    const ScanIndex* firstClass = ctx->side[0].cls;
    auto follows = [&b, head, firstEnd](int32_t line) { return b.cls[line] >= head && b.cls[line] < firstEnd; };
    for (int32_t line = head; line < end;) {
        if (follows(line)) {
            b.cls[line] = firstClass[b.cls[line]];
            line++;
            continue;
        }
        int32_t stop = line + 1;
        while (stop < end && !follows(stop))
            stop++;
        if (!NumberRange(ctx, table, 1, line, stop))
            return false;
        line = stop;
    }
    return true;
}

// Numbers lines [head, count - tail) of each side, the lines between the common head and tail,
// under new secrets while a probe is too long.
int16_t NumberMiddles(ScanContext* ctx, ClassTable* table, int32_t head, int32_t tail)
{
    int32_t end1 = ctx->side[0].lineCount - tail, end2 = ctx->side[1].lineCount - tail;
    int32_t middle = end1 + end2 - 2 * head;
    // The lines' numbers of what they follow last only until the first try has numbered them.
    bool followers = NumberingOf(ctx)->followers && ctx->side[0].utf8 == ctx->side[1].utf8;
    for (int32_t round = 0;; round++) {
        if (!MakeTable(ctx, table, middle, round))
            return SCAN_ERR_MEMORY;
        if (NumberRange(ctx, table, 0, head, end1) &&
            (round == 0 && followers ? NumberFollowers(ctx, table, head, end1, end2)
                                     : NumberRange(ctx, table, 1, head, end2)))
            return SCAN_OK;
    }
}

// Moves the common head and tail on while the lines are equal by bytes (or by key, which the
// classes tell where every line has one), then gives
// the lines next to the middle that carry little content back to it, so that a blank line or a
// brace there can still join a moved block instead of the neighbour it equals.
void ExtendCommon(ScanContext* ctx, bool byKey, int32_t* head, int32_t* tail)
{
    ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    bool byClass = byKey && NumberingOf(ctx)->mode != Following;
    auto same = [ctx, &a, &b, byKey, byClass](int32_t line1, int32_t line2) {
        if (byClass)
            return a.cls[line1] == b.cls[line2];
        return byKey ? ScanSameKeys(ctx, &a, line1, &b, line2) : ScanSameText(&a, line1, &b, line2);
    };
    int32_t h = *head, t = *tail;
    while (h < a.lineCount - t && h < b.lineCount - t && same(h, h))
        h++;
    while (t < a.lineCount - h && t < b.lineCount - h && same(a.lineCount - 1 - t, b.lineCount - 1 - t))
        t++;
    if (h < a.lineCount && h < b.lineCount) {
        while (h > 0 && !ScanIsSubstantial(&a, h - 1))
            h--;
        while (t > 0 && !ScanIsSubstantial(&a, a.lineCount - t))
            t--;
    }
    *head = h, *tail = t;
}

}  // namespace

bool ScanSameLines(const ScanContext* ctx, int s, int32_t line1, int32_t line2)
{
    const ScanSide& side = ctx->side[s];
    if (side.cls[line1] >= 0 && side.cls[line2] >= 0)
        return side.cls[line1] == side.cls[line2];
    return ScanSameKeys(ctx, &side, line1, &side, line2);
}

int16_t ScanNumberStart(ScanContext* ctx, int32_t secondCapacity)
{
    Numbering* numbering = (Numbering*)ScanAllocateZero(ctx, 1, sizeof(Numbering));
    if (!numbering)
        return SCAN_ERR_MEMORY;
    ctx->numbering = numbering;
    const ScanSide& a = ctx->side[0];
    int32_t allowance = SCAN_MAXLINES - a.lineCount;
    // As many lines as the second file's size suggests at the first one's length per line; a second
    // file of shorter lines only makes the table crowded, and all is numbered again at the end.
    int64_t expected = (int64_t)secondCapacity * (a.lineCount + 1) / (a.size + 1) + 16;
    numbering->expected = (int32_t)(expected < allowance ? expected : allowance);
    return SCAN_OK;
}

namespace {

// From line count of the second file on, every line is numbered as it comes: numbers the first
// file's lines and the second's read so far, the second taken to be in the first one's encoding
// until it is read whole.
int16_t NumberFromNow(ScanContext* ctx, Numbering* numbering, int32_t count)
{
    ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    b.utf8 = a.utf8;
    ScanDecideEncodings(ctx);
    numbering->mode = Streaming;
    numbering->misses = 0;
    for (int32_t round = 0;; round++) {
        if (!MakeTable(ctx, &numbering->table, a.lineCount + numbering->expected, round))
            return SCAN_ERR_MEMORY;
        if (NumberSide(ctx, &numbering->table, 0, a.lineCount) && NumberSide(ctx, &numbering->table, 1, count))
            return SCAN_OK;
    }
}

// The first file's line that text[0, length) of the second holds, when it is the line the cursor
// names or the one after it (the cursor then moves on past it); else -1. Equal bytes are equal
// lines: the second file is numbered as if in the first one's encoding.
int32_t Follows(Numbering* numbering, const ScanSide& a, const char* text, int32_t length)
{
    int32_t next = numbering->cursor, end = next + 2 < a.lineCount ? next + 2 : a.lineCount;
    for (; next < end; next++)
        if (a.length[next] == length && ScanSameBytes(text, ScanLineText(&a, next), length)) {
            numbering->cursor = next + 1;
            numbering->misses = 0;
            return next;
        }
    return -1;
}

}  // namespace

namespace {

// Numbers line of the second file by its key, and gives it the text of the line that begins its
// class when that one holds its bytes: its start when it lies below keptEnd, else (a line of the
// same piece, which is still to move) ScanSharesLine with that line's number.
void NumberByKey(ScanContext* ctx, Numbering* numbering, KeyedLine* keyed, int32_t line, char* key,
                 uint32_t keptEnd)
{
    const ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    keyed->keyLength = ScanKeyOfText(ctx, &b, keyed->text, keyed->length, key, &keyed->key);
    ClassTable& table = numbering->table;
    int32_t first;
    bool sameBytes;
    int32_t cls = ClassOf(ctx, &table, *keyed, a.lineCount + line, &first, &sameBytes);
    if (cls < 0 || (uint32_t)ctx->classCount * 2 > table.mask) {
        numbering->crowded = true;
        return;
    }
    b.cls[line] = (ScanIndex)cls;
    if (first < a.lineCount)
        numbering->cursor = first + 1;
    uint32_t start = first < a.lineCount ? a.start[first] : b.start[first - a.lineCount];
    if (sameBytes) {
        b.start[line] = start < keptEnd ? start : ScanSharesLine | (uint32_t)(first - a.lineCount);
        numbering->misses = 0;
    } else if (++numbering->misses == ShareMissLimit) {
        numbering->mode = Later;
        numbering->bulkFrom = line + 1;
    }
}

}  // namespace

int16_t ScanNumberSecondLines(ScanContext* ctx, int32_t from, int32_t to, uint32_t keptEnd)
{
    Numbering* numbering = NumberingOf(ctx);
    const ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    char key[ScanKeyBufferBytes], other[ScanKeyBufferBytes];
    KeyedLine keyed = {&b, nullptr, 0, nullptr, 0, other};
    numbering->followers = true;
    for (int32_t line = from; line < to && !numbering->crowded; line++) {
        keyed.text = ScanLineText(&b, line);
        keyed.length = b.length[line];
        int32_t followed = Follows(numbering, a, keyed.text, keyed.length);
        if (followed >= 0) {
            // Not numbered yet, a line keeps the number of the line it follows (NumberFollowers).
            if (numbering->mode == Streaming)
                b.cls[line] = a.cls[followed];
            else if (numbering->mode == Following)
                b.cls[line] = (ScanIndex)followed;
            b.start[line] = a.start[followed];
            continue;
        }
        if (numbering->mode == Later)
            continue;
        if (numbering->mode == Following) {
            b.cls[line] = -1;
            if (++numbering->misses < FollowMissLimit)
                continue;
            int16_t result = NumberFromNow(ctx, numbering, line);
            if (result != SCAN_OK)
                return result;
        }
        NumberByKey(ctx, numbering, &keyed, line, key, keptEnd);
    }
    return SCAN_OK;
}

int16_t ScanNumberSecond(ScanContext* ctx)
{
    Numbering* numbering = NumberingOf(ctx);
    ScanDecideEncodings(ctx);
    if (numbering->mode == Following)
        return SCAN_OK;     // the middles are numbered once the common head and tail are known
    ClassTable& table = numbering->table;
    int32_t count = ctx->side[1].lineCount;
    // The second file was numbered as if in the first one's encoding.
    bool again = numbering->crowded || ctx->side[0].utf8 != ctx->side[1].utf8;
    if (!again && numbering->mode == Later)
        again = (uint32_t)(ctx->classCount + count - numbering->bulkFrom) * 2 > table.mask ||
                !NumberRange(ctx, &table, 1, numbering->bulkFrom, count);
    return again ? NumberAll(ctx, &table, count) : (int16_t)SCAN_OK;
}

// Matches the common head and tail at once (first by bytes, then by class, or by key when the
// lines were not numbered as they came: then only the lines between them are), takes their
// classes away (-1), and allocates the per-class and per-line arrays of the later steps.
int16_t ScanNumberLines(ScanContext* ctx)
{
    for (ScanSide& side : ctx->side) {
        int32_t n = side.lineCount;
        side.partner = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        side.state = (uint8_t*)ScanAllocateZero(ctx, (size_t)n + 1, 1);
        side.mark = (uint8_t*)ScanAllocateZero(ctx, (size_t)n + 1, 1);
        side.list = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        // With one entry before the list and one after its last (myers.cpp).
        side.compact = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 3, sizeof(ScanIndex));
        side.compact = side.compact ? side.compact + 1 : nullptr;
        side.compactLine = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        if (!side.partner || !side.state || !side.mark || !side.list || !side.compact || !side.compactLine)
            return SCAN_ERR_MEMORY;
        for (int32_t line = 0; line < n; line++)
            side.partner[line] = -1;
    }
    Numbering* numbering = NumberingOf(ctx);
    int32_t head = 0, tail = 0;
    ExtendCommon(ctx, false, &head, &tail);
    ExtendCommon(ctx, true, &head, &tail);
    if (numbering->mode == Following) {
        int16_t result = NumberMiddles(ctx, &numbering->table, head, tail);
        if (result != SCAN_OK)
            return result;
    }
    for (int32_t k = 0; k < head; k++) {
        ScanMatch(ctx, k, k, LineSame);
        ctx->side[0].cls[k] = ctx->side[1].cls[k] = -1;
    }
    for (int32_t k = 1; k <= tail; k++) {
        int32_t line1 = ctx->side[0].lineCount - k, line2 = ctx->side[1].lineCount - k;
        ScanMatch(ctx, line1, line2, LineSame);
        ctx->side[0].cls[line1] = ctx->side[1].cls[line2] = -1;
    }
    ctx->head = head;
    ctx->tail = tail;
    // Cleared at once: the alignment reads the count of every class before it writes it.
    ctx->classes = (ScanClassCount*)ScanAllocate(ctx, (size_t)ctx->classCount + 1, sizeof(ScanClassCount));
    if (!ctx->classes)
        return SCAN_ERR_MEMORY;
    std::memset(ctx->classes, 0, ((size_t)ctx->classCount + 1) * sizeof(ScanClassCount));
    return SCAN_OK;
}
