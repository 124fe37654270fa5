// resources.h: the shape of a program's resource tables. A program describes its string table,
// menus, dialogs, accelerator tables and pictures in these records (texts in UTF-8) and hands the
// set to PlatformMain; the platform turns texts into Windows-1251 when it loads them.
#pragma once

#include "platform/wintypes.h"

struct ResString {
    WORD id;
    const char* text;  // UTF-8
};

// A menu is a flat list in resource order: an item with MF_POPUP opens a nested list, and the item
// flagged MF_END is the last of its list, as in a compiled menu resource.
#define MF_END 0x0080
struct ResMenuItem {
    WORD flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_HELP, MF_END
    WORD id;     // command identifier; unused for popups and separators
    const char* text;  // UTF-8 with "&" before the mnemonic and "\t" before a shortcut's text
};
struct ResMenu {
    WORD id;
    const ResMenuItem* items;
    int count;
};

struct ResAccel {
    BYTE flags;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key;    // virtual key with FVIRTKEY, else a character (Windows-1251)
    WORD cmd;
};
struct ResAccelTable {
    const char* name;
    const ResAccel* entries;
    int count;
};

// Dialog templates, in dialog units as in a resource script.
struct ResDialogItem {
    WORD id;
    const char* className;  // "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX", "SCROLLBAR" or a registered class
    const char* text;       // UTF-8
    DWORD style;
    int x, y, cx, cy;
};
struct ResDialog {
    WORD id;
    const char* name;  // or null when the dialog is known by number only
    DWORD style;
    const char* caption;  // UTF-8
    const char* fontName;
    int fontSize;
    int x, y, cx, cy;
    const ResDialogItem* items;
    int count;
};

// Pictures as text art: one character per pixel, each character a key into the palette.
#define RES_ICON 1
#define RES_CURSOR 2
#define RES_BITMAP 3
struct ResColorKey {
    char key;
    DWORD argb;  // 0xAARRGGBB; alpha 0 is transparent; RES_INVERT marks a cursor's inverting pixel
};
#define RES_INVERT 0x01000000u
struct ResPicture {
    WORD id;
    int kind;
    int width, height;
    int hotX, hotY;  // cursors only
    const char* const* rows;
    const ResColorKey* palette;
    int paletteSize;
};

struct ResourceSet {
    const ResString* strings;
    int stringCount;
    const ResMenu* menus;
    int menuCount;
    const ResDialog* dialogs;
    int dialogCount;
    const ResAccelTable* accelerators;
    int acceleratorCount;
    const ResPicture* pictures;
    int pictureCount;
};

// Looking resources up (the platform's own use and the tests'). A name is either MAKEINTRESOURCE(id)
// or a string; a string of the form "#123" means number 123. Each returns null when there is none.
const ResourceSet* PlatformResources(HINSTANCE instance);
void PlatformSetResources(const ResourceSet* resources);
const ResString* FindResString(HINSTANCE instance, UINT id);
const ResMenu* FindResMenu(HINSTANCE instance, LPCSTR name);
const ResDialog* FindResDialog(HINSTANCE instance, LPCSTR name);
const ResAccelTable* FindResAccelTable(HINSTANCE instance, LPCSTR name);
const ResPicture* FindResPicture(HINSTANCE instance, LPCSTR name, int kind);
// Converts UTF-8 resource text to Windows-1251 (characters outside the code page become '?').
int Utf8ToAnsi(const char* utf8, char* out, int outSize);
// True when a zero-terminated text is well-formed UTF-8 holding a multi-byte sequence: the test by
// which a whole text (a line to search, a name to cut) is taken as UTF-8 rather than as
// Windows-1251. (Text output reads each UTF-8 sequence in any text by itself.)
BOOL IsUtf8Text(const char* text);
