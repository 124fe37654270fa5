// sidenames.cpp: a side's names. A side knows its file by several names, each kept for its own use
// (compare.h lists them); this file is the only one that reads or writes them, so that the rule of
// which name a use wants is written once. INI mode and the pipes replace the compared path with a
// work copy; everything else that shows, prints, opens, excludes or saves asks here.
#include "compare/compare.h"

static void CopyName(char* field, const char* name)
{
    if (field != name)
        lstrcpyn(field, name ? name : "", NameSize);
}

// The path of the side's own file, or of the copy a pipe was read into, seen through INI mode's
// sorted copy.
static const char* OwnPath(const FileSide& s)
{
    return app.iniModeActive ? s.savedName : s.fileName;
}

const char* ComparedPath(int side)
{
    return fileSides[side].fileName;
}

int SideHasFile(int side)
{
    return fileSides[side].fileName[0] != 0;
}

const char* SideFileName(int side)
{
    const FileSide& s = fileSides[side];
    const char* name = OwnPath(s);
    return s.pipeCopy[0] && !lstrcmp(name, s.pipeCopy) ? s.pipeName : name;
}

const char* SideCaption(int side)
{
    return fileSides[side].caption;
}

const char* SideLabel(int side)
{
    return app.serverMode ? fileSides[side].caption : fileSides[side].fileName;
}

const char* ChosenName(int side)
{
    return fileSides[side].chosenName;
}

const char* SaveTarget(int side)
{
    return fileSides[side].chosenName;
}

const char* FactsPath(int side)
{
    return OwnPath(fileSides[side]);
}

const char* UndoSourcePath(int side)
{
    const FileSide& s = fileSides[side];
    return s.pipeCopy[0] && !lstrcmp(s.chosenName, s.pipeName) ? s.pipeCopy : s.chosenName;
}

void TakeChosenFile(int side, const char* name)
{
    FileSide& s = fileSides[side];
    // File names keep their case: on this system another case names another file.
    CopyName(s.fileName, name);
    CopyName(s.chosenName, s.fileName);
    s.iniClass = 0;
}

void TakeComparedPath(int side, const char* name)
{
    CopyName(fileSides[side].fileName, name);
}

void TakeChosenName(int side, const char* name)
{
    CopyName(fileSides[side].chosenName, name);
    fileSides[side].iniClass = 0;
}

void TakeSideCaption(int side, const char* caption)
{
    CopyName(fileSides[side].caption, caption);
}

void ForgetComparedPath(int side)
{
    fileSides[side].fileName[0] = 0;
}

void ForgetSideNames(int side)
{
    FileSide& s = fileSides[side];
    s.fileName[0] = 0;
    s.caption[0] = 0;
    s.chosenName[0] = 0;
}

// ===== INI mode's work copies =====================================================================

void HoldFileBehindCopy(int side)
{
    FileSide& s = fileSides[side];
    lstrcpy(s.savedName, s.fileName);
}

void CompareInstead(int side, const char* copy)
{
    CopyName(fileSides[side].fileName, copy);
}

void ReturnHeldFile(int side)
{
    FileSide& s = fileSides[side];
    lstrcpy(s.fileName, s.savedName);
    s.savedName[0] = 0;
}

// ===== Pipes' work copies =========================================================================

void TakePipeCopy(int side, const char* copy)
{
    FileSide& s = fileSides[side];
    lstrcpy(s.pipeName, s.fileName);
    CopyName(s.pipeCopy, copy);
    CopyName(s.fileName, copy);
}

const char* PipeCopyPath(int side)
{
    return fileSides[side].pipeCopy;
}

int ComparesPipeCopy(int side)
{
    const FileSide& s = fileSides[side];
    return s.pipeCopy[0] && !lstrcmp(OwnPath(s), s.pipeCopy);
}

void ForgetPipeCopy(int side)
{
    fileSides[side].pipeCopy[0] = 0;
    fileSides[side].pipeName[0] = 0;
}
