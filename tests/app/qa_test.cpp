// What a user meets after a comparison, on the real program: a text typed into the search dialog
// (Windows-1251, as the keyboard gives it) finds Cyrillic lines in files of either encoding.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/program.h"

namespace {

// The search's text comes from the keyboard in Windows-1251; a file may be Windows-1251 or UTF-8.
TEST(QaSearch, CyrillicTextIsFoundInWindows1251AndUtf8Files)
{
    for (int utf8 = 0; utf8 < 2; utf8++) {
        SCOPED_TRACE(utf8 ? "UTF-8 files" : "Windows-1251 files");
        FreshProgram();
        auto text = [&](const char* s) { return utf8 ? std::string(s) : Ansi(s); };
        std::string left = WriteTestFile("left.txt", text("Привет мир\nвторая строка\nтретья\n"), 200);
        std::string right = WriteTestFile("right.txt", text("Привет мир\nвторая строчка\nтретья\n"), 100);
        RunProgram({left, right}, [&] {
            ASSERT_EQ(model.rowCount, 3);
            struct Case {
                const char* text;
                BOOL matchCase;
                int from, item, panes;
            } cases[] = {
                {"ПРИВЕТ", FALSE, 0, 0, SearchHitLeft | SearchHitRight},
                {"ПРИВЕТ", TRUE, 0, 0, 0},
                {"строчка", TRUE, 0, 1, SearchHitRight},
                {"СТРОКА", FALSE, 0, 1, SearchHitLeft},
                {"Третья", FALSE, 2, 2, SearchHitLeft | SearchHitRight},
                {"мир", FALSE, 1, 1, 0},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.text);
                DWORD hit = FindText(c.from, Ansi(c.text).c_str(), TRUE, c.matchCase);
                EXPECT_EQ(HIWORD(hit), c.panes);
                if (c.panes) {
                    EXPECT_EQ(LOWORD(hit), c.item);
                }
            }
        });
    }
}

}  // namespace
