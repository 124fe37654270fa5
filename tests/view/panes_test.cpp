// Pane rows: how a changed line is split into its differing words, the end-of-file mark, and what
// the panes of a real comparison show: colours, empty rows, the number column and selections.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "tests/app/program.h"

namespace {

// A memory device context with the pane font of the default settings.
struct PaneFontDC {
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
    PaneFontDC()
    {
        dc = CreateCompatibleDC(0);
        font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
        previous = SelectObject(dc, font);
    }
    ~PaneFontDC()
    {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    int Width(const char* text, int count)
    {
        SIZE size = {0, 0};
        GetTextExtentPoint(dc, text, count, &size);
        return size.cx;
    }
};

struct SplitCase {
    const char* what;
    const char* line;
    const char* other;
    bool sectioned;
    int ok, begin, middle, end;
    UINT lineCodePage = 1251, otherCodePage = 1251;
};

TEST(SplitChangedLine, OnlyTheDifferingWordsFormTheMiddle)
{
    const SplitCase cases[] = {
        {"the whole differing word", "foo barX baz", "foo barY baz", false, 1, 4, 4, 4},
        {"no separator before the difference", "foobar", "foobaz", false, 1, 0, 6, 0},
        {"the difference at the end", "set x=1", "set x=2", false, 1, 6, 1, 0},
        {"a line that starts the other", "abc", "abcd", false, 1, 3, 0, 0},
        {"equal lines", "abc", "abc", false, 1, 3, 0, 0},
        {"a longer line", "abcd", "abc", false, 1, 0, 4, 0},
        {"INI keys agree without regard to case", "Key=1", "key=2", true, 1, 4, 1, 0},
        {"INI keys that differ", "KeyA=1", "KeyB=1", true, 0, 0, 0, 0},
        {"an INI value", "Timeout=10", "timeout=20", true, 1, 8, 2, 0},
        {"cyrillic keys", "\xCA\xEB\xFE\xF7=1", "\xEA\xEB\xFE\xF7=2", true, 1, 5, 1, 0},
        // Ключ=10 and ключ=20 in UTF-8, where each letter takes two bytes; then клюш=20.
        {"cyrillic keys in UTF-8", "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87=10", "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87=20",
         true, 1, 9, 2, 0, CP_UTF8, CP_UTF8},
        {"UTF-8 keys that differ", "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87=10",
         "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x88=20", true, 0, 0, 0, 0, CP_UTF8, CP_UTF8},
        // The same words in two encodings: compared as characters, counted in the line's own bytes.
        {"a UTF-8 line against a Windows-1251 one",
         "\xD0\xBC\xD0\xB8\xD1\x80 \xD1\x82\xD1\x80\xD1\x83\xD0\xB4 \xD0\xBC\xD0\xB0\xD0\xB9",
         "\xEC\xE8\xF0 \xF2\xF0\xF3\xEF \xEC\xE0\xE9", false, 1, 7, 8, 7, CP_UTF8, 1251},
        {"a Windows-1251 line against a UTF-8 one", "\xEC\xE8\xF0 \xF2\xF0\xF3\xEF \xEC\xE0\xE9",
         "\xD0\xBC\xD0\xB8\xD1\x80 \xD1\x82\xD1\x80\xD1\x83\xD0\xB4 \xD0\xBC\xD0\xB0\xD0\xB9", false, 1, 4, 4,
         4, 1251, CP_UTF8},
        {"a character Windows-1251 lacks is no question mark", "a \xC3\xA4 b", "a ? b", false, 1, 2, 2, 2, CP_UTF8,
         1251},
    };
    PaneFontDC font;
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        model.lineNumberWidth = 3;
        fileSides[0].iniClass = fileSides[1].iniClass = c.sectioned ? 1 : 3;
        std::string p = std::string("1: ") + c.line;
        std::string q = std::string("1: ") + c.other;
        SplitWidths split = {};
        ASSERT_EQ(SplitChangedLine(font.dc, p.c_str(), c.lineCodePage, q.c_str(), c.otherCodePage, &split), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(split.beginCount, c.begin);
        EXPECT_EQ(split.middleCount, c.middle);
        EXPECT_EQ(split.endCount, c.end);
        EXPECT_EQ(split.beginWidth, font.Width(c.line, c.begin));
        EXPECT_EQ(split.middleWidth, font.Width(c.line + c.begin, c.middle));
    }
    model.lineNumberWidth = 3;
    SplitWidths split = {};
    EXPECT_EQ(SplitChangedLine(font.dc, "1: abc", 1251, "", 1251, &split), 0);
    EXPECT_EQ(SplitChangedLine(font.dc, "1: abc", 1251, nullptr, 1251, &split), 0);
}

TEST(SplitChangedLine, WordSeparators)
{
    const char separators[] = {0, '\t', ' ', ',', '/', ':', '=', '\\'};
    for (char c : separators)
        EXPECT_TRUE(IsWordSeparator(c)) << (int)c;
    const char others[] = {'a', '.', ';', '-', '_', (char)0xC0, (char)0x80, (char)0xFF};
    for (char c : others)
        EXPECT_FALSE(IsWordSeparator(c)) << (int)(unsigned char)c;
}

// Draws a text into a bitmap of its own and gives the pixels.
std::vector<COLORREF> Drawn(const char* text, int count)
{
    PaneFontDC font;
    HDC screen = GetDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(screen ? screen : font.dc, 200, 20);
    if (screen)
        ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(font.dc, bitmap);
    RECT rect = {0, 0, 200, 20};
    FillRect(font.dc, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawRowText(font.dc, text, count, &rect, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 200; x++)
            pixels.push_back(GetPixel(font.dc, x, y));
    SelectObject(font.dc, old);
    DeleteObject(bitmap);
    return pixels;
}

TEST(DrawRowText, AFinalEndOfFileMarkShowsAsEof)
{
    FreshProgram();
    lstrcpy(view.eofText, "<EOF>");
    EXPECT_EQ(Drawn("last\x1A", -1), Drawn("last<EOF>", -1));
    EXPECT_NE(Drawn("last\x1A", -1), Drawn("last", -1));
    EXPECT_EQ(Drawn("last\x1Axyz", 5), Drawn("last<EOF>", -1));
}

const char* LeftFile = "Friday: pay the light bill today.\nsame line here\nthe first line of the block\n"
                       "a line only on the left\nthe line that moves around\nthe last line of the block\n";
const char* RightFile = "Friday: pay the gas bill today.\nthe line that moves around\nsame line here\n"
                        "the first line of the block\nthe last line of the block\n";

// The row showing a side's line (from 0) and its rectangle in that side's pane.
int RowOfLine(int side, int line)
{
    return fileSides[side].lineRows[line];
}

// Pixels darker than the given grey level (0 to 255): text of any colour is below 160, black text
// below 60 where the grey number column is not.
int PixelsDarkerThan(HWND pane, const RECT& rect, int level)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; y++)
        for (int x = rect.left; x < rect.right; x++) {
            uint32_t pixel = TestClientPixel(pane, x, y);
            if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < (uint32_t)(3 * level))
                count++;
        }
    return count;
}

