// The engine on the synthetic pairs of the benchmarks: the edited pair must come out as exactly
// the edits the pair was made with, the shuffled INI pair with every line matched or moved.
#include <gtest/gtest.h>

#include "pairgen.h"
#include "scanharness.h"

namespace {

TEST(ScanPairs, EditedPairGivesExactlyItsEdits)
{
    EditCounts expected{};
    BenchPair pair = MakeEditedPair(&expected);
    ASSERT_EQ(expected.inPlace, 14820);
    ASSERT_EQ(expected.moved, 60);
    ASSERT_EQ(expected.onlyFirst, 1120);
    ScanRun run = CompareTexts(pair.first, pair.second);
    ASSERT_EQ(CheckProtocol(run, pair.first, pair.second, 0), "");
    EXPECT_EQ(run.stats[0], expected.inPlace);
    EXPECT_EQ(run.stats[1], expected.onlyFirst);
    EXPECT_EQ(run.stats[2], expected.onlySecond);
    EXPECT_EQ(run.stats[3], expected.moved);
    int changedPairs = 0;
    for (const ScanRow& row : run.rows)
        changedPairs += row.left >= 0 && row.right >= 0 && row.leftPartner < 0;
    EXPECT_GE(changedPairs, 800) << "every edited line is shown beside its original";
}

TEST(ScanPairs, ShuffledIniSectionsAreAllMatchedOrMoved)
{
    BenchPair pair = MakeIniPair();
    ScanRun run = CompareTexts(pair.first, pair.second);
    ASSERT_EQ(CheckProtocol(run, pair.first, pair.second, 0), "");
    EXPECT_EQ(run.stats[1], 0);
    EXPECT_EQ(run.stats[2], 0);
    EXPECT_GT(run.stats[3], run.stats[0]) << "most sections moved";
}

TEST(ScanPairs, EveryBenchmarkPairKeepsTheProtocol)
{
    for (const BenchPair& pair : MakeAllPairs()) {
        ScanRun run = CompareTexts(pair.first, pair.second);
        EXPECT_EQ(CheckProtocol(run, pair.first, pair.second, 0), "") << pair.name;
    }
}

}  // namespace
