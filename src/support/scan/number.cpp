// Numbering: every line gets a class, a small number that is equal for two lines exactly when the
// lines are equal under the options, so that all later steps compare integers instead of texts.
//
// The common head and tail of the two files are matched first, by bytes and then by key, so that
// a change in the middle of two large files costs little more than reading them. Each line between
// them is rewritten into its key where needed: blanks and tabs dropped (option 1) or runs of them
// turned into one blank and dropped at the end (option 2), letters folded to lower case (option 4),
// and a Windows-1251 line compared with a UTF-8 file written in UTF-8 (encoding.cpp). Keys are
// hashed under a key drawn for each compare (a universal hash, which no file can steer) and looked
// up in one open-addressing table of both files' lines, with the probe length bounded; a hit is confirmed by comparing the keys, so a hash
// collision never joins two different lines. This file also counts a line's letters and digits,
// which decide whether a block carries enough content to count as moved.
#include <chrono>
#include <cstdint>
#include <cstring>

#include "support/scan/scanint.h"

namespace {

constexpr bool IsLetter1251(unsigned c)
{
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return true;
    if (c >= 0xC0)
        return true;
    switch (c) {
    case 0x80: case 0x81: case 0x83: case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F:
    case 0x90: case 0x9A: case 0x9C: case 0x9D: case 0x9E: case 0x9F: case 0xA1: case 0xA2:
    case 0xA3: case 0xA5: case 0xA8: case 0xAA: case 0xAF: case 0xB2: case 0xB3: case 0xB4:
    case 0xB8: case 0xBA: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
        return true;
    default:
        return false;
    }
}

// Windows-1251 lower case: A-Z, the Cyrillic capitals 0xC0-0xDF and the capitals of the other
// Cyrillic alphabets, each paired with its small letter.
constexpr unsigned Lower1251(unsigned c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDF)
        return c + 0x20;
    switch (c) {
    case 0x80: return 0x90;
    case 0x81: return 0x83;
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8D: return 0x9D;
    case 0x8E: return 0x9E;
    case 0x8F: return 0x9F;
    case 0xA1: return 0xA2;
    case 0xA3: return 0xBC;
    case 0xA5: return 0xB4;
    case 0xA8: return 0xB8;
    case 0xAA: return 0xBA;
    case 0xAF: return 0xBF;
    case 0xB2: return 0xB3;
    case 0xBD: return 0xBE;
    default: return c;
    }
}

struct CharTables {
    unsigned char lower[256];
    bool letterOrDigit[256];
};

constexpr CharTables MakeTables()
{
    CharTables tables{};
    for (unsigned c = 0; c < 256; c++) {
        tables.lower[c] = (unsigned char)Lower1251(c);
        tables.letterOrDigit[c] = IsLetter1251(c) || (c >= '0' && c <= '9');
    }
    return tables;
}

constexpr CharTables Tables = MakeTables();

int32_t CountContent(const char* text, int32_t length, bool utf8)
{
    const unsigned char* p = (const unsigned char*)text;
    int32_t count = 0;
    for (int32_t k = 0; k < length; k++) {
        unsigned c = p[k];
        if (utf8 && c >= 0x80)
            count += (c & 0xC0) == 0xC0;
        else
            count += Tables.letterOrDigit[c];
    }
    return count;
}

bool HasHighBytes(const char* text, int32_t length)
{
    for (int32_t k = 0; k < length; k++)
        if ((unsigned char)text[k] >= 0x80)
            return true;
    return false;
}

// Writes the key of a line of side to out (room for ScanMaxKeyBytes + 1 bytes) and returns its length.
// Keys of two Windows-1251 files stay in Windows-1251 and fold by table; every other key is the
// line's characters in UTF-8.
int32_t MakeKey(const ScanSide& side, const char* text, int32_t length, uint16_t options, char* out)
{
    bool dropBlanks = options & SCAN_IGNOREBLANKS;
    bool collapseBlanks = !dropBlanks && (options & SCAN_COLLAPSEBLANKS);
    bool fold = options & SCAN_IGNORECASE;
    int32_t used = 0;
    bool pendingBlank = false;
    for (int32_t k = 0; k < length;) {
        unsigned char c = (unsigned char)text[k];
        if ((c == ' ' || c == '\t') && (dropBlanks || collapseBlanks)) {
            pendingBlank = collapseBlanks;
            k++;
            continue;
        }
        if (pendingBlank) {
            out[used++] = ' ';
            pendingBlank = false;
        }
        if (!side.utf8Keys || c < 0x80) {
            out[used++] = (char)(fold ? Tables.lower[c] : c);
            k++;
            continue;
        }
        uint32_t ch;
        k += ScanDecodeChar(text + k, length - k, side.utf8, &ch);
        used += ScanPutUtf8(fold ? ScanFoldChar(ch) : ch, out + used);
    }
    out[used] = 0;
    return used;
}

