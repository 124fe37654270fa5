// exclude.h: exclusions: lines the user marks to be ignored from now on are recorded in the
// exclusion list "watchr/exclude.ini" below the home directory of KrnHomeDir, and that list is
// opened in the INI editor. The program never reads the list back.
#pragma once

#include "program/twinlook.h"

#define ExclusionListName "watchr/exclude.ini"  // the list, relative to the home directory
#define ExclusionFolderName "watchr"            // its folder, created when missing
#define IniEditorCommand "keyscope.exe "        // the INI editor, with its trailing blank

// Command 124: after the note box is answered OK, records the lines selected in the panes.
void ExcludeSelected(void);

// Command 123: opens the exclusion list in the INI editor, or where it is not installed in the
// user's editor at line 1 or with the desktop's application; string 349 when it cannot be started.
void EditExclusions(void);

// 1 when command 124 can act: a pane has selected items and its file is sectioned or eligible for
// first-word exclusion. Called on every selection change to enable or grey menu item 124.
int CanExclude(void);

// Writes path (KRN_PATHSIZE bytes): the home directory with "watchr/exclude.ini" appended.
// Returns 0, or -1 when the home directory is not known.
int ExclusionListPath(char* path);

// The writers: the selected lines of a sectioned side, one key line, the first words of the selected
// lines of an eligible unsectioned side.
void ExcludeIniLines(int side, const char* listPath);
void ExcludeIniKey(int side, int16_t row, const char* listPath);
void ExcludeFirstWords(int side, const char* listPath);

// 1 when side's unsectioned file is eligible for first-word exclusion (cached in iniClass).
int IsWordExcludable(int side);
