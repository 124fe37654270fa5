// globals.cpp: the program's global storage, all in one place. Each record is described where it is
// declared (twinlook.h); every one starts zero-filled, and the start-up sequence sets what differs.
#include "app/twinlook.h"

AppState app;
Settings settings;
FileSide fileSides[2];
LOGFONT paneLogFont;
CHOOSEFONT fontChoice;
UtlHelpRecord helpRecord;
GuiOptionsSheetRecord optionsSheet;
GuiOptionsPageRecord optionsPage;
ButtonRecord buttonRecords[ButtonCount];
HBITMAP sharedPictures[6];

char programCaption[CaptionSize];
char openLeftTitle[OpenTitleSize];
char openRightTitle[OpenTitleSize];
char movedFromText[MoveNoteSize];
char movedToText[MoveNoteSize];
char searchEndText[SearchEndSize];
char eofText[EofTextSize];

HGLOBAL rowTableHandle;
RowEntry* RowTable;
uint32_t rowTableSize;
HGLOBAL diffListHandle;
uint16_t* DiffList;
int16_t nextRow;
int16_t lineNumberWidth;
char lineFormat[RowFormatSize];
char noteFormat[RowFormatSize];
int16_t extentMargin;
int16_t lastRowDiffers;
int16_t diffFill;
int16_t rowCount;
int16_t diffCount;
int16_t leftIsNewer = 1;
int16_t addedCount;
int16_t deletedCount;
int16_t movedCount;
int16_t unusedCount;

// Rows are 16 pixels high until the pane font is applied.
int16_t rowHeight = 16;
int16_t linkBusy;
int16_t dividerDragging;
RECT dividerTrack;
