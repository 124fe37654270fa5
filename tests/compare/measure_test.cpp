// The widths of the row texts: each pane's widest row as the pane draws it (tabs expanded), found
// by counting characters where the font has a fixed pitch, and the same as measuring every text.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/program.h"
#include "view/view.h"

namespace {

// A row text's width measured as the pane draws it, in its code page, plus the margin.
int DrawnWidth(int side, const char* text)
{
    HWND pane = fileSides[side].paneWindow;
    HDC dc = GetDC(pane);
    HGDIOBJ previous = SelectObject(dc, fileSides[side].paneFont);
    UINT codePage = SetTextCodePage(dc, RowTextCodePage(side, text));
    RECT r = {0, 0, 0, 0};
    DrawText(dc, text, -1, &r, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | DT_SINGLELINE);
    SetTextCodePage(dc, codePage);
    SelectObject(dc, previous);
    ReleaseDC(pane, dc);
    return r.right + model.extentMargin;
}

// Every row text of the comparison is as wide by RowTextWidth as drawn, and each side's widest row
// is its extent.
void ExpectWidthsAsDrawn(const char* font)
{
    SCOPED_TRACE(font);
    BeginRowMeasuring();
    for (int s = 0; s < 2; s++) {
        int widest = 0;
        for (int16_t row = 0; row < model.rowCount; row++) {
            const char* text = RowText(row, s);
            if (!text)
                continue;
            int drawn = DrawnWidth(s, text);
            EXPECT_EQ(RowTextWidth(s, text, model.RowTable[row].textLen[s]), drawn) << "side " << s << ": " << text;
            widest = drawn > widest ? drawn : widest;
        }
        EXPECT_EQ(fileSides[s].widestExtent, widest) << "side " << s;
    }
    EndRowMeasuring();
}

void UseFont(const char* face, int height, int weight)
{
    lstrcpy(view.paneLogFont.lfFaceName, face);
    view.paneLogFont.lfHeight = (int16_t)height;
    view.paneLogFont.lfWeight = (int16_t)weight;
    ApplyPaneFont(app.mainWindow, 0);
}

// Windows-1251 and UTF-8 files with the characters a counting could get wrong: tabs anywhere (the
// widest rows are widest by their tabs), blanks and controls, Windows-1251's punctuation and its
// unassigned 0x98, UTF-8's Cyrillic letters (two bytes, one character), Ё, dashes and quotes, a
// Latin letter with an accent, and characters that no font of ours has; Р and С, whose UTF-8
// first byte is the Windows-1251 letter Р or С too; and tabs short of their stops after one to
// eight characters already counted, which are counted four at a time.
TEST(RowWidths, CountedWhereTheFontHasAFixedPitchAndAsDrawnEverywhere)
{
    FreshProgram();
    std::string ansi = WriteTestFile("ansi.txt", "plain words\r\n\t\t\t\t\tlate\r\n\xCF\xF0\xE8\xE2\xE5\xF2\tmir\r\n"
                                                 "\xB9 5 \x85 \x96 \xAB\xAA\xBB \x98 odd\r\nbell\x07 mark\x01\r\nwords in\tx\r\n"
                                                 "words\tx\r\nword\tx\r\nwor\tx\r\nwo\tx\r\nw\tx\r\nwordsi\tx\r\n");
    std::string utf8 = WriteTestFile("utf8.txt", "plain words\n\tПривет\tмир\n\t\t\t\t\t\tЁлка\n"
                                                 "«ёлочка» — № 5 é\n日本語 テキスト\nРоссия, Рим, Сочи\nРека\n");
    RunProgram({ansi, utf8}, [&] {
        ASSERT_EQ(model.codePage[0], 1251u);
        ASSERT_EQ(model.codePage[1], (uint16_t)CP_UTF8);
        ExpectWidthsAsDrawn("the default font");
        UseFont("Courier New", -20, FW_BOLD);
        ExpectWidthsAsDrawn("Courier New, 20 pixels, bold");
        UseFont("Arial", -13, FW_NORMAL);
        ExpectWidthsAsDrawn("Arial, of variable pitch");
    });
}

}  // namespace