int DarkPixels(HWND pane, const RECT& rect)
{
    return PixelsDarkerThan(pane, rect, 160);
}

int BlackPixels(HWND pane, const RECT& rect)
{
    return PixelsDarkerThan(pane, rect, 60);
}

TEST(PaneRows, ColoursOfAComparison)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", LeftFile);
    std::string right = WriteTestFile("right.txt", RightFile);
    RunProgram({left, right}, [] {
        HWND pane = fileSides[0].paneWindow;
        UpdateWindow(pane);
        UpdateWindow(fileSides[1].paneWindow);
        ASSERT_EQ(model.RowTable[0].kind, RowDiffer);
        RECT changed = PaneItemRect(0, 0);
        // The number column and "Friday: pay the " are not red; "light" is.
        PaneFontDC font;
        int lineStart = font.Width("1: ", 3);
        int wordStart = lineStart + font.Width("Friday: pay the ", 16);
        int wordEnd = wordStart + font.Width("light", 5);
        RECT before = changed, word = changed, after = changed;
        before.right = wordStart - 1;
        word.left = wordStart;
        word.right = wordEnd;
        after.left = wordEnd + 1;
        EXPECT_EQ(PixelsNear(pane, before, RGB(255, 0, 0)), 0);
        EXPECT_GT(PixelsNear(pane, word, RGB(255, 0, 0)), 20);
        EXPECT_EQ(PixelsNear(pane, after, RGB(255, 0, 0)), 0);
        RECT column = changed;
        column.right = lineStart - 1;
        EXPECT_GT(PixelsNear(pane, column, RGB(128, 128, 128)), 5);
        EXPECT_EQ(BlackPixels(pane, column), 0);

        // A line only on the left: red on the left, nothing at all in the right pane's row.
        int added = RowOfLine(0, 3);
        EXPECT_EQ(model.RowTable[added].kind, RowDiffer);
        EXPECT_GT(PixelsNear(pane, PaneItemRect(0, added), RGB(255, 0, 0)), 20);
        EXPECT_EQ(DarkPixels(fileSides[1].paneWindow, PaneItemRect(1, added)), 0);

        // The moved line is blue where it stands and where its note stands.
        int moved = RowOfLine(0, 4);
        EXPECT_EQ(model.RowTable[moved].kind, RowMoved);
        EXPECT_GT(PixelsNear(pane, PaneItemRect(0, moved), RGB(0, 0, 255)), 20);
        EXPECT_GT(PixelsNear(fileSides[1].paneWindow, PaneItemRect(1, moved), RGB(0, 0, 255)), 20);
        EXPECT_EQ(PixelsNear(pane, PaneItemRect(0, RowOfLine(0, 1)), RGB(255, 0, 0)), 0);
    });
}

