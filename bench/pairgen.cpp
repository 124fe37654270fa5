// The pair makers of pairgen.h. Lines are built from a small vocabulary and a serial number, so
// that lines read like code or settings and every line made is distinct where it should be.
#include "pairgen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t PairLines = 16000;

// The most lines each of two files of the same length may hold: together they stay within the
// engine's limit of 32,767.
constexpr int32_t MaxPairLines = 16383;

// A small deterministic random source (splitmix64), the same on every platform and library.
struct Rng {
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int32_t Below(int32_t n) { return (int32_t)(Next() % (uint64_t)n); }
};

const char* const Words[] = {
    "alpha", "buffer", "count", "delta", "entry", "frame", "group", "handle", "index", "jitter",
    "kernel", "length", "margin", "number", "offset", "packet", "quota", "record", "status", "table",
    "update", "value", "window", "extent", "yield", "zone", "cursor", "device", "filter", "header",
};
constexpr int32_t WordCount = sizeof Words / sizeof Words[0];

// A code-like line whose serial number makes it distinct; tag tells the kinds of line apart.
std::string CodeLine(Rng& rng, const char* tag, int32_t serial, int32_t firstWord)
{
    static const char* const Indents[] = {"", "    ", "        ", "\t"};
    char line[160];
    std::snprintf(line, sizeof line, "%s%s_%s = %s(%s, %s%d); // %s", Indents[rng.Below(4)],
                  Words[firstWord % WordCount], Words[rng.Below(WordCount)], Words[rng.Below(WordCount)],
                  Words[rng.Below(WordCount)], tag, serial, Words[rng.Below(WordCount)]);
    return line;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

std::vector<std::string> CodeLines(Rng& rng, const char* tag, int32_t count)
{
    std::vector<std::string> lines;
    for (int32_t k = 0; k < count; k++)
        lines.push_back(CodeLine(rng, tag, k, rng.Below(WordCount)));
    return lines;
}

// The edit of a line: its first word replaced by the next word of the vocabulary, the rest kept,
// so that the edited line resembles its original and equals no other line.
std::string EditLine(const std::string& line)
{
    size_t start = line.find_first_not_of(" \t");
    size_t end = line.find('_', start);
    std::string word = line.substr(start, end - start);
    int32_t k = 0;
    while (k < WordCount && word != Words[k])
        k++;
    return line.substr(0, start) + Words[(k + 1) % WordCount] + line.substr(end);
}

// Applies the edits of MakeEditedPair to base: only lines for which eligible is true are edited,
// deleted, moved or have a line inserted before them.
BenchPair ApplyEdits(Rng& rng, const std::vector<std::string>& base, const std::vector<bool>& eligible,
                         EditCounts* counts)
{
    const int32_t n = (int32_t)base.size();
    enum Op : uint8_t { Keep, Edit, Delete, InsertBefore, MovedAway };
    std::vector<uint8_t> op((size_t)n, Keep);
    std::vector<int32_t> blockAt((size_t)n + 1, -1);   // destination: block that goes before line
    // Three blocks of 20, each taken from one part of the file and put down about a third of the
    // file away, so that keeping the block in place would cost far more lines than moving it.
    const int32_t BlockLines = 20;
    int32_t sources[3] = {n / 8, n / 2, 3 * n / 4};
    int32_t targets[3] = {n / 2 - n / 10, 7 * n / 8, n / 4};
    std::vector<bool> reserved((size_t)n, false);
    for (int b = 0; b < 3; b++) {
        while (!eligible[(size_t)sources[b]])
            sources[b]++;
        while (!eligible[(size_t)targets[b]])
            targets[b]++;
        for (int32_t k = sources[b] - 1; k <= sources[b] + BlockLines; k++)
            reserved[(size_t)k] = true;
        for (int32_t k = targets[b] - 1; k <= targets[b] + 1; k++)
            reserved[(size_t)k] = true;
        for (int32_t k = 0; k < BlockLines; k++)
            op[(size_t)(sources[b] + k)] = MovedAway;
        blockAt[(size_t)targets[b]] = b;
    }
    std::vector<int32_t> free;
    for (int32_t k = 0; k < n; k++)
        if (eligible[(size_t)k] && !reserved[(size_t)k])
            free.push_back(k);
    for (size_t k = free.size(); k > 1; k--)
        std::swap(free[k - 1], free[(size_t)rng.Below((int32_t)k)]);
    int32_t contentLines = 0;
    for (int32_t k = 0; k < n; k++)
        contentLines += eligible[(size_t)k];
    const int32_t edits = contentLines * 5 / 100, inserts = contentLines * 2 / 100, deletes = inserts;
    for (int32_t k = 0; k < edits + inserts + deletes; k++)
        op[(size_t)free[(size_t)k]] = k < edits ? Edit : k < edits + inserts ? InsertBefore : Delete;
    std::vector<std::string> second;
    for (int32_t k = 0; k < n; k++) {
        if (blockAt[(size_t)k] >= 0)
            for (int32_t s = 0; s < BlockLines; s++)
                second.push_back(base[(size_t)(sources[blockAt[(size_t)k]] + s)]);
        switch (op[(size_t)k]) {
        case Keep: second.push_back(base[(size_t)k]); break;
        case Edit: second.push_back(EditLine(base[(size_t)k])); break;
        case Delete: break;
        case InsertBefore:
            second.push_back(CodeLine(rng, "inserted", k, rng.Below(WordCount)));
            second.push_back(base[(size_t)k]);
            break;
        case MovedAway: break;
        }
    }
    if (counts)
        *counts = EditCounts{n - edits - deletes - 3 * BlockLines, 3 * BlockLines, edits + deletes, edits + inserts};
    return BenchPair{"", Join(base), Join(second)};
}

}  // namespace

