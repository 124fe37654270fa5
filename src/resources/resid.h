// resid.h: the numbers by which the program and its resources know each other: commands, strings,
// pictures, dialogs, menus and the names of the accelerator tables. The resource tables in this
// folder and every part of the program take their numbers from here.
#pragma once

// Commands (WM_COMMAND identifiers of the menu, the accelerators, the button bar and the program's
// own posted requests).
#define CmdOpenLeft 100
#define CmdOpenRight 101
#define CmdExit 103
#define CmdReturnToCaller 104
#define CmdEdit 105
#define CmdShowDiffs 106
#define CmdPrintLeft 110
#define CmdPrintRight 111
#define CmdPrintCompare 112
#define CmdPrinterSetup 113
#define CmdOptions 120
#define CmdSearch 121
#define CmdIniMode 122
#define CmdEditExclusions 123
#define CmdExclude 124
#define CmdUndoChanges 125
#define CmdHelp 130
#define CmdAbout 131
#define CmdRefresh 290
#define CmdRepaintTitles 291
#define CmdHelpHowTo 15365
#define CmdHelpSearch 15368
#define CmdHelpContents 15370
#define CmdHelpQuick 15371

// Control identifiers of the main window's children.
#define IdLeftPane 0
#define IdRightPane 1
#define IdDivider 2
#define IdButtonBar 3

// Menus, dialogs and accelerator tables.
#define MenuMain 18
#define DlgSearch 14
#define DlgOptions 15
#define DlgEditFile 16
#define DlgOpenFile 17
#define DlgUndo 20
#define AccelNormal "TWINLOOKN"
#define AccelServer "TWINLOOKS"

// Pictures.
#define IconProgram 10
#define IconProgramSmall 11  // the same picture drawn anew at 16 x 16, for the desktop's small icons
#define IconLeftNewer 12
#define IconRightNewer 13
#define CursorDivider 19
#define BmpSearch 33
#define BmpExit 34
#define BmpEdit 35
#define BmpIniOff 36
#define BmpIniOn 37
#define BmpDiffsOff 38
#define BmpDiffsOn 39
#define BmpSearchOutline 40
#define BmpExitOutline 41
#define BmpEditOutline 42
#define BmpIniOutline 43
#define BmpDiffsOutline 44
#define BmpColourUp 80
#define BmpColourDown 81

// Strings.
#define StrCaption 300
#define StrFileFilter 301
#define StrOpenLeftTitle 302
#define StrOpenRightTitle 303
#define StrBtnSearch 307
#define StrBtnReturn 308
#define StrBtnEdit 309
#define StrBtnIniMode 311
#define StrBtnDiffs 312
#define StrBtnExit 313
#define StrMovedFrom 322
#define StrMovedTo 323
#define StrLeftFile 324
#define StrRightFile 325
#define StrNewer 326
#define StrNoMemory 331
#define StrNoServer 332
#define StrTooManyFiles 333
#define StrNoSections 334
#define StrNoTempFile 335
#define StrSearchEnd 337
#define StrComparePage 339
#define StrAdded 341
#define StrMoved 342
#define StrDeleted 343
#define StrExcludeNote 344
#define StrNoteCaption 345
#define StrFileFacts 346
#define StrPrintedAt 347
#define StrEofMark 348
#define StrCannotStart 349
#define StrPaneFull 350
#define StrStartEnded 356        // "%s" the command line: it started and ended with a failure
#define StrStartOpensItself 357  // "%s" the command line: its file would open in this program
#define StrUsage 360
#define StrUnknownSwitch 361
#define StrBadNewer 362
#define StrFolderGiven 363
#define StrVersion 364
#define StrArgNoFile 365        // why a file named on the command line cannot be opened
#define StrArgNoFolder 366
#define StrArgNoAccess 367
#define StrArgNotOpened 368
#define StrSaveFailed 370       // "%s" the file, "%s" one of the causes below
#define StrCauseNoRight 371
#define StrCauseNotFile 372
#define StrCauseNoFolder 373
#define StrCauseWriteFailed 374
#define StrCauseNoBackup 375
#define StrPipeSilent 376       // "%s" the pipe's name
#define StrPipeUnending 377
#define StrCauseReadOnlyFs 378
#define StrCauseImmutable 379
#define StrChangedOnDisk 380    // "%s" the file
#define StrSaveSettledNew 381   // "%s" the file (a save a crash cut short)
#define StrSaveSettledOld 382
#define StrSaveUnsettled 383    // "%s" the file, "%s" the copy of its old text
#define StrScanNoMemory 1000
#define StrScanOpen1 1001
#define StrScanOpen2 1002
#define StrScanRead 1003
#define StrScanEmpty 1004
#define StrScanStopped 1006
#define StrScanLongLine 1007
#define StrScanTooBig 1008

// Help contexts handed to the help library.
#define HelpContents 1000
#define HelpQuick 1005
#define HelpOpenDialog 2000
