// gui.h: ORBGUI3, the GUI support library: its start and end around a program's message loop, its
// window classes (among them the button bar "OBButtonBar:3"), three-dimensional drawing, its fonts,
// the options sheet and the about box.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Class name of the button bar control.
#define GUI_BUTTONBAR_CLASS "OBButtonBar:3"

// --- Start and end ------------------------------------------------------------------------------

// The library's services for this task: GuiBegin before the message loop, GuiEnd after it.
void GuiBegin(void);
void GuiEnd(void);
// The library's window classes exist from these calls until GuiUnregisterClasses. They return 0, or
// -1 when a class could not be registered.
int16_t GuiRegisterClasses(HINSTANCE instance);
int16_t GuiRegisterButtonBar(HINSTANCE instance);
void GuiUnregisterClasses(HINSTANCE instance);
// After WM_SYSCOLORCHANGE: the library takes the new system colours (GuiSysColorChange) and
// repaints its windows with them (GuiRefresh).
void GuiSysColorChange(void);
void GuiRefresh(void);

// --- Drawing ------------------------------------------------------------------------------------

// Frame styles of GuiDrawFrame.
#define GUI_FRAME_RAISED 0  // a raised panel: light upper left edges, dark lower right edges
#define GUI_FRAME_STRIP 2   // a raised strip whose edges are one pixel each
// A three-dimensional face over rect, its inside filled with the button face colour.
void GuiDrawFrame(HWND window, HDC dc, const RECT* rect, int16_t style);
// A vertical groove: a dark and a light line side by side down the middle of rect. depth is the
// family's groove kind (8, an etched line); light and dark say which of the two lines are drawn.
void GuiDrawGroove(HWND window, HDC dc, const RECT* rect, int16_t depth, int16_t light, int16_t dark);
// A sunken field over rect, filled with the device context's background colour; the text and
// background colours of the context stay for the caller's text.
void GuiDrawField(HWND window, HDC dc, const RECT* rect, int16_t sunken, int16_t filled);
// One of the library's fonts, chosen by weight: 400 its normal dialog font, 0 the font of its
// buttons. The library owns it: the caller may select and copy it, never delete it. Returns 0, or -1
// when no font could be made (*font is then 0).
int16_t GuiGetFont(HWND window, HFONT* font, int16_t weight, int16_t flags);
// Colours a control for WM_CTLCOLOR in the library's look; returns the brush to hand back.
HBRUSH GuiCtlColor(UINT message, WPARAM wParam, LPARAM lParam);

// --- The about box ------------------------------------------------------------------------------

// The record handed to GuiAboutBox.
struct GuiAboutRecord {
    uint32_t size;            // sizeof(GuiAboutRecord)
    HWND owner;
    HINSTANCE instance;
    HICON icon;
    const char* programName;
    const char* version;
    DLGPROC hook;             // GuiAboutHook, the library's own procedure for the box
};
// Shows the about box modally: the icon, the program name and its version; returns when the user
// closes it (0), or -1 when it could not be shown.
int16_t GuiAboutBox(const GuiAboutRecord* record);
// The library's procedure for the about box's window.
BOOL CALLBACK GuiAboutHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- The options sheet --------------------------------------------------------------------------

