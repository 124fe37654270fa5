// settings.cpp: the options that survive from one run to the next. They are read once at start-up
// from the profile "orbcfg.ini" in the support libraries' home directory and written back once,
// when the main window closes or the session ends. SettingsTable drives both directions: each row
// names a section and key and says whether the value is a number (with a default and a permitted
// range) or a text (with its buffer size). A few texts are then parsed into numbers, and
// ValidateSettings repairs what is out of range.
#include "app/app.h"

static const char DisplaySection[] = "TWINLOOK Display";
static const char CompareSection[] = "TWINLOOK Compare";
static const char FontSection[] = "TWINLOOK Font";

const SettingRow SettingsTable[] = {
    {DisplaySection, "ShowStats", 1, &settings.ShowStats, 0, 1},
    {DisplaySection, "ShowLines", 1, &settings.ShowLines, 0, 1},
    {DisplaySection, "ShowDiffs", 0, &settings.ShowDiffs, 0, 1},
    {DisplaySection, "IniMode", 0, &settings.IniMode, 0, 1},
    {DisplaySection, "DifferColor", 0, settings.DifferColor, SettingText, 41},
    {DisplaySection, "MovedColor", 0, settings.MovedColor, SettingText, 41},
    {CompareSection, "Flags", 5, &settings.Flags, 0, 31},
    {FontSection, "Height", 12, &settings.Height, 6, 72},
    {FontSection, "Weight", 400, &settings.Weight, 0, 900},
    {FontSection, "Face", 0, view.paneLogFont.lfFaceName, SettingText, 32},
    {DisplaySection, "Position", 0, settings.Position, SettingText, 41},
    {DisplaySection, "BtnBar", 0, settings.BtnBar, SettingText, 7},
};

// Text defaults. A window far beyond every screen is placed by ValidateSettings at a quarter of
// the screen from its top left corner.
static const char DefaultFace[] = "Courier New";
static const char DefaultPosition[] = "10000 10000 600 400 1";
static const char DefaultDifferColor[] = "255 0 0";
static const char DefaultMovedColor[] = "0 0 255";
static const char DefaultBtnBar[] = "1 3 1";

// "0 0 0" is the shortest text that holds three numbers; anything shorter cannot be a colour.
static const int ShortestColour = 5;

// Room for five formatted numbers of any size; the result is then cut to its field.
static const int FormatRoom = 64;

// Points are 1/72 inch.
static const int PointsPerInch = 72;

void ProfilePath(char* path)
{
    KrnHomeDir(path);
    KrnAppendPath(path, "orbcfg.ini");
}

// Reads "red green blue" into *colour. A part outside 0 to 255 makes the text a damaged colour, not
// one anyone chose: returns 0 then, and the caller takes the default whole (which is also what is
// written back) rather than the parts' low bytes.
static int ParseColour(const char* text, COLORREF* colour)
{
    int16_t parts[3];
    for (int16_t& part : parts) {
        text = KrnNextToken(&part, text);
        if (part < 0 || part > 255)
            return 0;
    }
    *colour = RGB(parts[0], parts[1], parts[2]);
    return 1;
}

static COLORREF ColourOrDefault(const char* text, const char* fallback)
{
    COLORREF colour = 0;
    if (!ParseColour(text, &colour))
        ParseColour(fallback, &colour);
    return colour;
}

static void ParseNumbers(const char* text, int16_t* numbers[], int count)
{
    for (int i = 0; i < count; i++)
        text = KrnNextToken(numbers[i], text);
}

void LoadSettings(void)
{
    char path[NameSize];
    ProfilePath(path);
    for (const SettingRow& row : SettingsTable) {
        if (row.minimum == SettingText)
            GetPrivateProfileString(row.section, row.key, "", (char*)row.variable, row.maximum, path);
        else
            *(int16_t*)row.variable =
                (int16_t)GetPrivateProfileInt(row.section, row.key, row.defaultValue, path);
    }

    if (!view.paneLogFont.lfFaceName[0])
        lstrcpy(view.paneLogFont.lfFaceName, DefaultFace);
    if (!settings.Position[0])
        lstrcpy(settings.Position, DefaultPosition);
    if (lstrlen(settings.DifferColor) < ShortestColour)
        lstrcpy(settings.DifferColor, DefaultDifferColor);
    if (lstrlen(settings.MovedColor) < ShortestColour)
        lstrcpy(settings.MovedColor, DefaultMovedColor);

    settings.differRgb = ColourOrDefault(settings.DifferColor, DefaultDifferColor);
    settings.movedRgb = ColourOrDefault(settings.MovedColor, DefaultMovedColor);
    int16_t* window[] = {&settings.windowX, &settings.windowY, &settings.windowWidth,
                         &settings.windowHeight, &settings.windowShow};
    ParseNumbers(settings.Position, window, 5);

    if (!settings.BtnBar[0])
        lstrcpy(settings.BtnBar, DefaultBtnBar);
    int16_t* bar[] = {&settings.barVisible, &settings.barStyle, &settings.barPosition};
    ParseNumbers(settings.BtnBar, bar, 3);
    ValidateSettings();
}

