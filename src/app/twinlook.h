// twinlook.h: the program's shared header: its records, its global storage (declared here together,
// defined together in globals.cpp) and the operations that one part of the program calls in another.
// Every source file of the program includes it. Sides are numbered 0 (left pane) and 1 (right pane);
// lines are numbered from 0 inside the program and shown from 1; -1 means no line, no row or not
// found. Rows and lines are signed 16-bit.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "resources/resid.h"
#include "support/gui/gui.h"
#include "support/krnl/krnl.h"
#include "support/util/util.h"

// ===== Sizes ======================================================================================

#define NameSize 256           // a file name, caption or path with its terminating zero
#define EditorCommandSize 20   // "quillpad.exe " or "notepad.exe " with the terminating zero
#define CaptionSize 40         // string 300, the program caption
#define OpenTitleSize 25       // strings 302 and 303
#define MoveNoteSize 20        // strings 322 and 323
#define SearchEndSize 45       // string 337
#define EofTextSize 10         // string 348
#define RowFormatSize 12       // "%05d: %s" and "%5.5s  %s" with room to spare
#define TitleSize 256          // a pane's title: name and facts together, terminating zero included

// ===== Application state ==========================================================================

struct AppState {
    HINSTANCE instance;      // the program instance
    HWND mainWindow;         // the main window, class "TWINLOOK"
    HMENU menu;              // its menu (resource 18)
    HWND buttonBar;          // the button bar child, 0 when there is none
    HWND divider;            // the divider child, class "DIVLINECLASS"
    HWND searchDialog;       // the modeless search dialog, 0 when none is open
    int16_t serverMode;      // the switch s was given: another program drives this one over DDE
    DWORD ddeInstance;       // DDE instance, 0 while the DDE service is not running
    HWND clientWindow;       // the driving program's window, 0 when none was named
    int16_t currentSide;     // the side named by the driving program: 1 left, 2 right
    int16_t iniModeActive;   // INI mode is in force
    HICON classIcon;         // icon 10
    char editorCommand[EditorCommandSize];  // the editor found at start-up, with a trailing blank
    // Layout of the client area.
    int16_t buttonWidth;     // size of one button of the bar
    int16_t buttonHeight;
    int16_t barExtentH;      // 2 plus the widths of the buttons of the current mode
    int16_t barExtentV;      // 2 plus their heights
    uint16_t referenceWidth; // usable pane-area width for which referenceSplit was set
    uint16_t referenceSplit; // the divider's distance from the pane area's left edge at that width
};

// ===== Settings ===================================================================================

struct Settings {
    int16_t ShowStats;          // show the statistics panel
    int16_t ShowLines;          // show line numbers in the panes
    int16_t ShowDiffs;          // show only the rows that differ
    int16_t IniMode;            // the user wants INI mode
    char DifferColor[42];       // "red green blue" of differing text
    char MovedColor[42];        // "red green blue" of moved text
    COLORREF differRgb;         // parsed from DifferColor
    COLORREF movedRgb;          // parsed from MovedColor
    int16_t Flags;              // comparison options, bits CompareIgnore...
    int16_t Height;             // pane font size in points (the logical font is the working copy)
    int16_t Weight;             // pane font weight
    char Position[42];          // "x y width height show" of the main window
    int16_t windowX;            // parsed from Position: the restored window's left and top,
    int16_t windowY;
    int16_t windowWidth;        //   its width and height,
    int16_t windowHeight;
    int16_t windowShow;         //   and the show command
    char BtnBar[8];             // "visible style position" of the button bar
    int16_t barVisible;         // parsed from BtnBar: bar shown,
    int16_t barStyle;           //   1 captions, 2 pictures, 3 both,
    int16_t barPosition;        //   1 top, 2 left, 3 right, 4 bottom
};

// Comparison option bits of Settings.Flags, handed to the engine unchanged.
#define CompareIgnoreBlanks 1   // ignore all tabs and blanks
#define CompareCollapseBlanks 2 // ignore differences in tabs and blanks
#define CompareIgnoreCase 4     // ignore case