BenchPair MakeEditedPair(EditCounts* counts)
{
    Rng rng{1};
    std::vector<std::string> base = CodeLines(rng, "n", PairLines);
    BenchPair pair = ApplyEdits(rng, base, std::vector<bool>(PairLines, true), counts);
    pair.name = "edited";
    return pair;
}

BenchPair MakeBracePair()
{
    Rng rng{2};
    std::vector<std::string> base;
    std::vector<bool> eligible;
    for (int32_t k = 0; k < PairLines; k++) {
        bool filler = k % 2 == 1;
        base.push_back(filler ? (rng.Below(2) ? "}" : "") : CodeLine(rng, "n", k, rng.Below(WordCount)));
        eligible.push_back(!filler);
    }
    BenchPair pair = ApplyEdits(rng, base, eligible, nullptr);
    pair.name = "braces";
    return pair;
}

BenchPair MakeDisjointPair()
{
    Rng rng{3};
    return BenchPair{"disjoint", Join(CodeLines(rng, "left", PairLines)), Join(CodeLines(rng, "right", PairLines))};
}

BenchPair MakeOneChangePair()
{
    Rng rng{4};
    std::vector<std::string> base = CodeLines(rng, "n", PairLines);
    std::vector<std::string> second = base;
    second[PairLines / 2] = EditLine(second[PairLines / 2]);
    return BenchPair{"onechange", Join(base), Join(second)};
}

BenchPair MakeIniPair()
{
    Rng rng{5};
    // Settings that many sections share, as real INI files repeat them.
    static const char* const Common[] = {"Enabled=1", "Enabled=0", "Visible=1", "Count=3", "Mode=auto"};
    const int32_t Sections = 1000;
    std::vector<std::string> sections;
    for (int32_t s = 0; s < Sections; s++) {
        std::string text = "[" + std::string(Words[rng.Below(WordCount)]) + " " + std::to_string(s) + "]\n";
        int32_t keys = 3 + rng.Below(6);
        for (int32_t k = 0; k < keys; k++) {
            if (rng.Below(3) == 0) {
                text += Common[rng.Below(5)];
            } else {
                text += std::string(Words[rng.Below(WordCount)]) + "Path=C:\\" + Words[rng.Below(WordCount)] +
                        "\\" + std::to_string(s * 10 + k);
            }
            text += '\n';
        }
        sections.push_back(text + "\n");
    }
    std::vector<std::string> shuffled = sections;
    for (size_t k = shuffled.size(); k > 1; k--)
        std::swap(shuffled[k - 1], shuffled[(size_t)rng.Below((int32_t)k)]);
    BenchPair pair{"ini", "", ""};
    for (int32_t s = 0; s < Sections; s++) {
        pair.first += sections[(size_t)s];
        pair.second += shuffled[(size_t)s];
    }
    return pair;
}

