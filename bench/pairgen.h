// Synthetic pairs of files for the comparison engine's tests and benchmarks.
//
// Each maker builds both files in memory from a fixed seed, so every run (and every machine) sees
// the same pair. The edited pair knows exactly what it did, which lets a test check that the
// engine finds the edits the pair was made with and nothing else.
#ifndef TWINLOOK_BENCH_PAIRGEN_H
#define TWINLOOK_BENCH_PAIRGEN_H

#include <cstdint>
#include <string>
#include <vector>

struct BenchPair {
    std::string name;
    std::string first;
    std::string second;
};

// What the edited pairs did: lines left in place, lines moved (in blocks), lines only in one file
// per side (edited lines count on both sides, deleted ones in the first, inserted in the second).
struct EditCounts {
    int32_t inPlace;
    int32_t moved;
    int32_t onlyFirst;
    int32_t onlySecond;
};

// 16,000 distinct code-like lines; 5% edited, 2% inserted, 2% deleted, three blocks of 20 moved.
BenchPair MakeEditedPair(EditCounts* counts);
// The same edits on a file whose every other line is "}" or blank.
BenchPair MakeBracePair();
// Two files of 16,000 lines that share none.
BenchPair MakeDisjointPair();
// 16,000 lines and a copy with one line changed.
BenchPair MakeOneChangePair();
// Two INI files of the same 1,000 sections, the second with the sections in shuffled order.
BenchPair MakeIniPair();
// 16,000 distinct lines and the same lines shuffled.
BenchPair MakeShuffledPair();
// Two files of 16,000 lines each drawn at random from the same eight distinct lines.
BenchPair MakeEightLinePair();

// 16,000 distinct lines whose hashes are all equal under the unkeyed line hash the engine once
// used, and the same lines in reverse order: a fixed hash with linear probing takes quadratic
// time on them.
BenchPair MakeCollidingPair();
// 4,000 lines of 542 characters and a copy in which each line's last character differs.
BenchPair MakeLongLinePair();
// 8,000 long lines that resemble each other, in runs of 40 lines changed in a few characters
// between runs of 40 kept ones.
BenchPair MakeNearRunsPair();

// 16,383 lines and a copy with the middle line changed: the most lines two equal-sized files may
// hold.
BenchPair MakeMiddleChangePair();
// 16,383 copies of one line against 16,383 copies of another.
BenchPair MakeRepeatsPair();
// 16,384 lines of 542 characters against the first 16,383 of them, each with its last character
// changed: 32,767 long lines in all, the most the engine takes.
BenchPair MakeLastCharacterPair();
// 16,000 lines that all begin with the same 500 characters, and a copy with one line in twenty
// changed at its end, one in fifty deleted and one in fifty inserted.
BenchPair MakeSharedHeadPair();

// Every pair above, in that order.
std::vector<BenchPair> MakeAllPairs();

// Two copies of one file of 32,767 lines of 542 characters: more lines together than the engine
// takes, which it must refuse without reading them all. Not among MakeAllPairs, which compare.
BenchPair MakeOverLimitPair();

#endif