// A line needs a key of its own when the options rewrite it, or when it is a Windows-1251 line with
// letters beyond ASCII that is compared with a UTF-8 file.
bool NeedsKey(const ScanContext* ctx, const ScanSide& side, int32_t line)
{
    return ctx->options || (side.utf8Keys && !side.utf8 && HasHighBytes(side.text[line], side.length[line]));
}

// The line hash is NH (the universal hash of UMAC) under a key drawn for each compare: pairs of
// 32-bit words of the line, each word plus a key word, multiplied and summed. For any two different
// lines the chance that they hash alike is at most 2^-32 over the draw of the key, so a file made
// in advance cannot steer its lines into one chain of the table, however it was made; and the hash
// costs one multiplication per eight bytes. The line's length, times a key word of its own, is added
// (lines of different lengths are padded differently), and a fixed finaliser spreads the sum into
// the bits the table uses.
constexpr int32_t HashKeyWords = (ScanMaxKeyBytes + 8) / 4 + 2;

struct HashSecret {
    uint32_t word[HashKeyWords];
    uint64_t lengthKey;
};

uint64_t HashKey(const HashSecret& secret, const char* key, int32_t length)
{
    uint64_t sum = 0;
    int32_t k = 0;
    for (; k + 8 <= length; k += 8) {
        uint32_t low, high;
        std::memcpy(&low, key + k, 4);
        std::memcpy(&high, key + k + 4, 4);
        sum += (uint64_t)(uint32_t)(low + secret.word[k / 4]) * (uint32_t)(high + secret.word[k / 4 + 1]);
    }
    uint64_t last = 0;
    std::memcpy(&last, key + k, (size_t)(length - k));
    sum += (uint64_t)(uint32_t)((uint32_t)last + secret.word[k / 4]) *
           (uint32_t)((uint32_t)(last >> 32) + secret.word[k / 4 + 1]);
    sum += (uint64_t)length * secret.lengthKey;
    sum ^= sum >> 33;
    sum *= 0xFF51AFD7ED558CCDull;
    sum ^= sum >> 33;
    sum *= 0xC4CEB9FE1A85EC53ull;
    return sum ^ (sum >> 33);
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
    int32_t* line;
    HashSecret secret;
    bool bounded;
};

// The class of a key, a new one when it is new; -1 when the probe grew longer than ProbeLimit.
int32_t ClassOf(ScanContext* ctx, ClassTable* table, const char* key, int32_t length, int32_t globalLine)
{
    uint64_t hash = HashKey(table->secret, key, length);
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
            const ScanSide& side = ctx->side[first >= n1];
            int32_t line = first >= n1 ? first - n1 : first;
            if (side.keyLength[line] == length && std::memcmp(side.key[line], key, (size_t)length) == 0)
                return cls;
        }
        index = (index + 1) & table->mask;
    }
    int32_t cls = ctx->classCount++;
    table->slot[index] = tag | (uint32_t)(cls + 1);
    table->line[cls] = globalLine;
    return cls;
}

// Numbers the lines between the common head and tail; 0 when a probe was too long.
bool NumberMiddle(ScanContext* ctx, ClassTable* table, uint32_t slots)
{
    std::memset(table->slot, 0, slots * sizeof(uint32_t));
    ctx->classCount = 0;
    for (int s = 0; s < 2; s++) {
        ScanSide& side = ctx->side[s];
        int32_t base = s == 0 ? 0 : ctx->side[0].lineCount;
        for (int32_t line = ctx->head; line < side.lineCount - ctx->tail; line++) {
            int32_t cls = ClassOf(ctx, table, side.key[line], side.keyLength[line], base + line);
            if (cls < 0)
                return false;
            side.cls[line] = (ScanIndex)cls;
        }
    }
    return true;
}

bool SameKey(const ScanSide& a, int32_t line1, const ScanSide& b, int32_t line2)
{
    return a.keyLength[line1] == b.keyLength[line2] &&
           std::memcmp(a.key[line1], b.key[line2], a.keyLength[line1]) == 0;
}

