// Numbering: every line gets a class, a small number that is equal for two lines exactly when the
// lines are equal under the options, so that all later steps compare integers instead of texts.
//
// The common head and tail of the two files are matched first, by bytes and then by key, so that
// a change in the middle of two large files costs little more than reading them. Each line between
// them is given its key (key.cpp), which is hashed under a secret drawn for each compare (a
// universal hash, which no file can steer) and looked up in one open-addressing table of both
// files' lines, with the probe length bounded; a hit is confirmed by comparing the lines (their
// bytes, and where those differ their keys), so a hash collision never joins two different lines.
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
    Words2 sum = {0, 0};
    int32_t k = 0;
    for (; k + 16 <= length; k += 16) {
        Words4 x;
        std::memcpy(&x, key + k, 16);
        sum += HashGroup(x, secret.word + k / 4);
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

// The line a key was made from, and room for the key of the line it is compared with.
struct KeyedLine {
    const ScanSide* side;
    int32_t line;
    const char* key;
    int32_t length;
    char* other;
};

// True when the keyed line equals line of side under the options: by bytes, or by key where the
// keys are not the texts.
bool SameAsKeyed(const ScanContext* ctx, const KeyedLine& keyed, const ScanSide& side, int32_t line)
{
    if (ScanSameText(keyed.side, keyed.line, &side, line))
        return true;
    if (ScanKeysAreTexts(ctx, keyed.side) && ScanKeysAreTexts(ctx, &side))
        return false;
    const char* key;
    int32_t length = ScanKeyOf(ctx, &side, line, keyed.other, &key);
    return length == keyed.length && ScanSameBytes(key, keyed.key, length);
}

// The class of a keyed line, a new one when it is new; -1 when the probe grew longer than
// ProbeLimit.
int32_t ClassOf(ScanContext* ctx, ClassTable* table, const KeyedLine& keyed, int32_t globalLine)
{
    uint64_t hash = HashKey(table->secret, keyed.key, keyed.length);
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
            int32_t first = table->line[cls];
            if (SameAsKeyed(ctx, keyed, ctx->side[first >= n1], first >= n1 ? first - n1 : first))
                return cls;
        }
        index = (index + 1) & table->mask;
    }
    int32_t cls = ctx->classCount++;
    table->slot[index] = tag | (uint32_t)(cls + 1);
    table->line[cls] = (ScanIndex)globalLine;
    return cls;
}

// Numbers the lines between the common head and tail; false when a probe was too long.
bool NumberMiddle(ScanContext* ctx, ClassTable* table)
{
    char key[ScanKeyBufferBytes], other[ScanKeyBufferBytes];
    ctx->classCount = 0;
    for (int s = 0; s < 2; s++) {
        ScanSide& side = ctx->side[s];
        int32_t base = s == 0 ? 0 : ctx->side[0].lineCount;
        KeyedLine keyed = {&side, 0, nullptr, 0, other};
        for (int32_t line = ctx->head; line < side.lineCount - ctx->tail; line++) {
            keyed.line = line;
            keyed.length = ScanKeyOf(ctx, &side, line, key, &keyed.key);
            int32_t cls = ClassOf(ctx, table, keyed, base + line);
            if (cls < 0)
                return false;
            side.cls[line] = (ScanIndex)cls;
        }
    }
    return true;
}

// The length of the common beginning of a[0, size) and b[0, size) (forward), or of their common
// end, a and b then pointing past their last bytes (backward); compared 64 bytes at a time.
int32_t CommonBytes(const char* a, const char* b, int32_t size, bool backward)
{
    constexpr int32_t Chunk = 64;
    int32_t n = 0;
    while (n + Chunk <= size && std::memcmp(backward ? a - n - Chunk : a + n, backward ? b - n - Chunk : b + n, Chunk) == 0)
        n += Chunk;
    while (n < size && (backward ? a[-1 - n] == b[-1 - n] : a[n] == b[n]))
        n++;
    return n;
}