BenchPair MakeShuffledPair()
{
    Rng rng{6};
    std::vector<std::string> base = CodeLines(rng, "n", PairLines);
    std::vector<std::string> shuffled = base;
    for (size_t k = shuffled.size(); k > 1; k--)
        std::swap(shuffled[k - 1], shuffled[(size_t)rng.Below((int32_t)k)]);
    return BenchPair{"shuffled", Join(base), Join(shuffled)};
}

BenchPair MakeEightLinePair()
{
    Rng rng{7};
    std::vector<std::string> eight = CodeLines(rng, "n", 8);
    std::vector<std::string> first, second;
    for (int32_t k = 0; k < PairLines; k++) {
        first.push_back(eight[(size_t)rng.Below(8)]);
        second.push_back(eight[(size_t)rng.Below(8)]);
    }
    return BenchPair{"eightlines", Join(first), Join(second)};
}

namespace {

// The state of the former line hash after one eight-byte word.
uint64_t FormerHashStep(uint64_t hash, uint64_t word)
{
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// True when the word holds no NUL and no line end, so that it can stand inside a line.
bool FitsInLine(uint64_t word)
{
    for (int k = 0; k < 8; k++) {
        unsigned c = (unsigned)(word >> (8 * k)) & 0xFF;
        if (c == 0 || c == '\n' || c == '\r')
            return false;
    }
    return true;
}

}  // namespace

BenchPair MakeCollidingPair()
{
    // Lines of three words: a fixed one, a free one X and a third Y chosen so that the hash state
    // after Y is the same constant for every line: Y = state(X) ^ constant. Y is any eight bytes
    // but NUL and line ends (nine Xs in ten give one); X counts through the capitals.
    const int32_t Length = 24;
    const uint64_t Constant = 0x5F5F5F5F5F5F5F5Full;
    char prefix[9] = "collide_";
    uint64_t first;
    std::memcpy(&first, prefix, 8);
    uint64_t start = FormerHashStep(0x9E3779B97F4A7C15ull ^ (uint64_t)Length, first);
    std::vector<std::string> lines;
    char x[9] = "AAAAAAAA";
    for (;;) {
        for (int k = 0; k < 8 && ++x[k] > 'Z'; k++)     // the next X, as an odometer
            x[k] = 'A';
        if ((int32_t)lines.size() == PairLines)
            break;
        uint64_t wordX;
        std::memcpy(&wordX, x, 8);
        uint64_t wordY = FormerHashStep(start, wordX) ^ Constant;
        if (!FitsInLine(wordY))
            continue;
        char line[Length + 1];
        std::memcpy(line, prefix, 8);
        std::memcpy(line + 8, x, 8);
        std::memcpy(line + 16, &wordY, 8);
        line[Length] = 0;
        lines.push_back(line);
    }
    std::vector<std::string> reversed(lines.rbegin(), lines.rend());
    return BenchPair{"collide", Join(lines), Join(reversed)};
}

BenchPair MakeLongLinePair()
{
    Rng rng{9};
    std::vector<std::string> first, second;
    for (int32_t k = 0; k < 4000; k++) {
        std::string line = std::to_string(k);
        while (line.size() < 541)
            line += std::string(" ") + Words[rng.Below(WordCount)];
        line.resize(541);
        first.push_back(line + "a");
        second.push_back(line + "b");
    }
    return BenchPair{"longlines", Join(first), Join(second)};
}

BenchPair MakeNearRunsPair()
{
    Rng rng{10};
    std::string common;
    while (common.size() < 250)
        common += std::string(Words[rng.Below(WordCount)]) + " ";
    std::vector<std::string> first, second;
    for (int32_t k = 0; k < 8000; k++) {
        std::string line = common + std::to_string(k) + " " + Words[rng.Below(WordCount)] + " " + common;
        first.push_back(line);
        if ((k / 40) % 2 == 1)
            line.replace(250, 2, Words[rng.Below(WordCount)]);
        second.push_back(line);
    }
    return BenchPair{"nearruns", Join(first), Join(second)};
}

BenchPair MakeMiddleChangePair()
{
    Rng rng{11};
    std::vector<std::string> base = CodeLines(rng, "n", MaxPairLines);
    std::vector<std::string> second = base;
    second[MaxPairLines / 2] = EditLine(second[MaxPairLines / 2]);
    return BenchPair{"middle", Join(base), Join(second)};
}

BenchPair MakeRepeatsPair()
{
    Rng rng{12};
    std::vector<std::string> two = CodeLines(rng, "n", 2);
    return BenchPair{"repeats", Join(std::vector<std::string>(MaxPairLines, two[0])),
                     Join(std::vector<std::string>(MaxPairLines, two[1]))};
}

BenchPair MakeLastCharacterPair()
{
    Rng rng{13};
    std::vector<std::string> first, second;
    for (int32_t k = 0; k < MaxPairLines + 1; k++) {
        std::string line = std::to_string(k);
        while (line.size() < 541)
            line += std::string(" ") + Words[rng.Below(WordCount)];
        line.resize(541);
        first.push_back(line + "a");
        if (k < MaxPairLines)
            second.push_back(line + "b");
    }
    return BenchPair{"lastchar", Join(first), Join(second)};
}

BenchPair MakeSharedHeadPair()
{
    Rng rng{14};
    std::string head;
    while (head.size() < 500)
        head += std::string(Words[rng.Below(WordCount)]) + " ";
    head.resize(500);
    // Every line of both files behind the same 500 characters: a serial and three words. One line
    // in twenty has its last word replaced, one in fifty is deleted and one in fifty has a line
    // inserted before it.
    auto line = [&rng, &head](const char* tag, int32_t serial) {
        return head + tag + std::to_string(serial) + " " + Words[rng.Below(WordCount)] + " " +
               Words[rng.Below(WordCount)] + " " + Words[rng.Below(WordCount)];
    };
    std::vector<std::string> first, second;
    for (int32_t k = 0; k < PairLines; k++) {
        first.push_back(line("n", k));
        if (k % 50 == 7)
            continue;
        if (k % 50 == 31)
            second.push_back(line("inserted", k));
        if (k % 20 == 3)
            second.push_back(first.back().substr(0, first.back().rfind(' ') + 1) + Words[rng.Below(WordCount)] + "s");
        else
            second.push_back(first.back());
    }
    return BenchPair{"sharedhead", Join(first), Join(second)};
}

BenchPair MakeOverLimitPair()
{
    Rng rng{15};
    std::vector<std::string> lines;
    for (int32_t k = 0; k < 32767; k++) {
        std::string line = std::to_string(k);
        while (line.size() < 542)
            line += std::string(" ") + Words[rng.Below(WordCount)];
        line.resize(542);
        lines.push_back(line);
    }
    std::string text = Join(lines);
    return BenchPair{"overlimit", text, text};
}

std::vector<BenchPair> MakeAllPairs()
{
    std::vector<BenchPair> pairs;
    pairs.push_back(MakeEditedPair(nullptr));
    pairs.push_back(MakeBracePair());
    pairs.push_back(MakeDisjointPair());
    pairs.push_back(MakeOneChangePair());
    pairs.push_back(MakeIniPair());
    pairs.push_back(MakeShuffledPair());
    pairs.push_back(MakeEightLinePair());
    pairs.push_back(MakeCollidingPair());
    pairs.push_back(MakeLongLinePair());
    pairs.push_back(MakeNearRunsPair());
    pairs.push_back(MakeMiddleChangePair());
    pairs.push_back(MakeRepeatsPair());
    pairs.push_back(MakeLastCharacterPair());
    pairs.push_back(MakeSharedHeadPair());
    return pairs;
}
