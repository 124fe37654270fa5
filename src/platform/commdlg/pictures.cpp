// pictures.cpp: the folder pictures of the file dialogs (see pictures.h).
#include "platform/commdlg/pictures.h"
#include "platform/gdi/gdi.h"

namespace platform::commdlg {
namespace {

// '#' outline, 'y' the folder's yellow, 'w' the light inside of an open folder, '.' untouched.
const char* const kClosedFolder[kFolderHeight] = {
    "..#####.........",
    ".#yyyyy#........",
    "#yyyyyyy#######.",
    "#yyyyyyyyyyyyy#.",
    "#yyyyyyyyyyyyy#.",
    "#yyyyyyyyyyyyy#.",
    "#yyyyyyyyyyyyy#.",
    "#yyyyyyyyyyyyy#.",
    "#yyyyyyyyyyyyy#.",
    "###############.",
    "................",
};
const char* const kOpenFolder[kFolderHeight] = {
    "..#####.........",
    ".#wwwww#........",
    "#wwwwwww######..",
    "#ww##########...",
    "#w#yyyyyyyyyy#..",
    "#w#yyyyyyyyyyy#.",
    "##yyyyyyyyyyyy#.",
    "##yyyyyyyyyyy#..",
    "#yyyyyyyyyyyy#..",
    "##############..",
    "................",
};

COLORREF ColorOf(char key) {
    switch (key) {
        case '#': return RGB(0, 0, 0);
        case 'y': return RGB(255, 255, 0);
        case 'w': return RGB(255, 255, 255);
        default: return RGB(192, 192, 192);
    }
}

}  // namespace

void DrawFolder(HDC dc, int x, int y, bool open) {
    const char* const* rows = open ? kOpenFolder : kClosedFolder;
    for (int row = 0; row < kFolderHeight; ++row)
        for (int column = 0; rows[row][column]; ++column)
            if (rows[row][column] != '.') SetPixel(dc, x + column, y + row, ColorOf(rows[row][column]));
}

}  // namespace platform::commdlg