// Moves the common head and tail on over the lines that lie wholly in the files' common first or
// last bytes, at the same place in both: such lines are equal by bytes, the NUL that ends one
// standing where the other's ends too. One pass over the bytes takes the place of a comparison
// per line, which is most of the work on two files that differ in a few lines.
void SkipCommonBytes(ScanContext* ctx, int32_t* head, int32_t* tail)
{
    ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    int32_t size = a.size < b.size ? a.size : b.size;
    int32_t first = CommonBytes(a.data, b.data, size, false);
    int32_t h = *head, t = *tail;
    while (h < a.lineCount - t && h < b.lineCount - t && a.start[h] == b.start[h] &&
           (int32_t)a.start[h] + a.length[h] < first)
        h++;
    int32_t last = CommonBytes(a.data + a.size, b.data + b.size, size, true);
    while (t < a.lineCount - h && t < b.lineCount - h) {
        int32_t fromEnd = a.size - (int32_t)a.start[a.lineCount - 1 - t];
        if (fromEnd != b.size - (int32_t)b.start[b.lineCount - 1 - t] || fromEnd > last)
            break;
        t++;
    }
    *head = h, *tail = t;
}

// Extends the common head and tail from *head and *tail while the lines are equal (by bytes or by
// key), then gives the lines next to the middle that carry little content back to it, so that a
// blank line or a brace there can still join a moved block instead of the neighbour it equals.
void ExtendCommon(ScanContext* ctx, bool byKey, int32_t* head, int32_t* tail)
{
    ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    if (!byKey && a.utf8 == b.utf8)
        SkipCommonBytes(ctx, head, tail);
    auto same = [ctx, &a, &b, byKey](int32_t line1, int32_t line2) {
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

// Decides the encodings, matches the common head and tail at once (first by bytes, which needs no
// keys, then by key), gives the lines between them their classes (the head and tail get class
// -1), and allocates the per-class and per-line arrays of the later steps.
int16_t ScanNumberLines(ScanContext* ctx)
{
    ScanDecideEncodings(ctx);
    for (ScanSide& side : ctx->side) {
        int32_t n = side.lineCount;
        side.cls = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        side.partner = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        side.state = (uint8_t*)ScanAllocateZero(ctx, (size_t)n + 1, 1);
        side.mark = (uint8_t*)ScanAllocateZero(ctx, (size_t)n + 1, 1);
        side.list = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        side.compact = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        side.compactLine = (ScanIndex*)ScanAllocate(ctx, (size_t)n + 1, sizeof(ScanIndex));
        if (!side.cls || !side.partner || !side.state || !side.mark || !side.list || !side.compact ||
            !side.compactLine)
            return SCAN_ERR_MEMORY;
        for (int32_t line = 0; line < n; line++)
            side.partner[line] = -1, side.cls[line] = -1;
    }
    int32_t head = 0, tail = 0;
    ExtendCommon(ctx, false, &head, &tail);
    ExtendCommon(ctx, true, &head, &tail);
    for (int32_t k = 0; k < head; k++)
        ScanMatch(ctx, k, k, LineSame);
    for (int32_t k = 1; k <= tail; k++)
        ScanMatch(ctx, ctx->side[0].lineCount - k, ctx->side[1].lineCount - k, LineSame);
    ctx->head = head;
    ctx->tail = tail;
    int32_t middle = ctx->side[0].lineCount + ctx->side[1].lineCount - 2 * (head + tail);
    uint32_t slots = 16;
    while (slots < (uint32_t)middle * 2)
        slots *= 2;
    ClassTable table;
    table.line = (ScanIndex*)ScanAllocate(ctx, (size_t)middle + 1, sizeof(ScanIndex));
    if (!table.line)
        return SCAN_ERR_MEMORY;
    for (int32_t round = 0;; round++) {
        // Fresh zeroed memory: the system's pages come zeroed, so no pass clears them.
        table.slot = (uint32_t*)ScanAllocateZero(ctx, slots, sizeof(uint32_t));
        if (!table.slot)
            return SCAN_ERR_MEMORY;
        table.mask = slots - 1;
        MakeSecret(ctx, (uint64_t)round, &table.secret);
        table.bounded = round < RekeyLimit;
        if (NumberMiddle(ctx, &table))
            break;
        slots *= 2;
    }
    ctx->classes = (ScanClassCount*)ScanAllocateZero(ctx, (size_t)ctx->classCount + 1, sizeof(ScanClassCount));
    return ctx->classes ? SCAN_OK : SCAN_ERR_MEMORY;
}
