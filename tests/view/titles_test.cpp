// The title strip and the statistics panel: what the titles say, which one is underlined, and when
// the counts are shown.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/testing.h"
#include "tests/app/program.h"

namespace {

const uint16_t December20 = (uint16_t)(((2023 - 1980) << 9) | (12 << 5) | 20);
const uint16_t FiveToThree = (uint16_t)((14 << 11) | (55 << 5));

TEST(Titles, NameWithSizeDateAndTime)
{
    FreshProgram();
    app.instance = PROGRAM_INSTANCE;
    FileSide& left = fileSides[0];
    lstrcpy(left.fileName, "/home/anna/a.txt");
    left.fileSize = 1234;
    left.fileDate = December20;
    left.fileTime = FiveToThree;
    char title[TitleSize];
    TitleOfSide(title, 0);
    EXPECT_EQ(std::string(title), Ansi("/home/anna/a.txt   1234 байт  20.12.2023   14:55"));

    // The driving program's caption stands alone; a side without a name has no title.
    lstrcpy(left.caption, "Report of today");
    TitleOfSide(title, 0);
    EXPECT_STREQ(title, "Report of today");
    TitleOfSide(title, 1);
    EXPECT_STREQ(title, "");

    // In INI mode the real file is named, not its sorted copy.
    left.caption[0] = 0;
    lstrcpy(left.savedName, "/home/anna/win.ini");
    lstrcpy(left.fileName, "/tmp/~qv1234.");
    app.iniModeActive = 1;
    TitleOfSide(title, 0);
    EXPECT_EQ(std::string(title).substr(0, 18), "/home/anna/win.ini");

    // A name that fills the title leaves no room for the facts, and nothing overruns.
    std::string longName(300, 'n');
    app.iniModeActive = 0;
    lstrcpyn(left.fileName, longName.c_str(), NameSize);
    TitleOfSide(title, 0);
    EXPECT_EQ(lstrlen(title), TitleSize - 1);
}

// A title wider than its pane loses letters from the middle of its folder part, never from the
// file name or the facts, and never half of a UTF-8 letter; one that fits, or has no folder part,
// stays whole.
TEST(Titles, ALongTitleShortensItsFolderInTheMiddle)
{
    FreshProgram();
    HDC dc = GetDC(0);
    const std::string facts = Ansi("   645 байт  21.12.2026   10:44");
    auto width = [&](const std::string& text) { return (int)LOWORD(GetTextExtent(dc, text.c_str(), (int)text.size())); };
    struct Case {
        std::string name;
        int room;  // the pane's width less the width of the file name and facts
        bool shortened;
    } cases[] = {
        {"/home/anna/a.txt", 200, false},
        {"/home/anna/projects/twinlook/examples/a.txt", 60, true},
        {"/home/\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xb0/\xd0\xbf\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0/\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt", 30, true},
        {"/very/long/folder/name/that/cannot/stay/a.txt", -20, true},
        {"no-folder-at-all.txt", -50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string base = c.name.substr(c.name.rfind('/') + 1);
        std::string whole = c.name + facts;
        int pane = width(base + facts) + c.room;
        char title[TitleSize];
        lstrcpy(title, whole.c_str());
        FitTitle(dc, title, (int)c.name.size(), pane);
        std::string shown = title;
        if (!c.shortened) {
            EXPECT_EQ(shown, whole);
            continue;
        }
        std::string ellipsis = "\xE2\x80\xA6";
        if (c.room < 0) {  // not even the file name and facts fit: the whole folder goes
            EXPECT_EQ(shown, ellipsis + base + facts);
            continue;
        }
        EXPECT_EQ(shown[0], '/');
        EXPECT_NE(shown.find(ellipsis), std::string::npos);
        EXPECT_EQ(shown.substr(shown.size() - base.size() - facts.size()), base + facts);
        EXPECT_TRUE(IsUtf8Text(shown.substr(0, shown.size() - facts.size()).c_str())) << "a letter was cut in two";
        // It fits, and no more of the folder went than had to: within two letters of the pane.
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        EXPECT_LE(width(shown), pane);
        EXPECT_GT(width(shown), pane - 2 * tm.tmMaxCharWidth);
    }
    ReleaseDC(0, dc);
}

// The longest horizontal run of dark pixels in a rectangle of the main window: an underline runs
// under the whole title, a letter is a few pixels wide.
int LongestDarkRun(const RECT& rect)
{
    int longest = 0;
    for (int y = rect.top; y < rect.bottom; y++) {
        int run = 0;
        for (int x = rect.left; x < rect.right; x++) {
            uint32_t p = TestClientPixel(app.mainWindow, x, y);
            bool dark = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 100;
            run = dark ? run + 1 : 0;
            if (run > longest)
                longest = run;
        }
    }
    return longest;
}

void TitleRects(RECT* left, RECT* right)
{
    RECT strip;
    PaneAreaRect(&strip);
    int x = DividerCenterX(app.mainWindow, app.divider);
    SetRect(left, strip.left + 5, strip.top + 3, x - 5, strip.top + 18);
    SetRect(right, x + 5, strip.top + 3, strip.right, strip.top + 18);
}

TEST(Titles, TheNewerFilesTitleIsUnderlined)
{
    for (int rightNewer = 0; rightNewer < 2; rightNewer++) {
        SCOPED_TRACE(rightNewer ? "right newer" : "left newer");
        FreshProgram();
        std::string left = WriteTestFile("left.txt", "a line\n", rightNewer ? 1000 : 10);
        std::string right = WriteTestFile("right.txt", "a line\n", rightNewer ? 10 : 1000);
        RunProgram({left, right}, [&] {
            UpdateWindow(app.mainWindow);
            RECT l, r;
            TitleRects(&l, &r);
            EXPECT_EQ(LongestDarkRun(l) > 60, !rightNewer);
            EXPECT_EQ(LongestDarkRun(r) > 60, rightNewer != 0);
        });
    }
}

RECT PanelRect()
{
    RECT panel;
    GetClientRect(app.mainWindow, &panel);
    panel.left = app.barExtentH;
    panel.bottom = app.buttonHeight + 2;
    return panel;
}

TEST(Statistics, CountsBesideTheButtons)
{
    struct Case {
        const char* profile;
        bool shown;
    } cases[] = {{"", true}, {"[TWINLOOK Display]\nShowStats=0\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        FreshProgram();
        WriteProfile(c.profile);
        std::string left = WriteTestFile("left.txt", "one\ntwo\nthree\n");
        std::string right = WriteTestFile("right.txt", "one\nthree\nfour\n");
        RunProgram({left, right}, [&] {
            EXPECT_EQ(model.addedCount, 1);
            EXPECT_EQ(model.deletedCount, 1);
            UpdateWindow(app.mainWindow);
            RECT panel = PanelRect();
            ASSERT_GT(panel.right - panel.left, 100);
            EXPECT_EQ(PixelsNear(app.mainWindow, panel, RGB(255, 0, 0)) > 10, c.shown);
            EXPECT_EQ(PixelsNear(app.mainWindow, panel, RGB(0, 0, 255)) > 10, c.shown);
            // The panel's face is painted in any case.
            EXPECT_GT(PixelsNear(app.mainWindow, panel, GetSysColor(COLOR_BTNFACE)), 100);
        });
    }
}

// --- The panel in every bar position and style, seen in its pixels ------------------------------

// What a pixel of the main window shows, as the panel draws it.
enum Ink { Face, Paper, Red, Blue, Teal, Dark };

Ink InkAt(int x, int y)
{
    uint32_t p = TestClientPixel(app.mainWindow, x, y);
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (r > 150 && g < 110 && b < 110)
        return Red;
    if (b > 150 && r < 110 && g < 110)
        return Blue;
    if (g > 90 && b > 90 && r < 60 && g - r > 50)
        return Teal;
    if (r > 235 && g > 235 && b > 235)
        return Paper;
    return r + g + b < 3 * 110 ? Dark : Face;
}

// The rows of a rectangle holding at least one pixel of one of the inks, as runs [first, last].
std::vector<std::pair<int, int>> Bands(const RECT& rect, std::initializer_list<Ink> inks)
{
    std::vector<std::pair<int, int>> bands;
    for (int y = rect.top; y < rect.bottom; y++) {
        bool hit = false;
        for (int x = rect.left; x < rect.right && !hit; x++)
            for (Ink ink : inks)
                hit |= InkAt(x, y) == ink;
        if (!hit)
            continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.push_back({y, y});
    }
    return bands;
}

// The leftmost column of a rectangle holding the ink, or rect.right when none does.
int LeftmostInk(const RECT& rect, Ink ink)
{
    for (int x = rect.left; x < rect.right; x++)
        for (int y = rect.top; y < rect.bottom; y++)
            if (InkAt(x, y) == ink)
                return x;
    return rect.right;
}

// The rows a text takes when drawn whole in the bar's font, from its highest ink to its lowest.
int WholeTextRows(const char* utf8)
{
    std::string text = Ansi(utf8);
    HFONT font = 0;
    GuiGetFont(app.buttonBar, &font, 0, 0);
    HDC screen = GetDC(app.mainWindow);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 60);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    PatBlt(dc, 0, 0, 200, 60, WHITENESS);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, text.c_str(), (int)text.size());
    int first = -1, last = -1;
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++) {
            COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) > 150 && GetGValue(c) < 110 && GetBValue(c) < 110) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(app.mainWindow, screen);
    return last - first;
}