// One row of SettingsTable. A minimum of SettingText makes a text row, whose maximum is the size of
// its buffer, terminating zero included.
#define SettingText 99
struct SettingRow {
    const char* section;
    const char* key;
    int16_t defaultValue;
    void* variable;
    int16_t minimum;
    int16_t maximum;
};
#define SettingRowCount 12

// ===== Row model ==================================================================================

// What the program keeps about one compared file.
struct FileSide {
    HWND paneWindow;           // the side's owner-drawn list box, one empty item per displayed row
    WNDPROC oldPaneProc;       // the list box's own procedure
    WNDPROC paneProc;          // LISTBOXPROC, installed over it
    uint16_t widestExtent;     // widest row text of this side plus extentMargin, in pixels
    HFONT paneFont;            // the pane's font; texts are measured with it
    int32_t lineCount;         // lines of the file, from the engine's opening call
    int32_t fileSize;          // size of the file in bytes
    HGLOBAL textHeap;          // this side's row texts
    char* textBase;            // textHeap locked; null when there is none
    uint32_t textHeapSize;     // allocated bytes of textHeap
    uint32_t textHeapUsed;     // next free position; position 0 holds a zero byte meaning no text
    uint16_t fileDate;         // DOS date and time of the file's last write
    uint16_t fileTime;
    char fileName[NameSize];   // the path handed to the engine; in INI mode the sorted work file
    char caption[NameSize];    // display name set by the driving program; empty: show the name
    char savedName[NameSize];  // fileName as it was before INI mode replaced it
    char chosenName[NameSize]; // the name as the user or the driving program chose it
    HGLOBAL sectionRowsHandle; // SectionRows: displayed rows whose text here is a section header,
    uint16_t* sectionRows;     //   then rowCount
    uint16_t sectionRowCount;  // entries of sectionRows, the closing one included
    int16_t iniClass;          // 0 unknown, 1 has section headers, 2 eligible for first-word
                               // exclusion, 3 neither
    HGLOBAL lineRowsHandle;    // for each line of the file (from 0) the row that shows it
    uint16_t* lineRows;
};

// Kinds of rows; both sides of a row have the same kind.
#define RowSame 0     // the two lines match
#define RowDiffer 1   // a line that matches nothing: changed, added or deleted
#define RowMoved 2    // a line whose match lies elsewhere
#define RowInvalid 3  // a combination the engine does not report

// Bits of RowEntry.flags.
#define RowSectionHeader 1  // the side's text is an INI section header
#define RowReverted 2       // side 0 only: the row is marked by the undo preview

// One output row. Texts are found at textBase + textOffset of their side.
#pragma pack(push, 1)
struct RowEntry {
    uint8_t kind;
    uint8_t isDiff;           // kind is not RowSame
    uint16_t textLen[2];      // length of each side's row text, 0 when the side has none
    uint32_t textOffset[2];   // position of each side's row text in its text heap, 0 for none
    uint8_t flags[2];
};
#pragma pack(pop)
static_assert(sizeof(RowEntry) == 16, "a row record is 16 bytes, found by row x 16");

// ===== Button bar =================================================================================

// One button of the bar as the program defines it.
struct ButtonDef {
    uint16_t command;
    uint16_t style;          // ButtonStyle... bits
    uint16_t picture;        // bitmap resource, 0 for the two-state buttons (shared pictures)
    uint16_t silhouette;     // black-and-white outline of the picture
    uint16_t modeMask;       // ModeNormal, ModeServer
    uint16_t captionString;
};
#define ButtonCount 6
#define ModeNormal 1
#define ModeServer 2
#define ModeGap 8            // an entry that counts as a 3-pixel gap (none has it)
#define ButtonStyleDisabled 0x40
#define ButtonStyleTwoState 0x20

