// app.h: the application frame: start-up and the message loop, the main window and its layout, the
// settings, command dispatch and the command states, choosing files (files.h) and the button bar.
// It stands at the top of the program and may call every subsystem; none calls it. The compare run
// and INI mode tell the frame what they did with WM_COMMANDSTATES.
#pragma once

#include "tools/tools.h"

// ===== Settings ===================================================================================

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
extern const SettingRow SettingsTable[];  // how settings map to the profile (settings.cpp)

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
#define ModeNormal 1
#define ModeServer 2
#define ModeGap 8            // an entry that counts as a 3-pixel gap (none has it)
#define ButtonStyleBase 0x12 // style bits every button carries
#define ButtonStyleDisabled 0x40
#define ButtonStyleTwoState 0x20

// The buttons of the bar, in their order; each mode shows those whose modeMask names it.
inline constexpr ButtonDef ButtonDefs[] = {
    {CmdSearch, ButtonStyleBase | ButtonStyleDisabled, BmpSearch, BmpSearchOutline, ModeNormal | ModeServer, StrBtnSearch},
    {CmdIniMode, ButtonStyleBase | ButtonStyleDisabled | ButtonStyleTwoState, 0, BmpIniOutline, ModeNormal | ModeServer, StrBtnIniMode},
    {CmdShowDiffs, ButtonStyleBase | ButtonStyleTwoState, 0, BmpDiffsOutline, ModeNormal | ModeServer, StrBtnDiffs},
    {CmdEdit, ButtonStyleBase, BmpEdit, BmpEditOutline, ModeNormal | ModeServer, StrBtnEdit},
    {CmdExit, ButtonStyleBase, BmpExit, BmpExitOutline, ModeNormal, StrBtnExit},
    {CmdReturnToCaller, ButtonStyleBase, BmpExit, BmpExitOutline, ModeServer, StrBtnReturn},
};
inline constexpr int ButtonCount = (int)(sizeof ButtonDefs / sizeof ButtonDefs[0]);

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

// Where the shared pictures of the two two-state buttons stand in FrameState.sharedPictures.
enum {
    PictureIniOff, PictureIniOn, PictureIniOutline, PictureDiffsOff, PictureDiffsOn, PictureDiffsOutline,
    SharedPictureCount
};
extern const UtlHelpContext HelpContextTable[];  // help contexts of commands and dialogs

// ===== State ======================================================================================

// The state of the frame, one record.
struct FrameState {
    GuiOptionsSheetRecord optionsSheet;       // the options sheet of command 120
    GuiOptionsPageRecord optionsPage;         // the program's page in it
    ButtonRecord buttonRecords[ButtonCount];  // the buttons as handed to the bar
    HBITMAP sharedPictures[SharedPictureCount];  // pictures 36, 37, 43, 38, 39, 44 of the two-state buttons
    char openLeftTitle[OpenTitleSize];        // string 302, loaded at start-up
    char openRightTitle[OpenTitleSize];       // string 303
    // The open dialogs, kept from one opening to the next.
    char initialDir[NameSize];   // empty until the first dialog puts the Windows directory in
    DWORD filterIndex = 1;       // the first filter pair
    char customFilter[96];       // the pattern the user typed, as the dialog keeps it
};
extern FrameState frame;

// Empties the record as at the program's start.
void ResetFrameState(void);

// ===== Start-up and the main window ===============================================================

