// Keys: a line as the options see it. Blanks and tabs are dropped (option 1) or each run of them
// becomes one blank and none at the line's end (option 2), letters are folded to lower case
// (option 4), and a Windows-1251 line compared with a UTF-8 file is written in UTF-8
// (encoding.cpp). Two lines are equal under the options exactly when their keys are equal.
//
// Keys are made sixteen bytes at a time: the ASCII letters of a group are folded with a few
// vector operations, its blanks found as one bit mask, and the group written out whole when it has
// no blank to drop, else run by run between its blanks. Only a group with a byte above 127 in a
// file whose keys are UTF-8 goes character by character. No key is kept: the numbering makes each
// line's key once, hashes it and lets it go, because writing keys out costs more in fresh memory
// than making the few that are needed again. This file also counts a line's letters and digits,
// which decide whether a block carries enough content to count as moved.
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

// Set bits of a 16-bit mask, by halves (the run-time library's routine is a call on processors
// without a population count instruction).
inline int32_t CountBits16(uint32_t x)
{
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (int32_t)((x + (x >> 8)) & 0x1Fu);
}

// Letters and digits of text[0, length), counted sixteen bytes at a time until there are at least
// limit; a group with a byte above 127 goes byte by byte. Reads up to 15 bytes past the end.
int32_t CountContent(const char* text, int32_t length, bool utf8, int32_t limit)
{
    const ScanBytes16 index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const unsigned char* p = (const unsigned char*)text;
    int32_t count = 0;
    for (int32_t k = 0; k < length && count < limit; k += 16) {
        ScanBytes16 x;
        std::memcpy(&x, text + k, 16);
        uint32_t valid = length - k >= 16 ? 0xFFFF : ScanMask16((ScanBytes16)(index < (char)(length - k)));
        if (ScanMask16(x) & valid) {
            for (int32_t j = k; j < k + 16 && j < length; j++) {
                unsigned c = p[j];
                count += utf8 && c >= 0x80 ? (c & 0xC0) == 0xC0 : Tables.letterOrDigit[c];
            }
            continue;
        }
        ScanBytes16 lower = x | 0x20;
        ScanBytes16 content = (ScanBytes16)(((lower > 'a' - 1) & (lower < 'z' + 1)) | ((x > '0' - 1) & (x < '9' + 1)));
        count += CountBits16(ScanMask16(content) & valid);
    }
    return count;
}

// How a key is made: the options, and the side's encodings.
struct KeyForm {
    bool fold;
    bool dropBlanks;
    bool collapseBlanks;
    bool utf8Keys;      // the key is UTF-8: bytes above 127 are decoded, folded and written again
    bool utf8;          // the line's own encoding
};

// The key being written: out, bytes used, and a blank that a collapsed run still owes.
struct KeyOut {
    char* out;
    int32_t used;
    bool pendingBlank;
};

// Writes the characters of text[k, end) (and of the character that starts before end) one by
// one; returns where the next character starts.
int32_t PutCharacters(const KeyForm& form, const char* text, int32_t k, int32_t end, int32_t length, KeyOut* key)
{
    while (k < end) {
        unsigned char c = (unsigned char)text[k];
        if ((c == ' ' || c == '\t') && (form.dropBlanks || form.collapseBlanks)) {
            key->pendingBlank = form.collapseBlanks;
            k++;
            continue;
        }
        if (key->pendingBlank) {
            key->out[key->used++] = ' ';
            key->pendingBlank = false;
        }
        if (!form.utf8Keys || c < 0x80) {
            key->out[key->used++] = (char)(form.fold ? Tables.lower[c] : c);
            k++;
            continue;
        }
        uint32_t ch;
        k += ScanDecodeChar(text + k, length - k, form.utf8, &ch);
        key->used += ScanPutUtf8(form.fold ? ScanFoldChar(ch) : ch, key->out + key->used);
    }
    return k;
}

// Writes the n bytes of group (already folded), less the blanks the form drops. keep has a bit
// for each byte that is no blank; the bytes between blanks are written as whole runs, each with
// one store of sixteen bytes (the key has room past its end for the excess), the runs found from
// the masks of their first and last bytes.
void PutGroup(const KeyForm& form, const char* group, int32_t n, uint32_t keep, KeyOut* key)
{
    uint32_t all = (1u << n) - 1;
    if (keep == all || !(form.dropBlanks || form.collapseBlanks)) {
        if (keep != 0 && key->pendingBlank) {
            key->out[key->used++] = ' ';
            key->pendingBlank = false;
        }
        std::memcpy(key->out + key->used, group, 16);
        key->used += n;
        return;
    }
    uint32_t firsts = keep & ~(keep << 1), lasts = keep & ~(keep >> 1);
    int32_t pos = 0;
    char* out = key->out;
    int32_t used = key->used;
    for (; firsts; firsts &= firsts - 1, lasts &= lasts - 1) {
        int32_t first = __builtin_ctz(firsts), last = __builtin_ctz(lasts);
        if (form.collapseBlanks && (key->pendingBlank || first > pos)) {
            out[used++] = ' ';
            key->pendingBlank = false;
        }
        std::memcpy(out + used, group + first, 16);
        used += last + 1 - first;
        pos = last + 1;
    }
    key->used = used;
    if (pos < n)
        key->pendingBlank = form.collapseBlanks;
}