int BarFontHeight()
{
    HFONT font = 0;
    GuiGetFont(app.buttonBar, &font, 0, 0);
    HDC dc = GetDC(app.mainWindow);
    HGDIOBJ previous = SelectObject(dc, font);
    int height = HIWORD(GetTextExtent(dc, "000000", 6));
    SelectObject(dc, previous);
    ReleaseDC(app.mainWindow, dc);
    return height;
}

TEST(Statistics, EveryStripPositionAndStyleShowsWholeLines)
{
    for (int style = 1; style <= 3; style++)
        for (int position : {BarTop, BarBottom}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", position " << position);
            FreshProgram();
            WriteProfile("[TWINLOOK Display]\nPosition=0 0 760 460 1\nBtnBar=1 " + std::to_string(style) + " " +
                         std::to_string(position) + "\n");
            std::string left = WriteTestFile("left.txt", "one\ntwo\nthree\nfour\n", 200);
            std::string right = WriteTestFile("right.txt", "four\none\nthree\nfive\n", 100);
            RunProgram({left, right}, [&] {
                UpdateWindow(app.mainWindow);
                RECT panel;
                GetClientRect(app.mainWindow, &panel);
                panel.left = app.barExtentH;
                if (position == BarTop)
                    panel.bottom = app.buttonHeight + 2;
                else
                    panel.top = panel.bottom - app.buttonHeight - 2;
                int h = BarFontHeight();
                // Inside the box's border, which lies on the panel's edge beside the buttons.
                RECT inside = panel;
                InflateRect(&inside, -1, -1);
                std::vector<std::pair<int, int>> counts = Bands(inside, {Red, Blue});
                ASSERT_FALSE(counts.empty());
                EXPECT_GT(counts.front().first, inside.top);
                int rows = (panel.bottom - panel.top) / h;
                // As many lines as fit, at most three, each as tall as its label drawn whole: no
                // line is cut.
                size_t expected = rows >= 3 ? 3 : rows == 2 ? 2 : 1;
                ASSERT_EQ(counts.size(), expected);
                std::vector<const char*> labels = {"Добавлено:", "Перемещено:", "Удалено:"};
                if (expected == 2)
                    labels = {"Добавлено:", "Удалено:"};
                for (size_t i = 0; i < expected; i++)
                    EXPECT_EQ(counts[i].second - counts[i].first, WholeTextRows(labels[i])) << labels[i];
                EXPECT_EQ(PixelsNear(app.mainWindow, inside, RGB(0, 0, 255)) > 0, expected == 3);
                // The arrow lies between the file label and "newer", touching neither; the file
                // column ends 20 pixels before the labels.
                RECT files = inside;
                files.right = LeftmostInk(inside, Red) - 20;
                std::vector<std::pair<int, int>> shapes = Bands(files, {Dark, Teal});
                std::vector<std::pair<int, int>> arrow = Bands(files, {Teal});
                ASSERT_FALSE(arrow.empty());
                ASSERT_EQ(shapes.size(), expected == 3 ? 3u : 1u);
                size_t middle = shapes.size() / 2;
                EXPECT_GE(arrow.front().first, shapes[middle].first);
                EXPECT_LE(arrow.back().second, shapes[middle].second);
            });
        }
}

