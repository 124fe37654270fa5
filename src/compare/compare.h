// compare.h: the comparison and its row model: the row function that the engine calls, the rows
// and texts it stores, the compare run with the lists that drive the panes, INI mode (inimode.h)
// and exclusions (exclude.h). It includes only the program-wide header below it; the view, the
// tools and the frame read the row model through this header. Every other subsystem only reads the
// row model, except that the undo preview marks rows (RowReverted).
#pragma once

#include "program/twinlook.h"

// ===== State ======================================================================================

// Work file names carry a counter; the first name of the process carries this one (inimode.cpp).
#define FirstSortCounter 2

// The state of the comparison subsystem, one record. The row model belongs to the current
// comparison: the opening row call of the next compare run releases and rebuilds it, and
// FreeRowModel frees it.
struct CompareState {
    HGLOBAL rowTableHandle;      // the RowTable block, 0 before the first comparison
    RowEntry* RowTable;          // its records while locked
    HGLOBAL diffListHandle;      // the DiffList block
    uint16_t* DiffList;          // rows that differ, ascending, while locked
    int16_t nextRow;             // the row being filled by the row function
    int16_t diffFill;            // entries written to DiffList so far
    int16_t lineNumberWidth;     // characters of the number column, ": " included
    int16_t extentMargin;        // average character width of the pane font (set by the view)
    int16_t rowCount;            // rows of the finished comparison
    int16_t diffCount;           // entries of DiffList
    int16_t leftIsNewer = 1;     // the left file is not older than the right one
    int16_t addedCount;          // lines only in the newer file
    int16_t deletedCount;        // lines only in the older file
    int16_t movedCount;          // moved lines
    int16_t unusedCount;         // the engine's fourth count, never read
    uint16_t codePage[2];        // each file's encoding as the engine read it: 1251 or CP_UTF8
    char movedFromText[MoveNoteSize];  // string 322, led by the byte 1 (loaded at start-up)
    char movedToText[MoveNoteSize];    // string 323
    // INI mode.
    int32_t sortCounter = FirstSortCounter;  // the next work file counter to try
    char workFiles[2][NameSize];             // the work file made for each side; "" for none
};
extern CompareState model;

// Frees the row model and empties the record as at the program's start. INI mode's work files are
// forgotten, not deleted: leave INI mode first to delete them.
void ResetCompareState(void);

// ===== Row model (rows.cpp) =======================================================================

// The engine's row function. The opening call (marker -1) carries the two line counts in leftLine
// and rightLine and releases and rebuilds the row model; every other call reports one output row:
// each side's line (-1 for none), the line's partner on the other side (-1 for none) and its text.
// Returns 1 to go on, 0 to stop the comparison (no memory, or more rows than announced).
int16_t COMPARECALLBACK(int16_t marker, int16_t leftLine, int16_t leftPartner, const char* leftText,
                        uint32_t leftValue, int16_t rightLine, int16_t rightPartner,
                        const char* rightText, uint32_t rightValue);
// Stores side's text of row nextRow: line (from 0, -1 for a note) with its number column, or a
// blank row when text is null; sets the row's kind. Returns 1, or 0 when the text heap cannot grow
// (nothing is stored then).
int StoreRowSide(int16_t line, int kind, const char* text, int side);
// The kind of an INI line: bits 1 empty, 2 comment, 4 section header, 8 key line. Never fails.
int ClassifyIniLine(const char* text);
// From startRow in steps of step (+1 or -1), the first row whose side is a section header. Returns
// it, or -1 when there is none or when it differs and acceptDiffering is 0.
int16_t FindSectionHeader(int side, int16_t startRow, int step, int acceptDiffering);
// The pane item that shows row while only differences are shown, or -1 when the row is not shown.
int16_t DisplayIndexOfRow(int16_t row);
// side's stored text of row (number column included), or null when the side has none. row must be
// below rowCount.
const char* RowText(int16_t row, int side);
// Releases the row table, the difference list and each side's text heap, line and section lists.
// Safe to call when nothing is allocated.
void FreeRowModel(void);
// The code page in which side's row text reads (SetTextCodePage): its file's encoding for a line of
// the file, Windows-1251 for a note or a blank row, which are the program's own text.
UINT RowTextCodePage(int side, const char* rowText);

// ===== Row widths (measure.cpp) ===================================================================

// Takes each pane's display context, with the pane font, for measuring row texts: the row function
// at the opening call, the view after a font change.
void BeginRowMeasuring(void);
// The width of side's row text (stored, number column included) as its pane draws it, tabs
// expanded, plus extentMargin; 0 when the pane has no display context. Counted where that gives
// what measuring gives (a font of fixed pitch), measured otherwise.
uint16_t RowTextWidth(int side, const char* text, int length);
// Gives back the display contexts; the compare run calls it after each ScanCompareFiles. Safe to
// call when none is held.
void EndRowMeasuring(void);

