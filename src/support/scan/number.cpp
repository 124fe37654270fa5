// Numbering: every line gets a class, a small number that is equal for two lines exactly when the
// lines are equal under the options, so that all later steps compare integers instead of texts.
//
// With options, each line is first rewritten into its key: blanks and tabs dropped (option 1) or
// runs of them turned into one blank and dropped at the end (option 2), letters folded to lower
// case (option 4). Keys are hashed and looked up in one open-addressing table of both files'
// lines; a hit is confirmed by comparing the keys, so a hash collision never joins two different
// lines. Case folding follows Windows-1251 (Latin and Cyrillic); a line that is valid UTF-8 with
// multi-byte characters is folded as UTF-8 instead (Latin and the basic Cyrillic letters), because
// folding its bytes as Windows-1251 would make different letters equal. This file also counts a
// line's letters and digits, which decide whether a block carries enough content to count as moved.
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

// Returns the length of the multi-byte UTF-8 character at text, or 0 when none starts there.
int Utf8Length(const unsigned char* text, const unsigned char* end)
{
    unsigned c = text[0];
    int len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || end - text < len)
        return 0;
    for (int k = 1; k < len; k++)
        if ((text[k] & 0xC0) != 0x80)
            return 0;
    return len;
}

// True when the line holds bytes above 127 and all of them form valid UTF-8 characters.
bool IsUtf8Line(const char* text, int32_t length)
{
    const unsigned char* p = (const unsigned char*)text;
    const unsigned char* end = p + length;
    bool multiByte = false;
    while (p < end) {
        if (*p < 0x80) {
            p++;
            continue;
        }
        int len = Utf8Length(p, end);
        if (len == 0)
            return false;
        multiByte = true;
        p += len;
    }
    return multiByte;
}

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

// Folds a two-byte UTF-8 Cyrillic capital (U+0400 to U+042F) to its small letter.
void FoldUtf8Cyrillic(unsigned char* lead, unsigned char* tail)
{
    if (*lead != 0xD0)
        return;
    if (*tail >= 0x80 && *tail <= 0x8F) {
        *lead = 0xD1;
        *tail += 0x10;
    } else if (*tail >= 0x90 && *tail <= 0x9F) {
        *tail += 0x20;
    } else if (*tail >= 0xA0 && *tail <= 0xAF) {
        *lead = 0xD1;
        *tail -= 0x20;
    }
}

// Writes the key of a line to out (room for length + 1 bytes) and returns its length.
int32_t MakeKey(const char* text, int32_t length, uint16_t options, bool utf8, char* out)
{
    bool dropBlanks = options & SCAN_IGNOREBLANKS;
    bool collapseBlanks = !dropBlanks && (options & SCAN_COLLAPSEBLANKS);
    bool fold = options & SCAN_IGNORECASE;
    int32_t used = 0;
    bool pendingBlank = false;
    for (int32_t k = 0; k < length; k++) {
        unsigned char c = (unsigned char)text[k];
        if ((c == ' ' || c == '\t') && (dropBlanks || collapseBlanks)) {
            pendingBlank = collapseBlanks;
            continue;
        }
        if (pendingBlank) {
            out[used++] = ' ';
            pendingBlank = false;
        }
        if (fold && !utf8) {
            out[used++] = (char)Tables.lower[c];
        } else if (fold && c >= 'A' && c <= 'Z') {
            out[used++] = (char)(c + 0x20);
        } else if (fold && c == 0xD0 && k + 1 < length) {
            unsigned char lead = c, tail = (unsigned char)text[++k];
            FoldUtf8Cyrillic(&lead, &tail);
            out[used++] = (char)lead;
            out[used++] = (char)tail;
        } else {
            out[used++] = (char)c;
        }
    }
    out[used] = 0;
    return used;
}