// Writes the key of text[0, length) in form to out (room for ScanMaxKeyBytes + 1 + ScanSlackBytes
// bytes) and returns its length. Bytes up to 16 past the line's end are read but not used.
int32_t MakeKey(const KeyForm& form, const char* text, int32_t length, char* out)
{
    KeyOut key = {out, 0, false};
    int32_t k = 0;
    while (k < length) {
        int32_t n = length - k < 16 ? length - k : 16;
        uint32_t valid = (1u << n) - 1;
        ScanBytes16 x;
        std::memcpy(&x, text + k, 16);
        uint32_t high = ScanMask16(x) & valid;
        if (high && form.utf8Keys) {
            k = PutCharacters(form, text, k, k + n, length, &key);
            continue;
        }
        if (form.fold) {
            x |= (ScanBytes16)((x >= 'A') & (x <= 'Z')) & 0x20;
            for (uint32_t bits = high; bits; bits &= bits - 1) {
                int32_t j = __builtin_ctz(bits);
                x[j] = (char)Tables.lower[(unsigned char)x[j]];
            }
        }
        uint32_t blanks = ScanMask16((ScanBytes16)((x == ' ') | (x == '\t'))) & valid;
        char group[32];
        std::memcpy(group, &x, 16);
        PutGroup(form, group, n, valid & ~blanks, &key);
        k += n;
    }
    out[key.used] = 0;
    return key.used;
}

KeyForm FormOf(const ScanSide& side, uint16_t options)
{
    KeyForm form;
    form.fold = options & SCAN_IGNORECASE;
    form.dropBlanks = options & SCAN_IGNOREBLANKS;
    form.collapseBlanks = !form.dropBlanks && (options & SCAN_COLLAPSEBLANKS);
    form.utf8Keys = side.utf8Keys;
    form.utf8 = side.utf8;
    return form;
}

}  // namespace

bool ScanFoldsToItself(const char* text, int32_t length)
{
    for (int32_t k = 0; k < length; k += 16) {
        ScanBytes16 x;
        std::memcpy(&x, text + k, 16);
        uint32_t changes = ScanMask16(x | (ScanBytes16)((x >= 'A') & (x <= 'Z')));
        if (length - k < 16)
            changes &= (1u << (length - k)) - 1;
        if (changes)
            return false;
    }
    return true;
}

bool ScanHasHighBytes(const char* text, int32_t length)
{
    for (int32_t k = 0; k < length; k += 16) {
        ScanBytes16 x;
        std::memcpy(&x, text + k, 16);
        uint32_t high = ScanMask16(x);
        if (length - k < 16)
            high &= (1u << (length - k)) - 1;
        if (high)
            return true;
    }
    return false;
}

int32_t ScanContentOf(const ScanSide* side, int32_t line)
{
    int32_t count = CountContent(ScanLineText(side, line), side->length[line], side->utf8, ScanMovedContentMinimum);
    return count < ScanMovedContentMinimum ? count : ScanMovedContentMinimum;
}

bool ScanIsSubstantial(const ScanSide* side, int32_t line)
{
    return ScanContentOf(side, line) >= ScanMovedContentMinimum;
}

int32_t ScanMakeKey(const ScanSide* side, int32_t line, uint16_t options, char* out)
{
    return MakeKey(FormOf(*side, options), ScanLineText(side, line), side->length[line], out);
}

int32_t ScanMakeKeyOf(const ScanContext* ctx, const ScanSide* side, const char* text, int32_t length, char* buffer,
                      const char** key)
{
    if (ctx->options == 0 && !ScanHasHighBytes(text, length)) {
        *key = text;
        return length;
    }
    *key = buffer;
    return MakeKey(FormOf(*side, ctx->options), text, length, buffer);
}

bool ScanSameKeys(const ScanContext* ctx, const ScanSide* a, int32_t line1, const ScanSide* b, int32_t line2)
{
    if (ScanSameText(a, line1, b, line2))
        return true;
    if (ScanKeysAreTexts(ctx, a) && ScanKeysAreTexts(ctx, b))
        return false;
    char buffer1[ScanKeyBufferBytes], buffer2[ScanKeyBufferBytes];
    const char *key1, *key2;
    int32_t length1 = ScanKeyOf(ctx, a, line1, buffer1, &key1);
    int32_t length2 = ScanKeyOf(ctx, b, line2, buffer2, &key2);
    return length1 == length2 && ScanSameBytes(key1, key2, length1);
}

bool ScanIsWordByte(const ScanSide* side, unsigned char c)
{
    return c == '_' || (c >= 0x80 && side->utf8Keys) || Tables.letterOrDigit[c];
}