// The record handed to the bar for each button: the bar's own record.
typedef GuiButtonRecord ButtonRecord;

// Private messages of the button bar.
#define BarAddButton (WM_USER + 1)
#define BarSetButtonSize (WM_USER + 3)
#define BarGetButtonSize (WM_USER + 4)
#define BarButtonsAdded (WM_USER + 7)
#define BarEnableButton (WM_USER + 11)
#define BarSetStyle (WM_USER + 14)
#define BarSetPicture (WM_USER + 18)
#define BarSetAlternate (WM_USER + 19)
#define BarGetStyle (WM_USER + 20)
#define BarFitCaptions (WM_USER + 22)
#define BarClicked 6  // notification code of a click on a button

// Private message of the main window: set the pane split. wParam: the left pane's width; lParam:
// referenceWidth in the low word, referenceSplit in the high word.
#define WM_SETPANESPLIT (WM_USER + 100)

// ===== Global storage =============================================================================

extern AppState app;                      // the application-wide record
extern Settings settings;                 // every option that persists between runs
extern const SettingRow SettingsTable[SettingRowCount];  // how settings map to the profile
extern FileSide fileSides[2];             // the left and the right file
extern LOGFONT paneLogFont;               // the pane font's logical font (working copy)
extern CHOOSEFONT fontChoice;             // the font dialog's record
extern UtlHelpRecord helpRecord;          // the program's help for the help library
extern const UtlHelpContext HelpContextTable[];  // help contexts of commands and dialogs
extern GuiOptionsSheetRecord optionsSheet;       // the options sheet of command 120
extern GuiOptionsPageRecord optionsPage;         // the program's page in it
extern const ButtonDef ButtonDefs[ButtonCount];  // the buttons of the bar
extern ButtonRecord buttonRecords[ButtonCount];  // as handed to the bar
extern HBITMAP sharedPictures[6];         // pictures 36, 37, 43, 38, 39, 44 of the two-state buttons

// Texts loaded at start-up.
extern char programCaption[CaptionSize];  // string 300
extern char openLeftTitle[OpenTitleSize]; // string 302
extern char openRightTitle[OpenTitleSize];// string 303
extern char movedFromText[MoveNoteSize];  // string 322, led by the byte 1
extern char movedToText[MoveNoteSize];    // string 323
extern char searchEndText[SearchEndSize]; // string 337
extern char eofText[EofTextSize];         // string 348

// The row model of the current comparison.
extern HGLOBAL rowTableHandle;            // the RowTable block, 0 before the first comparison
extern RowEntry* RowTable;                // its records while locked
extern uint32_t rowTableSize;             // its size in bytes
extern HGLOBAL diffListHandle;            // the DiffList block
extern uint16_t* DiffList;                // rows that differ, ascending, while locked
extern int16_t nextRow;                   // the row being filled by the row function
extern int16_t lineNumberWidth;           // characters of the number column, ": " included
extern char lineFormat[RowFormatSize];    // row text of a side with a line of its own
extern char noteFormat[RowFormatSize];    // row text of a side with a note only
extern int16_t extentMargin;              // average character width of the pane font
extern int16_t lastRowDiffers;            // the row just stored is a difference row
extern int16_t diffFill;                  // entries written to DiffList so far
extern int16_t rowCount;                  // rows of the finished comparison
extern int16_t diffCount;                 // entries of DiffList
extern int16_t leftIsNewer;               // the left file is not older than the right one
extern int16_t addedCount;                // lines only in the newer file
extern int16_t deletedCount;              // lines only in the older file
extern int16_t movedCount;                // moved lines
extern int16_t unusedCount;               // the engine's fourth count, never read

// Presentation.
extern int16_t rowHeight;                 // height of a pane row in pixels
extern int16_t linkBusy;                  // LinkSectionSelection is at work
extern int16_t dividerDragging;           // the left button is down on the divider
extern RECT dividerTrack;                 // the divider's tracking bar now inverted on the screen

// ===== Operations across the program ==============================================================