// In two INI files a key line beside its twin with the key in another case is split after the key:
// "Timeout=" and "Ключ=" (the file in UTF-8) stand in the normal colour, only the values in the
// difference colour, with case counting for the comparison.
TEST(PaneRows, AnIniKeyInAnotherCaseShowsOnlyItsValueChanged)
{
    FreshProgram();
    WriteProfile("[TWINLOOK Compare]\nFlags=1\n");
    std::string left = WriteTestFile("left.ini", "[сеть]\nTimeout=10\nКлюч=10\nend=1\n", 200);
    std::string right = WriteTestFile("right.ini", "[сеть]\ntimeout=20\nключ=20\nend=1\n", 100);
    RunProgram({left, right}, [] {
        ASSERT_EQ(model.codePage[0], (UINT)CP_UTF8);
        for (int side = 0; side < 2; side++) {
            HWND pane = fileSides[side].paneWindow;
            UpdateWindow(pane);
            PaneFontDC font;
            int lineStart = font.Width("0000000000", model.lineNumberWidth);
            // Both keys take eight and five characters with their "="; the pane font is fixed.
            for (int line : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "side " << side << ", line " << line);
                int row = RowOfLine(side, line);
                ASSERT_EQ(RowOfLine(1 - side, line), row) << "the key lines stand side by side";
                RECT key = PaneItemRect(side, row), value = key;
                key.left = lineStart;
                key.right = lineStart + font.Width("Timeout=", line == 1 ? 8 : 5) - 1;
                value.left = key.right + 1;
                value.right = value.left + font.Width("10", 2);
                EXPECT_GT(DarkPixels(pane, key), 20);
                EXPECT_EQ(PixelsNear(pane, key, RGB(255, 0, 0)), 0);
                EXPECT_GT(PixelsNear(pane, value, RGB(255, 0, 0)), 10);
            }
        }
    });
}