// The bands of ink in rect, pieces of one text (a thin digit or a letter's dot may stand a row or
// two apart) joined.
std::vector<std::pair<int, int>> JoinedBands(const RECT& rect, std::initializer_list<Ink> inks)
{
    std::vector<std::pair<int, int>> joined;
    for (const auto& band : Bands(rect, inks))
        if (!joined.empty() && band.first - joined.back().second <= 3)
            joined.back().second = band.second;
        else
            joined.push_back(band);
    return joined;
}

bool AnyBandWithin(const std::vector<std::pair<int, int>>& bands, int above, int below)
{
    for (const auto& band : bands)
        if (band.first > above && band.second < below)
            return true;
    return false;
}

// The column one button wide under a bar on the left or right, read from the top: the file label,
// the arrow, "newer", then each count under its label, every text whole within the column's width:
// a label wider than the column is set smaller or on two lines, never left out or cut. In a short
// window the three labelled counts come first.
void CheckColumn(int position, int tall)
{
    RECT panel;
    GetClientRect(app.mainWindow, &panel);
    panel.top = app.barExtentV;
    if (position == BarLeft)
        panel.right = app.buttonWidth + 2;
    else
        panel.left = panel.right - app.buttonWidth - 2;
    // The box of counts: under its top border, the one row dark across the column.
    int boxTop = panel.top;
    for (int y = panel.top + 2; y < panel.bottom && boxTop == panel.top; y++) {
        bool across = true;
        for (int x = panel.left + 2; x < panel.right - 2; x++)
            across &= InkAt(x, y) == Dark;
        if (across)
            boxTop = y + 1;
    }
    ASSERT_GT(boxTop, panel.top);
    ASSERT_LT(boxTop, panel.bottom - 20);
    RECT box = {panel.left + 1, boxTop, panel.right - 1, panel.bottom - 2};
    // Each count stands under its label, both in the count's colour: from the top the ink runs red
    // (added), blue (moved), red (deleted), each run a label of one or two lines over its count.
    std::vector<Ink> runs;
    std::vector<int> linesOfRun;
    for (const auto& band : Bands(box, {Red, Blue})) {
        RECT line = {box.left, band.first, box.right, band.second + 1};
        Ink ink = Bands(line, {Blue}).empty() ? Red : Blue;
        if (runs.empty() || runs.back() != ink) {
            runs.push_back(ink);
            linesOfRun.push_back(0);
        }
        linesOfRun.back()++;
    }
    ASSERT_EQ(runs, (std::vector<Ink>{Red, Blue, Red})) << "the added, the moved and the deleted count";
    for (size_t i = 0; i < runs.size(); i++)
        EXPECT_GE(linesOfRun[i], 2) << "the label above count " << i;
    EXPECT_TRUE(Bands(box, {Dark}).empty()) << "no text in the box is black";
    // A text cut at the column's edges would leave its ink there: inside the box the edges are
    // white, above it the frame's light edge shows.
    for (int y = boxTop; y < panel.bottom - 2; y++) {
        EXPECT_EQ(InkAt(panel.left + 1, y), Paper) << "row " << y;
        EXPECT_EQ(InkAt(panel.right - 2, y), Paper) << "row " << y;
    }
    for (int y = panel.top + 2; y < boxTop - 1; y++)
        EXPECT_EQ(InkAt(panel.left + 1, y), Paper) << "row " << y;
    if (!tall)
        return;
    RECT above = {panel.left + 2, panel.top + 2, panel.right - 3, boxTop - 1};
    std::vector<std::pair<int, int>> arrow = Bands(above, {Teal});
    ASSERT_FALSE(arrow.empty());
    std::vector<std::pair<int, int>> shapes = JoinedBands(above, {Dark});
    EXPECT_TRUE(AnyBandWithin(shapes, above.top - 1, arrow.front().first)) << "the file label";
    EXPECT_TRUE(AnyBandWithin(shapes, arrow.back().second, boxTop - 1)) << "newer";
}

