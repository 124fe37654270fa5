// krnl.cpp: ORBKRNL3, the kernel support library. It owns what every program of the family needs
// before and beside its windows: the command line (cmdline.cpp), the compatibility check of the
// libraries a program was built against (here), files and their DOS dates (files.cpp, dates.cpp),
// the shared home directory and paths (paths.cpp), resizing of large memory blocks (here) and small
// text helpers (text.cpp). Start reading at krnl.h.
#include <cstring>

#include "support/krnl/krnl.h"

namespace {

// The libraries of this build and their version numbers, as a program's table names them.
const KrnLibraryVersion installedLibraries[] = {
    {"ORBKRNL3", {3, 1, 0, 36, 0, 0}},
    {"ORBGUI3", {3, 1, 0, 36, 0, 0}},
    {"ORBUTIL3", {3, 1, 0, 36, 0, 0}},
    {"ORBPRN3", {3, 1, 0, 36, 0, 0}},
    {"ORBSCAN", {1, 0, 0, 0, 23, 0}},
};

const KrnLibraryVersion* FindInstalled(const char* name)
{
    for (const KrnLibraryVersion& library : installedLibraries)
        if (lstrcmpi(library.moduleName, name) == 0)
            return &library;
    return nullptr;
}

// A library fits when its first number is the one asked for and the others are not older.
bool Fits(const KrnLibraryVersion& installed, const KrnLibraryVersion& wanted)
{
    if (installed.numbers[0] != wanted.numbers[0])
        return false;
    for (int i = 1; i < 6; i++) {
        if (installed.numbers[i] != wanted.numbers[i])
            return installed.numbers[i] > wanted.numbers[i];
    }
    return true;
}

void TellUnfit(const KrnLibraryVersion& wanted)
{
    char format[128];
    char text[256];
    Utf8ToAnsi("Нужна библиотека %s версии %d.%d (сборка %d); установленная не подходит.", format,
               sizeof(format));
    wsprintf(text, format, wanted.moduleName, (int)wanted.numbers[0], (int)wanted.numbers[1],
             (int)(wanted.numbers[3] + wanted.numbers[4]));
    MessageBox(0, text, "ORBKRNL3", MB_OK | MB_ICONSTOP);
}

}  // namespace

int16_t KrnInitInstance(int16_t, int16_t count, const KrnLibraryVersion* table)
{
    for (int i = 0; i < count; i++) {
        const KrnLibraryVersion* installed = FindInstalled(table[i].moduleName);
        if (!installed || !Fits(*installed, table[i])) {
            TellUnfit(table[i]);
            return -1;
        }
    }
    return 0;
}

HGLOBAL KrnHugeReAlloc(HGLOBAL block, uint32_t size, uint16_t flags)
{
    DWORD oldSize = GlobalSize(block);
    HGLOBAL resized = GlobalReAlloc(block, size, flags);
    if (!resized || !(flags & GMEM_ZEROINIT) || size <= oldSize)
        return resized;
    // The added bytes are zeroed here, so that the result does not depend on how the allocator
    // treats the flag for blocks that move.
    char* base = (char*)GlobalLock(resized);
    if (base) {
        memset(base + oldSize, 0, size - oldSize);
        GlobalUnlock(resized);
    }
    return resized;
}