TEST(PaneRows, OnlyTheNewerFilesPaneShowsASelection)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", LeftFile, 1000);
    std::string right = WriteTestFile("right.txt", RightFile, 10);
    RunProgram({left, right}, [] {
        ASSERT_EQ(model.leftIsNewer, 0);
        COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        int same = RowOfLine(1, 2);
        for (int side = 0; side < 2; side++) {
            SendMessage(fileSides[side].paneWindow, LB_SETSEL, TRUE, same);
            UpdateWindow(fileSides[side].paneWindow);
        }
        EXPECT_EQ(PixelsNear(fileSides[0].paneWindow, PaneItemRect(0, same), highlight), 0);
        EXPECT_GT(PixelsNear(fileSides[1].paneWindow, PaneItemRect(1, same), highlight), 100);
    });
}

TEST(PaneRows, WithoutLineNumbersTheTextStartsAtTheLeftEdge)
{
    FreshProgram();
    WriteProfile("[TWINLOOK Display]\nShowLines=0\n");
    std::string left = WriteTestFile("left.txt", LeftFile);
    std::string right = WriteTestFile("right.txt", RightFile);
    RunProgram({left, right}, [] {
        HWND pane = fileSides[0].paneWindow;
        UpdateWindow(pane);
        RECT row = PaneItemRect(0, RowOfLine(0, 1));
        PaneFontDC font;
        row.right = font.Width("s", 1);
        EXPECT_GT(BlackPixels(pane, row), 5);
    });
}

TEST(PaneRows, OnlyTheNewerFilesPaneTakesClicks)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", LeftFile, 1000);
    std::string right = WriteTestFile("right.txt", RightFile, 10);
    RunProgram({left, right}, [] {
        for (int side = 0; side < 2; side++) {
            HWND pane = fileSides[side].paneWindow;
            SendMessage(pane, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
            SendMessage(pane, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            EXPECT_EQ(SendMessage(pane, LB_GETSEL, 0, 0) > 0, side == 1) << "side " << side;
        }
    });
}

// A click on a section header of the newer file selects that section and nothing more, also when a
// row inside it is a header that only the older file has: the section's rows are drawn once as
// selected, while the header's link is at work, and not once more afterwards.
TEST(PaneRows, AClickOnAHeaderSelectsItsSectionOnly)
{
    FreshProgram();
    std::string left = WriteTestFile("left.ini", "[a]\nx=1\n[z]\nq=1\n", 1000);
    std::string right = WriteTestFile("right.ini", "[a]\nx=2\n[b]\ny=1\n", 10);
    RunProgram({left, right}, [] {
        ASSERT_EQ(model.leftIsNewer, 0);
        int16_t next = -1;
        ASSERT_EQ(SectionOf(1, 0, &next), 0);
        ASSERT_GT(next, RowOfLine(0, 2));  // the older file's [z] lies inside the newer file's [a]
        HWND pane = fileSides[1].paneWindow;
        UpdateWindow(pane);
        SendMessage(pane, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 2));
        SendMessage(pane, WM_LBUTTONUP, 0, MAKELPARAM(5, 2));
        for (int item = 0; item < PaneItems(1); item++)
            EXPECT_EQ(SendMessage(pane, LB_GETSEL, item, 0) > 0, item < next) << "item " << item;
    });
}

TEST(PaneRows, PanesKeepTheSameTopRow)
{
    FreshProgram();
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "line number " + std::to_string(i) + "\n";
    std::string left = WriteTestFile("left.txt", text);
    std::string right = WriteTestFile("right.txt", text);
    RunProgram({left, right}, [] {
        SendMessage(fileSides[1].paneWindow, LB_SETTOPINDEX, 50, 0);
        UpdateWindow(fileSides[1].paneWindow);
        EXPECT_EQ(SendMessage(fileSides[0].paneWindow, LB_GETTOPINDEX, 0, 0), 50);
    });
}

