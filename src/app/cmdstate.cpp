// cmdstate.cpp: the command states: which menu items are enabled, greyed and checked, with the bar
// buttons of the same commands. Each row of the table names a command, how it follows its
// condition and the moments at which it is applied; nothing else in the program enables, greys or
// checks a command. Menu item states persist in the menu for the life of the main window.
#include "app/app.h"

// How a row sets its command.
#define FollowEnable 1      // enabled when the condition holds, greyed otherwise
#define FollowEnableOnly 2  // enabled when the condition holds, never greyed again
#define FollowCheck 3       // checked when the condition holds, unchecked otherwise
#define FollowButtonOnly 8  // beside the above: the menu item is left as it is

struct CommandStateRow {
    uint16_t command;
    uint16_t follows;  // Follow... value
    uint16_t moments;  // StateAt... bits
    int (*condition)(void);
};

static int Always(void)
{
    return 1;
}

static int LeftNamed(void)
{
    return SideHasFile(0);
}

static int RightNamed(void)
{
    return SideHasFile(1);
}

static int BothNamed(void)
{
    return LeftNamed() && RightNamed();
}

static int IniModeOn(void)
{
    return app.iniModeActive != 0;
}

static int ShowingDiffs(void)
{
    return settings.ShowDiffs != 0;
}

static int EditorFound(void)
{
    return app.editorCommand[0] != 0;
}

// The exclusion list's editor can be started only when the list exists and may be written.
static int ExclusionListWritable(void)
{
    char path[NameSize];
    KrnHomeDir(path);
    KrnAppendPath(path, ExclusionListName);
    return (KrnFileAttributes(path) & KRN_ATTR_WRITABLE) != 0;
}

static const CommandStateRow CommandStates[] = {
    {CmdShowDiffs, FollowCheck, StateAtStart | StateAtShowDiffs, ShowingDiffs},
    {CmdPrintLeft, FollowEnableOnly, StateAtPanesShown, LeftNamed},
    {CmdPrintRight, FollowEnableOnly, StateAtPanesShown, RightNamed},
    {CmdPrintCompare, FollowEnableOnly, StateAtPanesShown, BothNamed},
    {CmdSearch, FollowEnable, StateAtCompareShown, Always},
    {CmdIniMode, FollowEnable, StateAtCompareShown, BothSectioned},
    {CmdIniMode, FollowCheck, StateAtIniSwitch, IniModeOn},
    {CmdEditExclusions, FollowEnable, StateAtInitMenu, ExclusionListWritable},
    {CmdExclude, FollowEnable, StateAtCompareStart | StateAtSelection, CanExclude},
    {CmdUndoChanges, FollowEnable, StateAtSelection, CanUndoSelected},
    {CmdEdit, FollowEnable | FollowButtonOnly, StateAtBarMade, EditorFound},
};

// The pictures of the two-state buttons in sharedPictures: the one shown while the command's state
// is off, and the one shown while it is on; the other one is its alternate.
struct TwoStatePictures {
    uint16_t command;
    int off;
    int on;
};
static const TwoStatePictures TwoStateButtons[] = {
    {CmdIniMode, PictureIniOff, PictureIniOn},
    {CmdShowDiffs, PictureDiffsOff, PictureDiffsOn},
};

// The bar is made again from the button records when its style changes: an enabled button's
// record loses the disabled bit it starts with, so that the new bar shows it enabled too.
static void ShowEnabled(const CommandStateRow& row, int on)
{
    if (!(row.follows & FollowButtonOnly))
        EnableMenuItem(app.menu, row.command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    int button = ButtonIndexOf(row.command);
    if (app.buttonBar && button >= 0)
        SendMessage(app.buttonBar, BarEnableButton, (WPARAM)on, button);
    for (int i = 0; i < ButtonCount; i++)
        if (ButtonDefs[i].command == row.command)
            frame.buttonRecords[i].style &= (uint16_t)~ButtonStyleDisabled;
}

static void ShowChecked(const CommandStateRow& row, int on)
{
    CheckMenuItem(app.menu, row.command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    int button = ButtonIndexOf(row.command);
    for (const TwoStatePictures& pictures : TwoStateButtons) {
        HBITMAP onPicture = frame.sharedPictures[pictures.on];
        HBITMAP offPicture = frame.sharedPictures[pictures.off];
        if (pictures.command != row.command || !app.buttonBar || button < 0 || !onPicture)
            continue;
        SendMessage(app.buttonBar, BarSetPicture, (WPARAM)button, (LPARAM)(on ? onPicture : offPicture));
        SendMessage(app.buttonBar, BarSetAlternate, (WPARAM)button, (LPARAM)(on ? offPicture : onPicture));
        UpdateWindow(app.buttonBar);
    }
}

void ApplyCommandStates(uint16_t moment)
{
    for (const CommandStateRow& row : CommandStates) {
        if (!(row.moments & moment))
            continue;
        int on = row.condition() != 0;
        switch (row.follows & ~FollowButtonOnly) {
        case FollowEnable: ShowEnabled(row, on); break;
        case FollowEnableOnly:
            if (on)
                ShowEnabled(row, on);
            break;
        case FollowCheck: ShowChecked(row, on); break;
        default: break;
        }
    }
}