// Start-up and the main window (app/).
int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
int RunInitializer(int argc, char** argv);
BOOL RegisterWindowClasses(void);
BOOL InitInstance(void);
void TakeCommandLine(void);
int ReadFileFacts(const char* name, int side);
void TakeNameIntoSide(int side, const char* name);
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void CreateChildWindows(HWND window);
void LayoutMainWindow(void);
LRESULT SetPaneSplit(WPARAM leftWidth, LPARAM reference);
void PaneAreaRect(RECT* rect);
int DividerCenterX(HWND window, HWND divider);
void UpdateHorizontalExtent(int side);
int ButtonIndexOf(uint16_t command);
void RunOptionsSheet(int16_t first, int16_t second);
void SetButtonSize(int16_t barStyle, uint16_t* styleWord);
void ComputeBarExtents(void);
HWND CreateButtonBar(void);
void ReleaseButtonPictures(void);
LRESULT OnCommand(uint16_t command, HWND control, uint16_t code);
void RepaintTitles(void);

// Settings (app/).
void ProfilePath(char* path);
void LoadSettings(void);
void ValidateSettings(void);
void SaveSettings(void);
void StorePlacement(void);

// Row model and compare run (compare/).
int16_t COMPARECALLBACK(int16_t marker, int16_t leftLine, int16_t leftPartner, const char* leftText,
                        uint32_t leftValue, int16_t rightLine, int16_t rightPartner,
                        const char* rightText, uint32_t rightValue);
int StoreRowSide(int16_t line, int kind, const char* text, int side);
int ClassifyIniLine(const char* text);
int16_t FindSectionHeader(int side, int16_t startRow, int step, int acceptDiffering);
int16_t DisplayIndexOfRow(int16_t row);
const char* RowText(int16_t row, int side);
void FreeRowModel(void);
void CompareRun(void);
void FillPanes(void);
void AddSectionRow(int side, uint16_t row);
void AddSectionContext(void);
int IsSectioned(int side);
int BothSectioned(void);
int16_t SectionOf(int side, int16_t row, int16_t* next);
int ToggleIniMode(int keepQuiet, int postRefresh);

// Presentation (view/).
LRESULT MeasurePaneRow(MEASUREITEMSTRUCT* measure);
LRESULT DrawPaneRow(const DRAWITEMSTRUCT* draw);
void DrawRowText(HDC dc, const char* text, int count, RECT* rect, UINT format);
struct SplitWidths {
    int16_t beginWidth;
    int16_t middleWidth;
    int16_t beginCount;
    int16_t middleCount;
    int16_t endCount;
};
int SplitChangedLine(HDC dc, const char* thisText, const char* otherText, SplitWidths* split);
int IsWordSeparator(int ch);
void SyncTopRows(int side);
void LinkMovedSelection(int side, int16_t row, const char* storedText, int selected);
void LinkSectionSelection(int side, int16_t row, int selected, int useOtherSide);
LRESULT CALLBACK LISTBOXPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK WNDPROCDIVLINE(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PaintTitleStrip(HWND window, HDC dc, int dividerX);
void AppendFileFacts(char* text, int side);
// The title of a side's pane: the caption the driving program gave, else the file's name (the real
// one in INI mode) with its facts. title: TitleSize bytes.
void TitleOfSide(char* title, int side);
void PaintStatistics(HDC dc);
int ApplyPaneFont(HWND owner, int ask);
BOOL CALLBACK OPTIONSPROC(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Tools (tools/).
int ReportError(UINT stringId, const char* argument);
void ShowAboutBox(void);
UINT CALLBACK THREEDHOOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The operations of the program's other subsystems, each declared beside its code.
#include "app/files.h"
#include "compare/inimode.h"
#include "compare/exclude.h"
#include "view/search.h"
#include "view/options.h"
#include "tools/undo.h"
#include "tools/editor.h"
#include "tools/print.h"
#include "tools/dde.h"
