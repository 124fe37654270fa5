// search.h: the modeless search dialog (dialog 14): moves both panes to the next or previous block
// of matching or differing rows, or to the next or previous row containing a text. Its state lives
// while the program runs, so that reopening the dialog shows the last choices where it last stood.
#pragma once

#include "program/twinlook.h"

// Controls of dialog 14.
#define IdSearchDown 3301
#define IdSearchUp 3302
#define IdSearchMatching 3303
#define IdSearchDiffering 3304
#define IdSearchForText 3305
#define IdSearchText 3306
#define IdSearchTextLabel 3307
#define IdSearchMatchCase 3308
#define IdSearchNotice 3309
#define IdSearchHelp 3101

// Kinds of search (ViewState.searchKind).
#define SearchMatching 0
#define SearchDiffering 1
#define SearchText 2

#define SearchTextSize 21   // 20 characters and the terminating zero
#define SearchHitNone 0xF0  // pane bits naming neither pane
#define SearchHitLeft 2     // pane bits of a text hit
#define SearchHitRight 1

// The dialog procedure of dialog 14, created modeless by command 121 (AppState.searchDialog).
BOOL CALLBACK SEARCHPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The steps of a search, on the item indices of the panes.
int MoveByBlock(int top, int kind, BOOL down);
DWORD FindText(int from, const char* text, BOOL down, BOOL matchCase);
const char* ContainsIgnoringCase(const char* line, const char* text);
void SelectHit(DWORD hit, BOOL select);
void ShowSearchEnded(void);
