// The search dialog: opened by its command and driven through the program's own loop (the dialog
// takes its keyboard messages through IsDialogMessage), it moves both panes to the next block of
// matching or differing rows, or to the next row containing a text, and says when it found nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/testing.h"
#include "tests/app/program.h"

namespace {

// Rows 0-2 match, 3-4 differ (changed lines), 5-6 match, 7-8 differ (a line deleted, another
// added), 9-10 match, 11-12 differ likewise, then a long matching tail from row 13, so that every
// row of interest can be brought to the top of the panes.
const int TailLines = 60;
std::string Lines(const char* const* changed)
{
    std::string text = "same 0\nsame 1\nsame 2\n";
    text += std::string(changed[0]) + "\n" + changed[1] + "\nsame 3\nsame 4\n" + changed[2] +
            "\nsame 5\nsame 6\n" + changed[3] + "\n";
    for (int i = 0; i < TailLines; i++)
        text += "tail " + std::to_string(i) + "\n";
    return text;
}

void RunOnTheFixture(const std::function<void()>& test)
{
    // The search's state lives while the program runs: each test is a fresh run, whose reset
    // empties it.
    FreshProgram();
    const char* const leftChanged[] = {"left abc", "left two", "left aBc", "left three"};
    const char* const rightChanged[] = {"right ABC", "right two", "right xyz", "right only"};
    std::string left = WriteTestFile("left.txt", Lines(leftChanged), 200);
    std::string right = WriteTestFile("right.txt", Lines(rightChanged), 100);
    RunProgram({left, right}, test);
}

// What the program's message loop does with a message, until nothing is left to do.
void RunLoop()
{
    MSG msg;
    for (int round = 0; round < 1000; round++) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            return;
        if (app.searchDialog && IsDialogMessage(app.searchDialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void OpenSearch()
{
    PostMessage(app.mainWindow, WM_COMMAND, CmdSearch, 0);
    RunLoop();
    ASSERT_TRUE(app.searchDialog);
}

HWND Item(int id)
{
    return GetDlgItem(app.searchDialog, id);
}

void Click(int id)
{
    TestClick(Item(id), 4, 4);
    RunLoop();
}

int Top(int side = 0)
{
    return (int)SendMessage(fileSides[side].paneWindow, LB_GETTOPINDEX, 0, 0);
}

void SetTop(int item)
{
    SendMessage(fileSides[0].paneWindow, LB_SETTOPINDEX, item, 0);
    SendMessage(fileSides[1].paneWindow, LB_SETTOPINDEX, item, 0);
    RunLoop();
}

bool Selected(int side, int item)
{
    return SendMessage(fileSides[side].paneWindow, LB_GETSEL, item, 0) > 0;
}

void TypeText(const char* text)
{
    SendMessage(Item(IdSearchText), WM_SETTEXT, 0, (LPARAM)"");
    TestClick(Item(IdSearchText), 4, 4);
    TestTypeAnsi(text);
    RunLoop();
}

std::string RowKinds()
{
    std::string kinds;
    for (int row = 0; row < 13; row++)
        kinds += model.RowTable[row].isDiff ? 'D' : 'S';
    return kinds;
}

TEST(SearchDialog, OpensWithMatchingBlocksAndTheTextControlsGrey)
{
    RunOnTheFixture([] {
        ASSERT_EQ(RowKinds(), "SSSDDSSDDSSDD");
        OpenSearch();
        EXPECT_TRUE(IsDlgButtonChecked(app.searchDialog, IdSearchMatching));
        EXPECT_FALSE(IsDlgButtonChecked(app.searchDialog, IdSearchDiffering));
        for (int id : {IdSearchText, IdSearchTextLabel, IdSearchMatchCase})
            EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
        Click(IdSearchForText);
        for (int id : {IdSearchText, IdSearchTextLabel, IdSearchMatchCase})
            EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
        TestWriteWindowPng(app.searchDialog, (std::string(TWINLOOK_TEST_OUT) + "/search.png").c_str());
    });
}

TEST(SearchDialog, DifferingBlocksDownToTheEnd)
{
    RunOnTheFixture([] {
        OpenSearch();
        Click(IdSearchDiffering);
        SetTop(1);
        Click(IdSearchDown);
        EXPECT_EQ(Top(0), 3);
        EXPECT_EQ(Top(1), 3);
        // From the top of a block the rest of it is passed over.
        Click(IdSearchDown);
        EXPECT_EQ(Top(), 7);
        Click(IdSearchDown);
        EXPECT_EQ(Top(), 11);
        EXPECT_FALSE(view.searchEnded);
        // No block below the last: the notice shows and "Ниже" is greyed, "Выше" still works.
        Click(IdSearchDown);
        EXPECT_EQ(Top(), 11);
        EXPECT_TRUE(view.searchEnded);
        EXPECT_FALSE(IsWindowEnabled(Item(IdSearchDown)));
        EXPECT_TRUE(IsWindowEnabled(Item(IdSearchUp)));
        UpdateWindow(app.searchDialog);
        RECT notice;
        GetWindowRect(Item(IdSearchNotice), &notice);
        ScreenToClient(app.searchDialog, (POINT*)&notice.left);
        ScreenToClient(app.searchDialog, (POINT*)&notice.right);
        EXPECT_TRUE(EqualRect(&notice, &view.noticeRect));
        int red = 0;
        for (int y = notice.top; y < notice.bottom; y++)
            for (int x = notice.left; x < notice.right; x++)
                red += (TestClientPixel(app.searchDialog, x, y) & 0xFFFFFF) == 0xFF0000;
        EXPECT_GT(red, 30);
        TestWriteWindowPng(app.searchDialog, (std::string(TWINLOOK_TEST_OUT) + "/search-ended.png").c_str());
        // Any command takes the notice away and enables both directions again.
        Click(IdSearchUp);
        EXPECT_FALSE(view.searchEnded);
        EXPECT_TRUE(IsWindowEnabled(Item(IdSearchDown)));
        EXPECT_EQ(Top(), 7);
    });
}

struct UpCase {
    const char* what;
    int kind;
    int top;
    int expected;
};

TEST(SearchDialog, UpGoesToTheFirstRowOfABlock)
{
    const UpCase cases[] = {
        {"inside a differing block", IdSearchDiffering, 4, 3},
        {"from a matching row below one", IdSearchDiffering, 9, 7},
        {"from a block's first row", IdSearchDiffering, 7, 3},
        {"inside a matching block", IdSearchMatching, 6, 5},
        {"from a matching block's first row", IdSearchMatching, 5, 0},
    };
    RunOnTheFixture([&] {
        OpenSearch();
        for (const UpCase& c : cases) {
            SCOPED_TRACE(c.what);
            Click(c.kind);
            SetTop(c.top);
            Click(IdSearchUp);
            EXPECT_EQ(Top(), c.expected);
        }
        // Nothing above the first differing block.
        Click(IdSearchDiffering);
        SetTop(3);
        Click(IdSearchUp);
        EXPECT_EQ(Top(), 3);
        EXPECT_TRUE(view.searchEnded);
        EXPECT_FALSE(IsWindowEnabled(Item(IdSearchUp)));
    });
}

TEST(SearchDialog, TextFoundOnlyOnTheRightSelectsItThere)
{
    RunOnTheFixture([] {
        OpenSearch();
        Click(IdSearchForText);
        TypeText("only");
        Click(IdSearchDown);
        EXPECT_EQ(Top(0), 12);
        EXPECT_EQ(Top(1), 12);
        EXPECT_TRUE(Selected(1, 12));
        EXPECT_FALSE(Selected(0, 12));
        EXPECT_STREQ(view.searchText, "only");
        // The next search starts below the hit; there is none, and the hit stays selected.
        Click(IdSearchDown);
        EXPECT_TRUE(view.searchEnded);
        EXPECT_TRUE(Selected(1, 12));
        // Switching to a block kind deselects it.
        Click(IdSearchMatching);
        EXPECT_FALSE(Selected(1, 12));
    });
}

TEST(SearchDialog, CaseIsIgnoredUnlessAsked)
{
    RunOnTheFixture([] {
        OpenSearch();
        Click(IdSearchForText);
        TypeText("abc");
        // Without case: "left abc" and "right ABC" on row 3, then "left aBc" on row 7.
        Click(IdSearchDown);
        EXPECT_EQ(Top(), 3);
        EXPECT_TRUE(Selected(0, 3));
        EXPECT_TRUE(Selected(1, 3));
        Click(IdSearchDown);
        EXPECT_EQ(Top(), 7);
        EXPECT_TRUE(Selected(0, 7));
        EXPECT_FALSE(Selected(0, 3));
        EXPECT_FALSE(Selected(1, 3));
        // With case only "left abc"; searching up from the hit in view finds it.
        Click(IdSearchMatchCase);
        EXPECT_TRUE(view.searchMatchCase);
        Click(IdSearchUp);
        EXPECT_EQ(Top(), 3);
        EXPECT_TRUE(Selected(0, 3));
        EXPECT_FALSE(Selected(1, 3));
        EXPECT_FALSE(Selected(0, 7));
    });
}

TEST(SearchDialog, AHitScrolledOutOfViewRestartsAtTheTop)
{
    const int tail5 = 13 + 5, tail50 = 13 + 50;
    RunOnTheFixture([&] {
        OpenSearch();
        Click(IdSearchForText);
        TypeText("tail 5");
        Click(IdSearchDown);
        EXPECT_EQ(Top(), tail5);
        // Scrolled away, the hit is out of view: "Выше" starts at the top item and finds it again
        // (from the hit itself nothing lies above it).
        SetTop(30);
        Click(IdSearchUp);
        EXPECT_EQ(Top(), tail5);
        EXPECT_FALSE(view.searchEnded);
        // In view, the next search starts one row below the hit. (Near the end of the list the
        // panes stop short of bringing it to the top.)
        Click(IdSearchDown);
        EXPECT_EQ(LOWORD(view.searchHit), tail50);
        EXPECT_TRUE(Selected(0, tail50));
        EXPECT_FALSE(Selected(0, tail5));
    });
}

TEST(SearchDialog, ClosingDeselectsAndRemembersThePlace)
{
    RunOnTheFixture([] {
        OpenSearch();
        Click(IdSearchForText);
        TypeText("two");
        Click(IdSearchDown);
        EXPECT_TRUE(Selected(0, 4));
        SetWindowPos(app.searchDialog, 0, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        RECT before;
        GetWindowRect(app.searchDialog, &before);
        // Esc reaches the dialog through the loop and closes it.
        TestKey(VK_ESCAPE);
        RunLoop();
        EXPECT_FALSE(app.searchDialog);
        EXPECT_FALSE(Selected(0, 4));
        EXPECT_EQ(view.searchPlacement.length, sizeof(WINDOWPLACEMENT));
        OpenSearch();
        RECT after;
        GetWindowRect(app.searchDialog, &after);
        EXPECT_TRUE(EqualRect(&before, &after));
        // The kind and the text come back too.
        EXPECT_TRUE(IsDlgButtonChecked(app.searchDialog, IdSearchForText));
        char text[SearchTextSize];
        GetDlgItemText(app.searchDialog, IdSearchText, text, sizeof(text));
        EXPECT_STREQ(text, "two");
        // Destroyed with its owner, the dialog is forgotten by the loop.
        DestroyWindow(app.searchDialog);
        EXPECT_FALSE(app.searchDialog);
    });
}

TEST(SearchDialog, WithOnlyDifferencesShownPositionsAreItems)
{
    RunOnTheFixture([] {
        PostMessage(app.mainWindow, WM_COMMAND, CmdShowDiffs, 0);
        RunLoop();
        ASSERT_TRUE(settings.ShowDiffs);
        ASSERT_EQ(PaneItems(0), model.diffCount);
        OpenSearch();
        Click(IdSearchForText);
        TypeText("only");
        Click(IdSearchDown);
        // Row 12 is the sixth item of the shown list.
        ASSERT_EQ(model.diffCount, 6);
        EXPECT_EQ(model.DiffList[5], 12);
        EXPECT_EQ(LOWORD(view.searchHit), 5);
        EXPECT_TRUE(Selected(1, 5));
    });
}

TEST(SearchDialog, WithoutAComparisonTheButtonsDoNothing)
{
    FreshProgram();
    // The program asks for a file first; the harness cancels it.
    RunProgram({}, [] {
        OpenSearch();
        Click(IdSearchDown);
        EXPECT_FALSE(view.searchEnded);
        EXPECT_TRUE(IsWindowEnabled(Item(IdSearchDown)));
    });
}

// A text typed with characters Windows-1251 lacks is found in a UTF-8 file and never in a
// Windows-1251 one, whose bytes may happen to spell its UTF-8 sequence ("Гј" is the bytes of
// "ü"); Cyrillic letters are found in either encoding, in either case unless asked.
TEST(SearchDialog, TextIsFoundByItsCharactersInEitherEncoding)
{
    FreshProgram();
    // Rows: 0 and 1 the same lines in both encodings (the comparison ignores case), 2 to 4 the
    // left file's other lines, 5 to 7 the right file's, 8 the same again; then a line that moves
    // past three others, whose notes ("Сдвиг ...") stand beside it and where it went.
    std::string left = WriteTestFile("left.txt",
        "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 one\n"           // Пётр one
        "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 two\n"  // ПРИВЕТ two
        "M\xC3\xBCller\n"                                     // Müller
        "\xE4\xB8\xAD\xE6\x96\x87\n"                          // 中文
        "\xC3\xA3\n"                                          // ã
        "end\n"
        "a line long enough to count as moved\nk1\nk2\nk3\n", 200);
    std::string right = WriteTestFile("right.txt",
        "\xCF\xB8\xF2\xF0 one\n"                              // Пётр one
        "\xEF\xF0\xE8\xE2\xE5\xF2 two\n"                       // привет two
        "\xC3\xBC\n"                                          // Гј
        "x\n"
        "y\n"
        "end\n"
        "k1\nk2\nk3\na line long enough to count as moved\n", 100);
    struct Case {
        const char* typed;  // UTF-8, as the desktop's text input gives it
        bool matchCase;
        int row;            // the first row found from the top, -1 none
        WORD panes;
    };
    const Case cases[] = {
        {"\xC3\xBC", false, 2, SearchHitLeft},                               // ü
        {"\xE4\xB8\xAD", false, 3, SearchHitLeft},                           // 中
        {"\xD0\x93\xD1\x98", false, 5, SearchHitRight},                     // Гј
        {"\xC3\xA3", false, 4, SearchHitLeft},                               // ã
        {"\xD0\xBF\xD1\x91\xD1\x82\xD1\x80", false, 0, SearchHitLeft | SearchHitRight},  // пётр
        {"\xD0\x9F\xD1\x91\xD1\x82\xD1\x80", true, 0, SearchHitLeft | SearchHitRight},   // Пётр
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", false, 1, SearchHitLeft | SearchHitRight},  // привет
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", true, 1, SearchHitRight},
        {"\xC3\x9C", true, -1, 0},                                           // Ü
        {"\xD0\xA1\xD0\xB4\xD0\xB2\xD0\xB8\xD0\xB3", false, -1, 0},                         // Сдвиг: notes only
    };
    RunProgram({left, right}, [&] {
        ASSERT_EQ(model.codePage[0], CP_UTF8);
        ASSERT_EQ(model.codePage[1], 1251);
        ASSERT_EQ(model.rowCount, 14);
        ASSERT_EQ(model.RowTable[9].kind, RowMoved);
        ASSERT_EQ(model.RowTable[13].kind, RowMoved);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            OpenSearch();
            Click(IdSearchForText);
            if (IsDlgButtonChecked(app.searchDialog, IdSearchMatchCase) != (c.matchCase ? 1u : 0u))
                Click(IdSearchMatchCase);
            SendMessage(Item(IdSearchText), WM_SETTEXT, 0, (LPARAM)"");
            TestClick(Item(IdSearchText), 4, 4);
            TestTypeUtf8(c.typed);
            RunLoop();
            Click(IdSearchDown);
            if (c.row < 0) {
                EXPECT_TRUE(view.searchEnded);
            } else {
                EXPECT_EQ(LOWORD(view.searchHit), c.row);
                EXPECT_EQ(HIWORD(view.searchHit), c.panes);
            }
            DestroyWindow(app.searchDialog);
        }
    });
}

TEST(ContainsIgnoringCase, LatinAndCyrillic)
{
    FreshProgram();
    const char* line = "x Hello \xCF\xD0\xC8\xC2\xC5\xD2 abc";  // "ПРИВЕТ"
    EXPECT_EQ(ContainsIgnoringCase(line, "hELLo"), line + 2);
    EXPECT_EQ(ContainsIgnoringCase(line, "\xEF\xF0\xE8\xE2\xE5\xF2"), line + 8);  // "привет"
    EXPECT_EQ(ContainsIgnoringCase(line, "ABC"), line + 15);
    EXPECT_EQ(ContainsIgnoringCase(line, "abd"), nullptr);
    EXPECT_EQ(ContainsIgnoringCase(line, ""), nullptr);
    EXPECT_EQ(ContainsIgnoringCase("ab", "abc"), nullptr);
}

}  // namespace