// ===== Compare run and display lists (comparerun.cpp) =============================================

// Compares the two sides' files and shows the result; a failure is reported with ReportError and
// the file that can still be shown is shown alone. Tells the main window (WM_COMMANDSTATES) when it
// empties the panes, when it shows them again and when a comparison is on screen. Returns nothing:
// the row model tells what was compared.
void CompareRun(void);
// Puts one empty item per displayed row into each pane (string 350 when a pane is full) and
// rebuilds each side's section list.
void FillPanes(void);
// Appends row to side's section list, made on the first call; a list that cannot be made is left
// out silently.
void AddSectionRow(int side, uint16_t row);
// While only differences are shown in sectioned files: rebuilds DiffList with the section header of
// each difference before it. Leaves DiffList as it was when no memory is left.
void AddSectionContext(void);
// 1 when side's file has section headers (cached in its iniClass), else 0.
int IsSectioned(int side);
// 1 when both files have section headers, else 0.
int BothSectioned(void);
// The section header row of side above or at row, or -1 when row lies before the first section or
// the side has no section list. *next (when next is not null) receives the header row of the
// following section when there is one, and is left alone otherwise.
int16_t SectionOf(int side, int16_t row, int16_t* next);
// Reads the facts of side's file (FactsPath) into its FileSide: size, date and time as the title
// shows them, which file it is and its last write at full resolution, and how its first line ends.
// Returns 0, or -1 when the file cannot be opened or is a pipe, which is read only once, by
// TakePipeTexts (the side is then unchanged).
int ReadFileFacts(int side);
// Gives side's pane a horizontal scroll extent when its widest row is wider than the pane, none
// otherwise. Does nothing while the pane does not exist.
void UpdateHorizontalExtent(int side);

// ===== A side's names (sidenames.cpp) =============================================================

// A side knows its file by several names, each for its own use; every use asks for the one it
// wants here, and only these functions read or write them:
// - the compared path: what the engine reads: the file itself, INI mode's sorted work copy while
//   the mode is on, or the work copy a pipe was read into; empty when the side has no file;
// - the file name: the side's own file as the user knows it, whatever is compared in its place;
// - the caption: the driving program's name for the side, shown in place of the file name;
// - the chosen name: the name as the user or the driving program chose it, which the exclusion
//   list records and a save writes.

// The path the engine reads for side ("" when the side has no file).
const char* ComparedPath(int side);
// 1 when side has a file to compare, else 0.
int SideHasFile(int side);
// The name of side's own file that the title strip shows: the chosen file in INI mode, the pipe's
// name where its copy is compared.
const char* SideFileName(int side);
// The driving program's caption for side, "" when it set none (or a file was chosen since).
const char* SideCaption(int side);
// What the edit dialog and a printout name side by: the driving program's caption in server
// mode, else the compared path.
const char* SideLabel(int side);
// The name as the user or the driving program chose it (the exclusion list's names).
const char* ChosenName(int side);
// The file that a save of side writes.
const char* SaveTarget(int side);
// The file whose size, date and time the title shows and whose age decides which file is newer:
// the side's own file (in INI mode the one the sorted copy stands for), or the copy of a pipe.
const char* FactsPath(int side);
// The file whose text undo starts from: the chosen file, or a pipe's work copy when the pipe was
// chosen (a pipe cannot be read again).
const char* UndoSourcePath(int side);

// A file the user chose (dialog, drop, command line): it becomes side's compared path and chosen
// name, and the side's INI class is found again.
void TakeChosenFile(int side, const char* name);
// A file the driving program names: the compared path only; its chosen name is set apart.
void TakeComparedPath(int side, const char* name);
// The name the driving program gives both sides' files (its captions command).
void TakeChosenName(int side, const char* name);
// Sets side's caption; "" ends it.
void TakeSideCaption(int side, const char* caption);
// Empties the compared path: the side has no file.
void ForgetComparedPath(int side);
// Empties the compared path, the caption and the chosen name, as at start-up.
void ForgetSideNames(int side);

// INI mode (inimode.cpp): the file's path is held while a work copy is compared in its place, and
// comes back when the mode ends.
void HoldFileBehindCopy(int side);
void CompareInstead(int side, const char* copy);
void ReturnHeldFile(int side);

// Pipes (pipes.cpp): the compared path, a pipe, is replaced by the copy its text was read into;
// the pipe's name stays the name shown.
void TakePipeCopy(int side, const char* copy);
// The work copy of side's pipe, "" when there is none.
const char* PipeCopyPath(int side);
// 1 when side still compares its pipe's copy (in INI mode: when the sorted copy stands for it).
int ComparesPipeCopy(int side);
// Forgets the pipe and its copy (which the caller has deleted).
void ForgetPipeCopy(int side);

#include "compare/inimode.h"
#include "compare/exclude.h"
#include "compare/pipes.h"
