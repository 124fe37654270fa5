// undo.h: undoing selected changes and saving the result.
//
// Command 125 opens dialog 20, which previews the newer file as it reads once every change selected
// in the newer file's pane is taken back to the older file's version, and writes that text over the
// newer file or into a file the user names. CanUndoSelected is the test that enables command 125.
#pragma once

#include "program/twinlook.h"

// Controls of dialog 20.
#define IdUndoSave 3601    // "Save": over the newer file
#define IdUndoSaveAs 3602  // "Save as...": into a file the user names
#define IdUndoList 3603    // the preview, owner-drawn, one entry per output line
#define IdDialogHelp 3101  // the Help button of the program's dialogs
#define HelpUndoDialog 2060  // help context of dialog 20

// What dialog 20 keeps while it is open (it is modal, so there is only ever one).
struct UndoDialogState {
    HWND list;               // list 3603
    HFONT listFont;          // made from the left pane font's description
    int16_t itemHeight;      // height plus external leading of the left pane font
    HGLOBAL iniBlock;        // INI mode: the rewritten copy the entries point into
    HGLOBAL marks;           // normal mode: one byte per entry, set when it came from the older file
    uint8_t* markBase;       //   marks locked
    UINT markCount;          //   bytes of marks
};

// The preview's lines are measured in the panes' font while they are listed, so that the list
// scrolls sideways as far as its widest line.
struct UndoLineMeasure {
    HWND window;       // the left pane, whose display context measures
    HDC dc;
    HGDIOBJ previous;  // the font the context had before the pane font
    int widest;        // in pixels
};
void BeginUndoMeasure(UndoLineMeasure* measure);
void MeasureUndoLine(UndoLineMeasure* measure, const char* text, int length);
// Gives the context back and sets list's horizontal extent to the widest line and a margin.
void EndUndoMeasure(UndoLineMeasure* measure, HWND list);

// A side's text in a row ("" when the side has none) and its content, the text after the line
// number column.
const char* UndoRowText(int16_t row, int side);
const char* UndoContentOf(int16_t row, int side);

// The newer pane's entry of each row (-1 for a row not shown, while only differences are shown),
// kept in a table while a preview is built so that each row is found in one step.
void BuildUndoPositions(void);
void FreeUndoPositions(void);
int16_t UndoPanePosition(int16_t row);

// The side of the newer file (0 left, 1 right): the compare run's verdict on the dates.
int NewerSide(void);

// Whether command 125 has anything to work on: the newer pane (in server mode the pane the driving
// program named current) has at least one selected row.
int CanUndoSelected(void);

// The dialog procedure of dialog 20, run modally with the main window as owner. Result 1 after a
// save button, 0 otherwise.
BOOL CALLBACK UNDOPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Builds the preview row by row from RowTable (normal mode). 0, or -1 when the list could not take
// every line: the preview is then incomplete and must not be saved.
int FillUndoList(HWND list);
// Builds the preview by rewriting a temporary copy of the newer file key by key (INI mode).
// 0 on success, -1 when the copy cannot be made or read back, -2 when the list could not take
// every line.
int FillUndoListIni(HWND list);
// Whether the row holding line number (from 1) of side's file is selected in that side's pane.
int IsLineSelected(int side, int32_t line);
// Writes the list's entries into path (none: nothing happens), each ended as the newer file ends
// its lines: CR LF when its first line ends so, LF otherwise. Saves that a crash cut short are
// settled first. With refresh, posts command 290 so that the panes show the file as saved. Nothing
// of the file is lost when the save fails (PlatformSaveFile: replaced by a complete new file where
// that keeps everything of it, else written in place under the rollback journal in KrnStateDir).
// 0 when written, otherwise the number of the string that says why not (StrCause...), and the file
// is as it was.
UINT WriteUndoList(HWND list, const char* path, int refresh);
// Settles the saves in place that a crash (a kill, a power loss) cut short, from their journal: a
// file holding the whole new text stays, any other gets its old text back; a message box names each
// file and says what was done. At start-up, before the first file is read, and before each save.
void RecoverInterruptedSaves(void);
// 1 when the file a save of side writes is no longer as the compare run found it: another file at
// its name, another size or another time of its last write, or none at all.
int ChangedSinceCompared(int side);
// Asks whether path, changed on disk since it was compared, is to be overwritten all the same.
// 1 for Yes.
int AskToOverwriteChanged(HWND dialog, const char* path);
// The save-as dialog; the chosen path, or null when the user cancels.
const char* ChooseSaveName(HWND dialog);