// A page of the options sheet, shown by the sheet inside its own window.
struct GuiOptionsPageRecord {
    DLGPROC dialogProc;       // the page's dialog procedure
    HICON icon;               // the icon beside the page's name
    uint16_t dialogId;        // the page's dialog template
    uint16_t nameString;      // string number of the page's name on its tab
    uint16_t titleString;     // string number of the page's title
    int16_t flags;            // 0
    int16_t* barNumbers;      // the three button-bar numbers: visible, style, position
    uint32_t helpContext;     // help context of the page
};
// The options sheet: the owner, the program's page, and the button-bar numbers that the sheet shows
// on a page of its own.
struct GuiOptionsSheetRecord {
    HWND owner;
    HINSTANCE instance;
    int16_t pageKind;         // 2: the program's page follows the sheet's own
    GuiOptionsPageRecord* page;
    int16_t firstPage;        // the two numbers of the request: the page shown first, and 0
    int16_t secondArgument;
    int16_t barNumbers[3];    // visible, style, position as the user left them
    int16_t result;           // non-zero when the bar settings are to be applied
};
// Runs the options sheet modally. Returns 0, or -1 when it could not be shown.
int16_t GuiOptionsSheet(GuiOptionsSheetRecord* sheet, int16_t reserved1, int16_t reserved2);
// Ends the page with OK (1) or Cancel (2), which the sheet takes as its answer.
void GuiOptionsPage(HWND page, int16_t answer);
// Gives a dialog the library's look once, when it opens.
void GuiPrepareDialog(HWND dialog, int16_t reserved);

// --- The button bar control ---------------------------------------------------------------------

// One button as its owner hands it to the bar (BBM_ADDBUTTON). The bar copies the caption during
// the call; the pictures stay the owner's, who deletes them after the bar is gone.
struct GuiButtonRecord {
    uint16_t command;          // the identifier of the WM_COMMAND a click sends to the bar's parent
    uint16_t style;            // BB_BUTTON_... bits
    HBITMAP picture;           // the picture of the button's present state
    HBITMAP alternatePicture;  // two-state buttons: the picture of the other state
    const char* caption;       // "&" marks the mnemonic letter
    HBITMAP silhouette;        // a black-and-white outline of the picture, drawn embossed when
                               // the button is disabled
    uint16_t reserved;         // 0
};

// Style bits of a button.
#define BB_BUTTON_RAISED 0x0002      // a raised face (without it the face is flat until pressed)
#define BB_BUTTON_SILHOUETTE 0x0010  // disabled, it shows its silhouette embossed, not its picture
#define BB_BUTTON_TWOSTATE 0x0020    // a click swaps the picture and the alternate picture
#define BB_BUTTON_DISABLED 0x0040    // the button starts disabled

// Style bits of the bar window. Bits 8 and 9 choose what the buttons show.
#define BBS_BORDER 0x0004            // a one-pixel black line around the bar
#define BBS_CAPTIONS 0x0100          // captions
#define BBS_PICTURES 0x0200          // pictures; both bits: pictures above captions
#define BBS_CONTENTMASK 0x0300

// Messages of the bar. Buttons are numbered from 0 in the order they were added.
#define BBM_ADDBUTTON (WM_USER + 1)    // lParam: GuiButtonRecord*; returns the button's number or -1
#define BBM_SETBUTTONSIZE (WM_USER + 3)// wParam 1 repaints at once; lParam: width, height
#define BBM_GETBUTTONSIZE (WM_USER + 4)// returns width in the low word, height in the high word
#define BBM_UPDATE (WM_USER + 7)       // wParam: BBU_LAYOUT and/or BBU_REPAINT, after adding
#define BBM_ENABLEBUTTON (WM_USER + 11)// wParam 1 enables, 0 disables; lParam: the button
#define BBM_SETSTYLE (WM_USER + 14)    // wParam: the style word (the low word of the window style)
#define BBM_SETPICTURE (WM_USER + 18)  // wParam: the button; lParam: the bitmap
#define BBM_SETALTERNATE (WM_USER + 19)// wParam: the button; lParam: the bitmap
#define BBM_GETSTYLE (WM_USER + 20)    // returns the style word
#define BBM_FITCAPTIONS (WM_USER + 22) // sizes the buttons to their widest caption (and picture)
#define BBU_LAYOUT 1
#define BBU_REPAINT 2
// Notification code of a click, in the high word of the WM_COMMAND's lParam.
#define BBN_CLICKED 6

// --- Dialog templates ---------------------------------------------------------------------------
// The options sheet and its button-bar page are templates in the program's resources: guidlg.h
// holds them, and the program lists GUI_DIALOG_TEMPLATES in its table of dialogs.