// A value outside [low, high] is replaced by fallback: for the window a fraction of the screen, for
// the button bar its default (so that each bar number is saved back in one digit).
static void RepairValue(int16_t* value, int low, int high, int fallback)
{
    if (*value < low || *value > high)
        *value = (int16_t)fallback;
}

// The show commands that start the program with a window the user can see and use. Hiding (0),
// any minimizing command (2, 6, 7: without a window manager a minimized window is nowhere to be
// seen, and the settings are read before anything can tell whether one runs) and values no show
// command has would leave the program running without a window on every start.
static int IsUsableShowCommand(int16_t show)
{
    switch (show) {
    case SW_SHOWNORMAL: case SW_SHOWMAXIMIZED: case SW_SHOWNOACTIVATE: case SW_SHOW: case SW_SHOWNA:
    case SW_RESTORE:
        return 1;
    default:
        return 0;
    }
}

void ValidateSettings(void)
{
    for (const SettingRow& row : SettingsTable) {
        if (row.minimum == SettingText)
            continue;
        int16_t* value = (int16_t*)row.variable;
        if (*value < row.minimum || *value > row.maximum)
            *value = row.defaultValue;
    }
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RepairValue(&settings.windowX, 0, screenWidth, screenWidth / 4);
    RepairValue(&settings.windowY, 0, screenHeight, screenHeight / 4);
    RepairValue(&settings.windowWidth, screenWidth / 10, screenWidth, screenWidth / 2);
    RepairValue(&settings.windowHeight, screenHeight / 10, screenHeight, screenHeight / 2);
    if (!IsUsableShowCommand(settings.windowShow))
        settings.windowShow = SW_SHOWNORMAL;
    RepairValue(&settings.barVisible, 0, 1, 1);
    RepairValue(&settings.barStyle, 1, 3, 3);
    RepairValue(&settings.barPosition, 1, 4, 1);
}

void StorePlacement(void)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(app.mainWindow, &placement);
    int show = IsWindowVisible(app.mainWindow) ? (int)placement.showCmd : 0;
    const RECT& normal = placement.rcNormalPosition;
    char text[FormatRoom];
    wsprintf(text, "%d %d %d %d %d", normal.left, normal.top, normal.right - normal.left,
             normal.bottom - normal.top, show);
    lstrcpyn(settings.Position, text, sizeof(settings.Position));
}

static void FormatColour(char* text, COLORREF colour)
{
    wsprintf(text, "%u %u %u", (UINT)GetRValue(colour), (UINT)GetGValue(colour),
             (UINT)GetBValue(colour));
}

void SaveSettings(void)
{
    StorePlacement();
    HDC screen = GetDC(0);
    if (screen) {
        // Rounded, not truncated, so that a size saved and loaded again stays the size it was.
        settings.Height = (int16_t)MulDiv(-view.paneLogFont.lfHeight, PointsPerInch,
                                          GetDeviceCaps(screen, LOGPIXELSY));
        settings.Weight = view.paneLogFont.lfWeight;
        ReleaseDC(0, screen);
    }
    char text[FormatRoom];
    wsprintf(text, "%u %u %u", (UINT)(uint16_t)settings.barVisible, (UINT)(uint16_t)settings.barStyle,
             (UINT)(uint16_t)settings.barPosition);
    lstrcpyn(settings.BtnBar, text, sizeof(settings.BtnBar));
    FormatColour(settings.DifferColor, settings.differRgb);
    FormatColour(settings.MovedColor, settings.movedRgb);

    char path[NameSize];
    ProfilePath(path);
    for (const SettingRow& row : SettingsTable) {
        char number[8];
        const char* value = (const char*)row.variable;
        if (row.minimum != SettingText) {
            wsprintf(number, "%u", (UINT)(uint16_t)*(int16_t*)row.variable);
            value = number;
        }
        WritePrivateProfileString(row.section, row.key, value, path);
    }
}