// Equal bytes mean equal lines under any options, unless the files differ in encoding and the
// line has bytes above 127.
bool SameBytes(const ScanContext* ctx, int32_t line1, int32_t line2)
{
    const ScanSide& a = ctx->side[0];
    const ScanSide& b = ctx->side[1];
    return a.length[line1] == b.length[line2] &&
           std::memcmp(a.text[line1], b.text[line2], a.length[line1]) == 0 &&
           (a.utf8 == b.utf8 || !HasHighBytes(a.text[line1], a.length[line1]));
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
    while (h < a.lineCount - t && h < b.lineCount - t && a.text[h] - a.data == b.text[h] - b.data &&
           a.text[h] - a.data + a.length[h] < first)
        h++;
    int32_t last = CommonBytes(a.data + a.size, b.data + b.size, size, true);
    while (t < a.lineCount - h && t < b.lineCount - h) {
        int32_t fromEnd = a.size - (int32_t)(a.text[a.lineCount - 1 - t] - a.data);
        if (fromEnd != b.size - (int32_t)(b.text[b.lineCount - 1 - t] - b.data) || fromEnd > last)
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
    int32_t h = *head, t = *tail;
    while (h < a.lineCount - t && h < b.lineCount - t && (byKey ? SameKey(a, h, b, h) : SameBytes(ctx, h, h)))
        h++;
    while (t < a.lineCount - h && t < b.lineCount - h &&
           (byKey ? SameKey(a, a.lineCount - 1 - t, b, b.lineCount - 1 - t)
                  : SameBytes(ctx, a.lineCount - 1 - t, b.lineCount - 1 - t)))
        t++;
    if (h < a.lineCount && h < b.lineCount) {
        while (h > 0 && !ScanIsSubstantial(&a, h - 1))
            h--;
        while (t > 0 && !ScanIsSubstantial(&a, a.lineCount - t))
            t--;
    }
    *head = h, *tail = t;
}

// Writes the keys of the lines [from, to) that need one into one arena; every other line is its
// own key (and without options, in a file whose keys keep its encoding, every line is).
int16_t MakeKeys(ScanContext* ctx, ScanSide* side, int32_t from, int32_t to)
{
    int32_t n = side->lineCount;
    bool grows = side->utf8Keys && !side->utf8;
    if (!ctx->options && !grows) {
        side->key = side->text;
        side->keyLength = side->length;
        return SCAN_OK;
    }
    side->key = (const char**)ScanAllocate(ctx, (size_t)n + 1, sizeof(const char*));
    side->keyLength = (uint16_t*)ScanAllocate(ctx, (size_t)n + 1, sizeof(uint16_t));
    if (!side->key || !side->keyLength)
        return SCAN_ERR_MEMORY;
    for (int32_t line = 0; line < n; line++)
        side->key[line] = side->text[line], side->keyLength[line] = side->length[line];
    char* arena = (char*)ScanAllocate(ctx, (size_t)side->size * (grows ? 3 : 1) + (size_t)n + 1, 1);
    if (!arena)
        return SCAN_ERR_MEMORY;
    for (int32_t line = from; line < to; line++) {
        if (!NeedsKey(ctx, *side, line))
            continue;
        side->key[line] = arena;
        side->keyLength[line] = (uint16_t)MakeKey(*side, side->text[line], side->length[line], ctx->options, arena);
        arena += side->keyLength[line] + 1;
    }
    return SCAN_OK;
}

}  // namespace

// Letters and digits of a line; a multi-byte UTF-8 character counts as one letter.
int32_t ScanContentOf(const ScanSide* side, int32_t line)
{
    return CountContent(side->text[line], side->length[line], side->utf8);
}

bool ScanIsSubstantial(const ScanSide* side, int32_t line)
{
    return ScanContentOf(side, line) >= ScanMovedContentMinimum;
}

int32_t ScanMakeKey(const ScanSide* side, int32_t line, uint16_t options, char* out)
{
    return MakeKey(*side, side->text[line], side->length[line], options, out);
}

bool ScanIsWordByte(const ScanSide* side, unsigned char c)
{
    return c == '_' || (c >= 0x80 && side->utf8Keys) || Tables.letterOrDigit[c];
}

bool ScanSameLines(const ScanContext* ctx, int s, int32_t line1, int32_t line2)
{
    const ScanSide& side = ctx->side[s];
    if (side.cls[line1] >= 0 && side.cls[line2] >= 0)
        return side.cls[line1] == side.cls[line2];
    char key1[ScanMaxKeyBytes + 1], key2[ScanMaxKeyBytes + 1];
    int32_t length1 = MakeKey(side, side.text[line1], side.length[line1], ctx->options, key1);
    int32_t length2 = MakeKey(side, side.text[line2], side.length[line2], ctx->options, key2);
    return length1 == length2 && std::memcmp(key1, key2, (size_t)length1) == 0;
}

// Decides the encodings, matches the common head and tail at once (first by bytes, which needs no
// keys, then by key), gives the lines between them their keys and classes (the head and tail get
// class -1), and allocates the per-class and per-line arrays of the later steps.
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
    for (ScanSide& side : ctx->side) {
        int16_t result = MakeKeys(ctx, &side, head, side.lineCount - tail);
        if (result != SCAN_OK)
            return result;
    }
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
    table.line = (int32_t*)ScanAllocate(ctx, (size_t)middle + 1, sizeof(int32_t));
    if (!table.line)
        return SCAN_ERR_MEMORY;
    for (int32_t round = 0;; round++) {
        table.slot = (uint32_t*)ScanAllocate(ctx, slots, sizeof(uint32_t));
        if (!table.slot)
            return SCAN_ERR_MEMORY;
        table.mask = slots - 1;
        MakeSecret(ctx, (uint64_t)round, &table.secret);
        table.bounded = round < RekeyLimit;
        if (NumberMiddle(ctx, &table, slots))
            break;
        slots *= 2;
    }
    ctx->classes = (ScanClassCount*)ScanAllocateZero(ctx, (size_t)ctx->classCount + 1, sizeof(ScanClassCount));
    return ctx->classes ? SCAN_OK : SCAN_ERR_MEMORY;
}
