// inimode.h: INI mode: comparing sorted copies of two INI files in place of the files themselves.
// Included by compare/compare.h.
#pragma once

#include "program/twinlook.h"

// Switches INI mode on when it is off and off when it is on; switching on needs both files to have
// sections and does nothing (result 0) otherwise. Returns 0, -1 (the left copy failed) or -2 (the
// right copy failed); a failed switch on is switched off again. Tells the main window of each
// switch (WM_COMMANDSTATES, StateAtIniSwitch). postRefresh posts command 290 after a switch unless keepQuiet is set.
// Command 122 calls it with (0, 1) after flipping the IniMode setting; closing the main window with
// (1, 1); choosing a new file with (0, 0).
int ToggleIniMode(int keepQuiet, int postRefresh);

// Prefix of every work file name INI mode and the undo preview make. Only the work files this
// program made are ever deleted, never a user's file whose name carries it.
#define SortFilePrefix "~qv"

// Writes into buffer (NameSize bytes) a new unique work file name "~qvN." in the first directory of:
// $TMP, $TMPDIR, the home directory of KrnHomeDir, "/", the current directory. The file is created
// empty, exclusively (an existing file is never reused) and readable by its owner only, so that no
// other user can see or plant its contents before it is written. Returns 0, or -1 when no name can
// be made (buffer is then empty).
int MakeSortFileName(char* buffer);

// Fills the work file at path with what data describes. Returns one of the Work... results below.
typedef int (*WORKFILLPROC)(const char* path, void* data);
#define WorkFileFilled 0     // written whole
#define WorkFolderFull (-1)  // a write failed: this folder may have no room, the next may
#define WorkFillRefused (-2) // what was to be written cannot be had anywhere: give up
#define WorkFoldersFull (-3) // MakeFilledWorkFile: no folder took the text
#define WorkNoName (-4)      // MakeFilledWorkFile: no folder took a new file
// Makes a work file as MakeSortFileName does and fills it with fill (none: left empty). A folder
// where it cannot be filled passes the turn to the next in the order. Returns 0 with the name in
// buffer; otherwise the file is deleted, buffer is empty, and the result is WorkFillRefused,
// WorkFoldersFull or WorkNoName.
int MakeFilledWorkFile(char* buffer, WORKFILLPROC fill, void* data);
// A WORKFILLPROC: copies the file named by source (a path) into the work file, keeping the work
// file's own owner-only access. A source that cannot be read refuses the copy.
int CopyFileIntoWork(const char* work, void* source);
// Copies the file source over the existing file target, written through its own handle (its
// access, owner and links stay) and cut to the copied length; with flush non-zero the copy is on
// the disk before the return. Returns WorkFileFilled, WorkFillRefused (source unreadable) or
// WorkFolderFull (target not opened or not written whole).
int CopyFileOver(const char* source, const char* target, int flush);

// The state of one sort, made by the switch-on (or by WriteSortedCopy for a copy asked for on its
// own), which frees its blocks at its end, and handed to every step of the sort.
struct IniSort {
    HGLOBAL marksHandle = 0;      // marks: one byte per row, what is written of it
    uint8_t* marks = nullptr;
    int16_t marksRows = 0;        // the rows the marks were made for
    HGLOBAL orderHandle = 0;      // one block for the five lists below, the rows of one side
    int16_t* order = nullptr;     // header rows in written order
    int16_t* sectionEnd = nullptr;   // by row, for each header row: the row after its section
    int16_t* sectionRows = nullptr;  // the candidate rows of the section being written
    int16_t* runs = nullptr;      // the sort's runs and scratch
    int16_t* scratch = nullptr;
    HGLOBAL keysHandle = 0;       // the sort keys of the side's lines (below), with the order
    int32_t* keyAt = nullptr;     // by row: where the row's key begins in keyText, 0 for none
    char* keyText = nullptr;
    int16_t headerCount = 0;      // entries of order
    int16_t headerNext = 0;       // the next entry of order that NextSortSection looks at
    int orderSide = -1;           // the side order was made for, -1 for none
    char buffer[16384];           // lines on their way to bufferFile
    UINT buffered = 0;
    HFILE bufferFile = HFILE_ERROR;
};

// Writes the sorted copy of side's lines (from the row model on screen) into path. Returns 0, or -1
// after showing string 335 (not created) or 334 (no section; the file is deleted).
int WriteSortedCopy(int side, const char* path);

// The next section of side not written yet whose header sorts first: its first and last row in
// *first and *last. Returns 0, or -1 when every section is written.
int NextSortSection(IniSort* sort, int side, int16_t* first, int16_t* last);

// Writes the section of side from row first to row last: an empty line, the header, then the key
// lines in ascending order, through the sort's buffer, which goes out when it is full, when a
// section of another file is written and when the copy is complete. Returns 0, or -1 when a write
// fails.
int WriteSortedSection(IniSort* sort, HFILE file, int side, int16_t first, int16_t last);