// The program's entry point: registers the classes (first instance only), makes the main window
// and runs the message loop. Returns the WM_QUIT code, or 0 when the classes or the window could
// not be made.
int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// Hands the command line to the kernel support library and checks it (CheckCommandLine). Returns
// CmdLineStart to start the program; otherwise --help or --version has been answered or the
// command line refused on the terminal, and AnswerCommandLine ends the run.
enum { CmdLineStart = 0, CmdLineAnswered = 1, CmdLineRefused = 2 };
int RunInitializer(int argc, char** argv);
// Answers --help and --version on standard output, or refuses an unknown switch, a --newer that
// names no side, or a folder where a file belongs, on standard error (usage.cpp).
int CheckCommandLine(const KrnSwitch* switches);
// Ends a run that RunInitializer answered: shows a refusal in a message box when no terminal shows
// standard error. Returns the exit code: 0 after an answer, 2 for a bad command line, 1 for a folder.
int AnswerCommandLine(int answer, int argc, char** argv);
// Registers "TWINLOOK" and "DIVLINECLASS" after the support libraries' version check. FALSE when
// the check or a registration fails.
BOOL RegisterWindowClasses(void);
// Reads the command line and the settings, then makes and shows the main window. FALSE when the
// window cannot be made.
BOOL InitInstance(void);
// Up to two file names from the command line into the sides, with their facts; the switch s sets
// serverMode.
void TakeCommandLine(void);
// The window procedure of the main window (class "TWINLOOK").
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_CREATE: the two panes, the divider and the button bar; a bar that cannot be made is left out.
void CreateChildWindows(HWND window);
// Places the bar, the divider and the panes in the client area, keeping the divider's proportion.
void LayoutMainWindow(void);
// WM_SETPANESPLIT: moves the panes to a left pane width of leftWidth and records the reference
// pair of lParam. Returns 0.
LRESULT SetPaneSplit(WPARAM leftWidth, LPARAM reference);
// The divider's centre in window's client coordinates.
int DividerCenterX(HWND window, HWND divider);
// The visible index of command's button in the bar of the current mode, or -1 when it has none.
int ButtonIndexOf(uint16_t command);
// Runs the options sheet from page first; after OK applies the bar's new style and position.
void RunOptionsSheet(int16_t first, int16_t second);
// Sets the button size of barStyle (1 to 3) in AppState and its style bits in *styleWord; another
// barStyle only clears those bits.
void SetButtonSize(int16_t barStyle, uint16_t* styleWord);
// barExtentH and barExtentV from the buttons of the current mode.
void ComputeBarExtents(void);
// When styleWord shows captions: lets bar fit its buttons to their captions and takes the fitted
// size as the button size, with the horizontal extent that follows from it (the vertical extent
// stays as the style's size gave it).
void FitButtonsToCaptions(HWND bar, uint16_t styleWord);
// Looks for the editor and makes the button bar. Returns the bar, or 0 when it cannot be made
// (the program then runs without one).
HWND CreateButtonBar(void);
// Deletes the pictures the buttons loaded for themselves and empties the records.
void ReleaseButtonPictures(void);
// WM_COMMAND of the main window. control: the window that sent it (0 for menus and accelerators);
// code: its notification. Returns 0.
LRESULT OnCommand(uint16_t command, HWND control, uint16_t code);
// Paints the title strip and the statistics panel at once, not through an invalidation.
void RepaintTitles(void);
// Command 104 ("Возврат") and the end of server mode: brings the driving program's window back,
// restored when minimised, when it still exists: a window of this program's table, or a window of
// the desktop named by its id.
void ReturnToCaller(void);
// Sets every menu item and bar button whose state is decided at moment (a StateAt... value) by the
// table of command states (cmdstate.cpp). Never fails; a missing bar is left out.
void ApplyCommandStates(uint16_t moment);

// ===== Settings ===================================================================================

// Writes path (KRN_PATHSIZE bytes): the home directory with "orbcfg.ini" appended.
void ProfilePath(char* path);
// Reads every row of SettingsTable from the profile, parses the texts and repairs what is out of
// range; a setting that is missing takes its default.
void LoadSettings(void);
// Puts every number back into its range and the window on the screen; repaired values are kept.
void ValidateSettings(void);
// Writes every setting to the profile (a failed write is silent).
void SaveSettings(void);
// Settings.Position from the main window's restored placement.
void StorePlacement(void);

#include "app/files.h"
