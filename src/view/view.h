// view.h: what the user sees of a comparison: the pane rows, scrolling and selection, the title
// strip and the statistics panel, the divider, the search dialog (search.h) and the options page
// with the pane font (options.h). It reads the row model through compare/compare.h and includes
// nothing of the tools or the frame.
#pragma once

#include "compare/compare.h"

// Controls of dialog 14 and the kinds of search, kept in the view's state.
#include "view/search.h"

// ===== State ======================================================================================

// The state of the view, one record.
struct ViewState {
    int16_t rowHeight = 16;      // height of a pane row in pixels, until the pane font is applied
    int16_t linkBusy;            // LinkSectionSelection is at work
    int16_t dividerDragging;     // the left button is down on the divider
    LOGFONT paneLogFont;         // the pane font's logical font (working copy; the settings keep it)
    CHOOSEFONT fontChoice;       // the font dialog's record
    char eofText[EofTextSize];         // string 348, loaded at start-up
    char searchEndText[SearchEndSize]; // string 337, loaded at start-up
    // The search, kept from one opening of the dialog to the next.
    int16_t searchMode = IdSearchMatching;  // the checked kind button, 3303 to 3305
    int16_t searchKind = SearchMatching;    // SearchMatching, SearchDiffering or SearchText
    int16_t searchMatchCase;                // respect case
    char searchText[SearchTextSize];        // the text last searched for
    WINDOWPLACEMENT searchPlacement;        // where the dialog stood; length 0: nothing saved
    int16_t searchDown;                     // the current direction: 1 down, 0 up
    DWORD searchHit;                        // item of the last hit, and its pane bits above it
    int16_t searchFirst;                    // no text search yet since the dialog opened
    int16_t searchEnded;                    // the end-of-search notice is shown
    RECT noticeRect;                        // control 3309 in the dialog's client coordinates
};
extern ViewState view;

// Empties the record as at the program's start.
void ResetViewState(void);

// ===== Panes (panes.cpp, scrolling.cpp) ===========================================================

// WM_MEASUREITEM of the main window for a pane: sets the item height to rowHeight. Returns 1.
LRESULT MeasurePaneRow(MEASUREITEMSTRUCT* measure);
// WM_DRAWITEM of the main window for a pane: draws the row the item shows, with its colours and
// selection, and keeps the other pane on the same top row. Returns 1 when drawn, 0 when the item
// is not a row of the current comparison (nothing is drawn then).
LRESULT DrawPaneRow(const DRAWITEMSTRUCT* draw);
// The window procedure installed over each pane list box (FileSide.paneProc).
LRESULT CALLBACK LISTBOXPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+C and Ctrl+Insert in side's pane: the lines of that side in the selected rows go to the
// clipboard, one line each, without number columns and notes (copyrows.cpp).
void CopySelectedLines(int side);

// Inside the view.
// Draws count characters of text (-1: all) with DrawText's format; a text that ends in the end of
// file mark shows string 348 in its place.
void DrawRowText(HDC dc, const char* text, int count, RECT* rect, UINT format);
// A changed line's equal beginning, differing middle and equal end against the other side's text
// (both stored texts, number column included, each in its code page: 1251 or CP_UTF8): counts of
// this text's bytes and widths on dc in *split; texts of two encodings are compared as characters.
// Returns 1, or 0 when either text is missing or empty (*split is then undefined).
struct SplitWidths {
    int16_t beginWidth;
    int16_t middleWidth;
    int16_t beginCount;
    int16_t middleCount;
    int16_t endCount;
};
int SplitChangedLine(HDC dc, const char* thisText, UINT thisCodePage, const char* otherText, UINT otherCodePage,
                     SplitWidths* split);
// 1 when ch ends a word for the split of a changed line, else 0.
int IsWordSeparator(int ch);
// Gives the other pane the top item of side's pane.
void SyncTopRows(int side);
// Selects (or deselects) with a moved line's row the row at the other end of the move.
void LinkMovedSelection(int side, int16_t row, const char* storedText, int selected);
// Selects (or deselects) with row the rest of its section, found in side's section list or, with
// useOtherSide, in the other side's. Does nothing while it is already at work.
void LinkSectionSelection(int side, int16_t row, int selected, int useOtherSide);

// ===== Divider (divider.cpp) ======================================================================

// The window procedure of class "DIVLINECLASS". A drag ends in WM_SETPANESPLIT to the main window.
LRESULT CALLBACK WNDPROCDIVLINE(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ===== Title strip and statistics (titles.cpp) ====================================================

// Paints the title strip over the panes and, with the bar visible and ShowStats set, the statistics
// panel beside the buttons, on dc of the main window; dividerX: the divider's centre in client
// coordinates. Never fails.
void PaintTitleStrip(HWND window, HDC dc, int dividerX);
// Appends to text (TitleSize bytes, zero-terminated) the size, date and time of side's file as
// string 346 shows them; cut to fit.
void AppendFileFacts(char* text, int side);
// The title of a side's pane: the caption the driving program gave, else the file's name (the real
// one in INI mode) with its facts. title: TitleSize bytes.
void TitleOfSide(char* title, int side);
// Shortens title (TitleSize bytes, the first nameLength of them a file name) in place when it is
// wider than width pixels in dc's font: letters of the name's folder part (up to its last "/") go
// from the middle and "…" stands in their place, ever more until it fits; the file name and what
// follows it stay whole. A title that fits, or whose name has no folder part, stays as it is.
void FitTitle(HDC dc, char* title, int nameLength, int width);
// Whether a text, shortened or not, fits where it is to be shown.
typedef int (*TEXTFITSPROC)(const char* text, void* data);
// Shortens text (TitleSize bytes, the first nameLength of them a file name) in place as FitTitle
// does, until fits(text, data) holds: a text that fits, or whose name has no folder part, stays.
void ShortenFolderUntil(char* text, int nameLength, TEXTFITSPROC fits, void* data);
// The statistics panel beside the buttons on dc of the main window, when the bar is visible: its
// frame, and with both files and ShowStats the counts and the arrow to the newer file
// (statistics.cpp).
void PaintStatistics(HDC dc);
// *rect receives the pane area: the main window's client area less the bar strip when the bar is
// visible.
void PaneAreaRect(RECT* rect);

// ===== Pane font and options page (font.cpp, options.cpp) =========================================

// Makes each pane's font from paneLogFont, after asking the user in the font dialog (owned by
// owner) when ask is set, and measures the rows with it. Returns 1; 1 as well when the user leaves
// the dialog without a change (nothing is remade then).
int ApplyPaneFont(HWND owner, int ask);
// The dialog procedure of the program's page of the options sheet (dialog 15).
BOOL CALLBACK OPTIONSPROC(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

#include "view/options.h"