TEST(Statistics, TheColumnBesideTheButtonsReadsFromTheTopEveryTextWhole)
{
    for (int style = 1; style <= 3; style++)
        for (int position : {BarLeft, BarRight})
            for (int height : {600, 400}) {
                SCOPED_TRACE(testing::Message() << "style " << style << ", position " << position << ", height "
                                                << height);
                FreshProgram();
                WriteProfile("[TWINLOOK Display]\nPosition=0 0 760 " + std::to_string(height) + " 1\nBtnBar=1 " +
                             std::to_string(style) + " " + std::to_string(position) + "\n");
                std::string left = WriteTestFile("left.txt", "one\ntwo\nthree\nfour\n", 200);
                std::string right = WriteTestFile("right.txt", "four\none\nthree\nfive\n", 100);
                RunProgram({left, right}, [&] {
                    UpdateWindow(app.mainWindow);
                    CheckColumn(position, height == 600);
                });
            }
}

TEST(Statistics, NotShownUntilBothSidesHaveFiles)
{
    FreshProgram();
    std::string left = WriteTestFile("left.txt", "one\n");
    RunProgram({left}, [] {
        UpdateWindow(app.mainWindow);
        EXPECT_EQ(PixelsNear(app.mainWindow, PanelRect(), RGB(255, 0, 0)), 0);
    });
}

}  // namespace
