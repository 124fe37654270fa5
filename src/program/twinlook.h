// twinlook.h: what every part of the program shares: sizes, the application-wide record, the
// settings, the records of a compared file and of an output row, the private messages of the main
// window and the error box. It stands at the bottom of the program: it includes only the support
// libraries, the resources and the platform. Each subsystem adds its own header above it
// (compare/compare.h, view/view.h, tools/tools.h, app/app.h) and includes only the headers below
// its own. Sides are numbered 0 (left pane) and 1 (right pane); lines are numbered from 0 inside
// the program and shown from 1; -1 means no line, no row or not found. Rows and lines are signed
// 16-bit.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "resources/resid.h"
#include "support/gui/gui.h"
#include "support/krnl/krnl.h"
#include "support/util/util.h"

// ===== Sizes ======================================================================================

#define NameSize 256           // a file name, caption or path with its terminating zero
#define EditorCommandSize 256  // the editor's command: "quillpad.exe ", "notepad.exe " or the user's own
#define CaptionSize 40         // string 300, the program caption
#define OpenTitleSize 25       // strings 302 and 303
#define MoveNoteSize 20        // strings 322 and 323
#define SearchEndSize 45       // string 337
#define EofTextSize 10         // string 348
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
    DWORD clientDesktopWindow; // or the desktop's id of it (an X11 window id), 0 when none
    int16_t currentSide;     // the side named by the driving program: 1 left, 2 right
    int16_t iniModeActive;   // INI mode is in force
    HICON classIcon;         // icon 10
    char editorCommand[EditorCommandSize];  // the editor found at start-up: "quillpad.exe " or "notepad.exe "
                                            // (a trailing blank), or the user's TWINLOOK_EDITOR
    // Layout of the client area.
    int16_t buttonWidth;     // size of one button of the bar
    int16_t buttonHeight;
    int16_t barExtentH;      // 2 plus the widths of the buttons of the current mode
    int16_t barExtentV;      // 2 plus their heights
    uint16_t referenceWidth; // usable pane-area width for which referenceSplit was set
    uint16_t referenceSplit; // the divider's distance from the pane area's left edge at that width
};

// The geometry of the client area. Along one edge (Settings.barPosition) runs the bar strip when
// the bar is visible: one button plus a pixel of frame on each side thick. The rest is the pane
// area: the title strip on top, and below it the left pane, the divider and the right pane.
#define BarFrame 2            // the bar strip's frame around a button, in pixels
#define TitleStripHeight 20   // height of the title strip above the panes
#define DividerWidth 4        // width of the divider between the panes

// Bar positions of Settings.barPosition.
enum { BarTop = 1, BarLeft = 2, BarRight = 3, BarBottom = 4 };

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

// ===== Compared files and rows =====================================================================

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
    uint16_t fileDate;         // DOS date and time of the file's last write, as the title shows it
    uint16_t fileTime;
    PLATFORMFILEFACTS facts;   // the file as the compare run found it: which file, its size and its
                               //   last write at full resolution, which decides the newer file
    uint8_t crlfLines;         // its first line ends in CR LF (else LF), and so a save ends its lines
    // The side's names, each for its own use. Only compare/sidenames.cpp reads or writes them: every
    // use asks it for the name it wants (the path compared, the name shown, the name chosen, ...).
    char fileName[NameSize];   // the path handed to the engine; in INI mode the sorted work file
    char caption[NameSize];    // display name set by the driving program; empty: show the name
    char savedName[NameSize];  // fileName as it was before INI mode replaced it
    char chosenName[NameSize]; // the name as the user or the driving program chose it
    char pipeName[NameSize];   // a pipe given as the side's file, read once into pipeCopy, the
    char pipeCopy[NameSize];   //   work file compared in its place; both empty for a plain file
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

// ===== Private messages of the main window =========================================================

// Set the pane split. wParam: the left pane's width; lParam: referenceWidth in the low word,
// referenceSplit in the high word.
#define WM_SETPANESPLIT (WM_USER + 100)
// Something that the menu items and the bar buttons follow has happened: the frame applies its
// table of command states for that moment. wParam: one StateAt... value.
#define WM_COMMANDSTATES (WM_USER + 101)

// The moments at which command states are applied.
#define StateAtStart 0x0001         // the main window and its menu are made
#define StateAtBarMade 0x0002       // the button bar is made
#define StateAtCompareStart 0x0004  // a compare run empties the panes (each attempt)
#define StateAtPanesShown 0x0008    // a compare run shows the panes again
#define StateAtCompareShown 0x0010  // a comparison is on screen
#define StateAtIniSwitch 0x0020     // INI mode was switched on or off
#define StateAtShowDiffs 0x0040     // showing only the differences was switched
#define StateAtSelection 0x0080     // a pane's selection changed
#define StateAtInitMenu 0x0100      // a menu of the main window is about to open

// ===== Shared storage =============================================================================

extern AppState app;                      // the application-wide record
extern Settings settings;                 // every option that persists between runs
extern FileSide fileSides[2];             // the left and the right file
extern UtlHelpRecord helpRecord;          // the program's help for the help library
extern char programCaption[CaptionSize];  // string 300, loaded at start-up

// Empties the shared storage as at the program's start.
void ResetProgramState(void);

// ===== The error box ==============================================================================

// Shows string stringId, formatted with argument when it is not null (argument is then the %s of
// the string), in a message box with the program caption, an exclamation mark and OK. A string
// that does not exist is shown as "caption: number". The comparison engine's error results are
// such string numbers. Returns MessageBox's result (IDOK, or 0 when the box could not be shown).
int ReportError(UINT stringId, const char* argument);
// A message about a file that names it and says why: messageId's text holds two "%s", the name and
// then the text of causeId. The box belongs to owner, which takes no input while it is up: the
// dialog the failure happened in.
int ReportFileError(HWND owner, UINT messageId, const char* name, UINT causeId);
// ReportError for an argument that must be seen whole (a long command line): the message is cut
// only at wsprintf's own limit.
int ReportWholeError(UINT stringId, const char* argument);

// ===== Outside editors =============================================================================

// The editors the editor search looks for on the search path, after the user's own: the companion
// editor, and the system's editor (which the platform replaces by the desktop's opener).
#define CompanionEditorName "quillpad.exe "
#define DesktopEditorName "notepad.exe "

// The user's own editor: TWINLOOK_EDITOR, a command line in which %f stands for the file and %l for
// the line ("gedit +%l %f"). Copies it into editor and returns 1 when it is set, holds more than
// blanks and fits size bytes; otherwise editor is empty and the result 0.
int16_t ReadUserEditor(char* editor, int size);
// The command line for the user's editor and the file name: %f gives the name as one argument of
// the command line however it is spelled, %l the line, %% a percent sign; an editor without %f is
// given the name as its last argument. 0, or -1 when the line does not fit size bytes.
int16_t ExpandUserEditor(char* line, int size, const char* editor, const char* name, int32_t lineNumber);
// Appends name to line as one argument of a command line (quoted when it must be, led by "./" when
// it begins with "-"). 0, or -1 when the line does not fit size bytes.
int16_t AppendFileArgument(char* line, int size, const char* name);
// Starts a command line with WinExec. 1 when started; 0 after string 349 has named the line
// (ReportStartFailure).
int16_t StartEditorCommand(const char* line);
// String 349 for a command line WinExec did not start (result below 32), with a word on why when
// the platform tells it: the program ended at once, or its file would open in this program.
void ReportStartFailure(const char* line, UINT result);
