// buttonbar.cpp: the strip of push buttons for the most used commands (search, INI mode, show only
// differences, edit, and exit or return to the calling program), one child window of the GUI
// library's button bar control. It is made once, while the main window is created; the same step
// looks for an external editor, because the edit button is disabled when none is found. When the
// control cannot be made the program runs without a bar, and the layout keeps the bar's strip with
// the sizes computed here, so the statistics panel stands where the bar would.
#include "app/app.h"

// The shared pictures of the two two-state buttons, in sharedPictures[] order.
static const uint16_t SharedPictureIds[] = {BmpIniOff, BmpIniOn, BmpIniOutline,
                                            BmpDiffsOff, BmpDiffsOn, BmpDiffsOutline};
static_assert(sizeof SharedPictureIds / sizeof SharedPictureIds[0] == SharedPictureCount,
              "one picture for each place of sharedPictures");

// Button sizes by bar style, and the bits of the bar's style word that carry the style.
struct BarStyleSize {
    int16_t width;
    int16_t height;
    uint16_t bits;
};
static const BarStyleSize StyleSizes[] = {
    {0, 0, 0},          // no style
    {65, 24, 0x0100},   // 1: captions only
    {42, 42, 0x0200},   // 2: pictures only
    {65, 55, 0x0300},   // 3: pictures and captions
};
static const uint16_t StyleBitsMask = 0x0300;
static const uint16_t ShowsCaptions = 0x0100;
static const int16_t GapExtent = 3;
// The bar window's own style bit beside its button style bits.
static const DWORD BarWindowStyle = 0x0004;
// WM_USER+7 with 3: the buttons are all added.
static const WPARAM AllButtonsAdded = 3;
// Caption texts are at most 30 bytes.
static const int ButtonCaptionSize = 30;

void SetButtonSize(int16_t barStyle, uint16_t* styleWord)
{
    *styleWord &= (uint16_t)~StyleBitsMask;
    if (barStyle < 1 || barStyle >= (int)(sizeof StyleSizes / sizeof StyleSizes[0]))
        return;
    *styleWord |= StyleSizes[barStyle].bits;
    app.buttonWidth = StyleSizes[barStyle].width;
    app.buttonHeight = StyleSizes[barStyle].height;
}

void ComputeBarExtents(void)
{
    uint16_t mode = app.serverMode ? ModeServer : ModeNormal;
    app.barExtentH = BarFrame;
    app.barExtentV = BarFrame;
    for (const ButtonDef& button : ButtonDefs) {
        if (!(button.modeMask & mode))
            continue;
        bool gap = button.modeMask & ModeGap;
        app.barExtentH += gap ? GapExtent : app.buttonWidth;
        app.barExtentV += gap ? GapExtent : app.buttonHeight;
    }
}

// The user's own editor (TWINLOOK_EDITOR) comes first; otherwise the editor is looked for as a
// program on the search path, the companion editor first.
static void FindEditor(void)
{
    static const char* const editors[] = {CompanionEditorName, DesktopEditorName};
    if (ReadUserEditor(app.editorCommand, EditorCommandSize))
        return;
    for (const char* editor : editors) {
        OFSTRUCT record;
        if (OpenFile(editor, &record, OF_EXIST) != HFILE_ERROR) {
            lstrcpyn(app.editorCommand, editor, EditorCommandSize);
            return;
        }
    }
}

static void LoadSharedPictures(void)
{
    for (int i = 0; i < SharedPictureCount; i++)
        if (!frame.sharedPictures[i])
            frame.sharedPictures[i] = LoadBitmap(app.instance, MAKEINTRESOURCE(SharedPictureIds[i]));
}

static void FillButtonRecord(ButtonRecord* record, const ButtonDef& button)
{
    *record = ButtonRecord {};
    record->command = button.command;
    record->style = button.style;
    if (button.picture) {
        record->picture = LoadBitmap(app.instance, MAKEINTRESOURCE(button.picture));
        record->silhouette = LoadBitmap(app.instance, MAKEINTRESOURCE(button.silhouette));
    }
    if (button.command == CmdIniMode) {
        record->silhouette = frame.sharedPictures[PictureIniOutline];
        record->picture = frame.sharedPictures[app.iniModeActive ? PictureIniOn : PictureIniOff];
        record->alternatePicture = frame.sharedPictures[app.iniModeActive ? PictureIniOff : PictureIniOn];
    } else if (button.command == CmdShowDiffs) {
        record->silhouette = frame.sharedPictures[PictureDiffsOutline];
        record->picture = frame.sharedPictures[settings.ShowDiffs ? PictureDiffsOn : PictureDiffsOff];
        record->alternatePicture = frame.sharedPictures[settings.ShowDiffs ? PictureDiffsOff : PictureDiffsOn];
    }
}

void FitButtonsToCaptions(HWND bar, uint16_t styleWord)
{
    if (!(styleWord & ShowsCaptions))
        return;
    SendMessage(bar, BarFitCaptions, 0, 0);
    LRESULT size = SendMessage(bar, BarGetButtonSize, 0, 0);
    app.buttonWidth = (int16_t)LOWORD(size);
    app.buttonHeight = (int16_t)HIWORD(size);
    int16_t keepV = app.barExtentV;
    ComputeBarExtents();
    app.barExtentV = keepV;
}

HWND CreateButtonBar(void)
{
    FindEditor();
    uint16_t styleWord = 0;
    SetButtonSize(settings.barStyle >= 1 && settings.barStyle <= 3 ? settings.barStyle : 3, &styleWord);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BarWindowStyle | styleWord;
    ComputeBarExtents();
    HWND bar = CreateWindow(GUI_BUTTONBAR_CLASS, "", style, 0, 0, app.barExtentH,
                            app.buttonHeight + BarFrame, app.mainWindow,
                            (HMENU)(uintptr_t)IdButtonBar, app.instance, nullptr);
    if (!bar)
        return 0;
    SendMessage(bar, BarSetButtonSize, 0, MAKELPARAM(app.buttonWidth, app.buttonHeight));
    LoadSharedPictures();

    uint16_t mode = app.serverMode ? ModeServer : ModeNormal;
    char caption[ButtonCaptionSize];
    for (int i = 0; i < ButtonCount; i++) {
        const ButtonDef& button = ButtonDefs[i];
        if (!(button.modeMask & mode))
            continue;
        LoadString(app.instance, button.captionString, caption, sizeof(caption));
        FillButtonRecord(&frame.buttonRecords[i], button);
        frame.buttonRecords[i].caption = caption;
        SendMessage(bar, BarAddButton, 0, (LPARAM)&frame.buttonRecords[i]);
        frame.buttonRecords[i].caption = nullptr;  // the bar has copied it; the buffer serves the next
    }
    FitButtonsToCaptions(bar, styleWord);
    SendMessage(bar, BarButtonsAdded, AllButtonsAdded, 0);
    app.buttonBar = bar;
    ApplyCommandStates(StateAtBarMade);
    LayoutMainWindow();
    return bar;
}

// The pictures that each button loaded for itself (search, edit, exit, return) belong to the
// program once the bar is gone; the two-state buttons' pictures are the shared ones.
void ReleaseButtonPictures(void)
{
    for (int i = 0; i < ButtonCount; i++) {
        ButtonRecord& record = frame.buttonRecords[i];
        if (ButtonDefs[i].picture) {
            if (record.picture)
                DeleteObject(record.picture);
            if (record.silhouette)
                DeleteObject(record.silhouette);
        }
        record = ButtonRecord {};
    }
}
