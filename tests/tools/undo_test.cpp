#include <gtest/gtest.h>
#include "tests/app/program.h"
namespace {
void Dump(const char* o, const char* n) {
    FreshProgram();
    std::string older = WriteTestFile("older.txt", o, 300);
    std::string newer = WriteTestFile("newer.txt", n, 100);
    RunProgram({newer, older}, [&] {
        printf("leftIsNewer %d rows %d diffs %d lnw %d\n", leftIsNewer, rowCount, diffCount, lineNumberWidth);
        for (int r = 0; r < rowCount; r++)
            printf("%d k%d [%s] [%s]\n", r, RowTable[r].kind, RowTextAt(r,0).c_str(), RowTextAt(r,1).c_str());
    });
}
TEST(UndoScratch, Rows)
{
    Dump("the first line of text\nthe second line of text\nthe third line of text\nthe line that moves around\nthe last line of text\n",
         "the first line of text\nthe line that moves around\nthe second line of text\nthe third line of text\nthe last line of text\n");
    Dump("one\ntwo\nthree\nold only\nfour\n", "one\nTWO 2\nthree\nfour\n\nnew only\n");
}
}