uint64_t HashKey(const char* key, int32_t length)
{
    // Multiply-and-fold over eight bytes at a time; the constants are the 64-bit golden ratio and
    // the finaliser of MurmurHash3, which spread short keys that differ in one byte well.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ (uint64_t)length;
    int32_t k = 0;
    for (; k + 8 <= length; k += 8) {
        uint64_t word;
        std::memcpy(&word, key + k, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, key + k, (size_t)(length - k));
    hash = (hash ^ tail) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

// The class table: a slot holds 16 bits of the key's hash above class + 1 (0 = empty), so that a
// probe rejects other keys without leaving the table; each class keeps its first line (side 0's
// lines first, then side 1's after them) for the comparison that confirms a hit.
struct ClassTable {
    uint32_t* slot;
    uint32_t mask;
    int32_t* line;
};

int32_t ClassOf(ScanContext* ctx, ClassTable* table, const char* key, int32_t length, int32_t globalLine)
{
    uint64_t hash = HashKey(key, length);
    uint32_t index = (uint32_t)hash & table->mask;
    uint32_t tag = (uint32_t)(hash >> 48) << 16;
    const int32_t n1 = ctx->side[0].lineCount;
    for (;;) {
        uint32_t entry = table->slot[index];
        if (entry == 0)
            break;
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

bool SameKey(const ScanSide& a, int32_t line1, const ScanSide& b, int32_t line2)
{
    return a.keyLength[line1] == b.keyLength[line2] &&
           std::memcmp(a.key[line1], b.key[line2], a.keyLength[line1]) == 0;
}

// Matches the common head and tail of the two files in place, as the alignment would, without
// giving them classes: a change in the middle of two large files then costs little more than
// reading them. The lines next to the middle that carry little content go back to it, so that a
// blank line or a brace there can still join a moved block instead of the neighbour it equals.
void TrimCommon(ScanContext* ctx)
{
    ScanSide& a = ctx->side[0];
    ScanSide& b = ctx->side[1];
    int32_t head = 0, tail = 0;
    while (head < a.lineCount && head < b.lineCount && SameKey(a, head, b, head))
        head++;
    while (tail < a.lineCount - head && tail < b.lineCount - head &&
           SameKey(a, a.lineCount - 1 - tail, b, b.lineCount - 1 - tail))
        tail++;
    if (head < a.lineCount && head < b.lineCount) {
        while (head > 0 && !ScanIsSubstantial(&a, head - 1))
            head--;
        while (tail > 0 && !ScanIsSubstantial(&a, a.lineCount - tail))
            tail--;
    }
    for (int32_t k = 0; k < head; k++)
        ScanMatch(ctx, k, k, LineSame);
    for (int32_t k = 1; k <= tail; k++)
        ScanMatch(ctx, a.lineCount - k, b.lineCount - k, LineSame);
    ctx->head = head;
    ctx->tail = tail;
}

bool HasHighBytes(const char* text, int32_t length)
{
    for (int32_t k = 0; k < length; k++)
        if ((unsigned char)text[k] >= 0x80)
            return true;
    return false;
}

// With options, writes every line's key into one arena; without, the keys are the lines.
int16_t MakeKeys(ScanContext* ctx, ScanSide* side)
{
    int32_t n = side->lineCount;
    if (!ctx->options) {
        side->key = side->text;
        side->keyLength = side->length;
        return SCAN_OK;
    }
    side->key = (const char**)ScanAllocate(ctx, (size_t)n + 1, sizeof(const char*));
    side->keyLength = (uint16_t*)ScanAllocate(ctx, (size_t)n + 1, sizeof(uint16_t));
    char* arena = (char*)ScanAllocate(ctx, (size_t)side->size + (size_t)n + 1, 1);
    if (!side->key || !side->keyLength || !arena)
        return SCAN_ERR_MEMORY;
    bool fold = ctx->options & SCAN_IGNORECASE;
    for (int32_t line = 0; line < n; line++) {
        const char* text = side->text[line];
        int32_t length = side->length[line];
        bool utf8 = fold && HasHighBytes(text, length) && IsUtf8Line(text, length);
        side->key[line] = arena;
        side->keyLength[line] = (uint16_t)MakeKey(text, length, ctx->options, utf8, arena);
        arena += side->keyLength[line] + 1;
    }
    return SCAN_OK;
}

}  // namespace

// Letters and digits of a line; a multi-byte UTF-8 character counts as one letter.
int32_t ScanContentOf(const ScanSide* side, int32_t line)
{
    const char* text = side->text[line];
    int32_t length = side->length[line];
    bool utf8 = HasHighBytes(text, length) && IsUtf8Line(text, length);
    return CountContent(text, length, utf8);
}

bool ScanIsSubstantial(const ScanSide* side, int32_t line)
{
    return ScanContentOf(side, line) >= ScanMovedContentMinimum;
}

// Gives both files' lines their keys and classes (the common head and tail are matched at once
// and get class -1), and allocates the per-class and per-line arrays of the later steps.
int16_t ScanNumberLines(ScanContext* ctx)
{
    for (ScanSide& side : ctx->side) {
        int16_t result = MakeKeys(ctx, &side);
        if (result != SCAN_OK)
            return result;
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
    TrimCommon(ctx);
    int32_t middle = ctx->side[0].lineCount + ctx->side[1].lineCount - 2 * (ctx->head + ctx->tail);
    uint32_t slots = 16;
    while (slots < (uint32_t)middle * 2)
        slots *= 2;
    ClassTable table;
    table.slot = (uint32_t*)ScanAllocateZero(ctx, slots, sizeof(uint32_t));
    table.mask = slots - 1;
    table.line = (int32_t*)ScanAllocate(ctx, (size_t)middle + 1, sizeof(int32_t));
    if (!table.slot || !table.line)
        return SCAN_ERR_MEMORY;
    for (int s = 0; s < 2; s++) {
        ScanSide& side = ctx->side[s];
        int32_t base = s == 0 ? 0 : ctx->side[0].lineCount;
        for (int32_t line = ctx->head; line < side.lineCount - ctx->tail; line++)
            side.cls[line] = (ScanIndex)ClassOf(ctx, &table, side.key[line], side.keyLength[line], base + line);
    }
    ctx->classes = (ScanClassCount*)ScanAllocateZero(ctx, (size_t)ctx->classCount + 1, sizeof(ScanClassCount));
    return ctx->classes ? SCAN_OK : SCAN_ERR_MEMORY;
}