// Ctrl+C and Ctrl+Insert in a pane put that pane's lines of the selected rows on the clipboard:
// without number columns and move notes, one line each, LF between, in UTF-8 whatever the file's
// encoding. The rows are the newer file's pane's selection; the older file's pane copies its own
// lines of them.
TEST(PaneRows, CopyGivesThatPanesLinesOfTheSelectedRows)
{
    FreshProgram();
    // Windows-1251 with "Пётр", whose "ё" after "П" would read as UTF-8 if copied byte for byte.
    std::string left = WriteTestFile("left.txt", "one\n\xCF\xB8\xF2\xF0\nthe line that moves\nthree\n", 1000);
    std::string right = WriteTestFile(
        "right.txt", "one\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xE4\xB8\xAD\nthree\nthe line that moves\n", 10);
    RunProgram({left, right}, [] {
        ASSERT_EQ(model.leftIsNewer, 0);
        HWND newer = fileSides[1].paneWindow, older = fileSides[0].paneWindow;
        struct Case {
            const char* name;
            bool all;  // every row, else only the changed row of line 2
            HWND pane;
            int vk;
            UINT modifiers;
            const char* expected;
        };
        const Case cases[] = {
            {"all, Ctrl+C in the newer pane", true, newer, 'C', MK_CONTROL,
             "one\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xE4\xB8\xAD\nthree\nthe line that moves"},
            {"all, Ctrl+Insert in the older pane", true, older, VK_INSERT, MK_CONTROL,
             "one\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\nthe line that moves\nthree"},
            {"one row, Ctrl+Insert in the newer pane", false, newer, VK_INSERT, MK_CONTROL,
             "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xE4\xB8\xAD"},
            {"one row, Ctrl+C in the older pane", false, older, 'C', MK_CONTROL, "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SendMessage(newer, LB_SETSEL, FALSE, -1);
            if (c.all)
                SendMessage(newer, LB_SETSEL, TRUE, -1);
            else
                SendMessage(newer, LB_SETSEL, TRUE, RowOfLine(1, 1));
            TestSetClipboardText("untouched");
            SetFocus(c.pane);
            TestKey(c.vk, c.modifiers);
            TestRunUntilIdle();
            EXPECT_EQ(TestClipboardText(), c.expected);
        }
    });
}

// The wheel over either pane moves both, as the right pane's scroll bar does, three rows a notch;
// with Shift it moves the pane under the pointer sideways.
TEST(PaneRows, TheWheelOverEitherPaneMovesBoth)
{
    FreshProgram();
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "line " + std::to_string(i) + std::string(150, '.') + "\n";
    std::string left = WriteTestFile("left.txt", text);
    std::string right = WriteTestFile("right.txt", text);
    RunProgram({left, right}, [] {
        HWND panes[2] = {fileSides[0].paneWindow, fileSides[1].paneWindow};
        auto top = [&](int side) { return (int)SendMessage(panes[side], LB_GETTOPINDEX, 0, 0); };
        TestMouseWheel(panes[0], 30, 30, -1);
        TestRunUntilIdle();
        EXPECT_EQ(top(0), 3);
        EXPECT_EQ(top(1), 3);
        EXPECT_EQ(GetScrollPos(panes[1], SB_VERT), 3);
        TestMouseWheel(panes[1], 30, 30, -2);
        TestRunUntilIdle();
        EXPECT_EQ(top(0), 9);
        EXPECT_EQ(top(1), 9);
        TestMouseWheel(panes[0], 30, 30, 1);
        TestRunUntilIdle();
        EXPECT_EQ(top(0), 6);
        EXPECT_EQ(top(1), 6);
        TestMouseWheel(panes[0], 30, 30, -1, MK_SHIFT);
        TestRunUntilIdle();
        EXPECT_GT(GetScrollPos(panes[0], SB_HORZ), 0);
        EXPECT_EQ(GetScrollPos(panes[1], SB_HORZ), 0);
        EXPECT_EQ(top(0), 6);
    });
}

}  // namespace
