// kernel.h: the KERNEL services of the platform: memory handles, files, profile (INI) files,
// programs, temporary names, strings and the string table. Implemented in src/platform/kernel/.
#pragma once

#include "platform/wintypes.h"
#include "platform/winconst.h"

// Global and local memory. Blocks may be larger than 64 KB; a locked block stays where it is until
// it is reallocated.
HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
void FAR* WINAPI GlobalLock(HGLOBAL mem);
BOOL WINAPI GlobalUnlock(HGLOBAL mem);
HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
DWORD WINAPI GlobalSize(HGLOBAL mem);
HGLOBAL WINAPI GlobalHandle(const void FAR* pointer);
HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes);
HLOCAL WINAPI LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
void NEAR* WINAPI LocalLock(HLOCAL mem);
BOOL WINAPI LocalUnlock(HLOCAL mem);
HLOCAL WINAPI LocalFree(HLOCAL mem);
UINT WINAPI LocalSize(HLOCAL mem);

// Files. Paths use "/"; names keep their case.
HFILE WINAPI _lcreat(LPCSTR path, int attribute);
HFILE WINAPI _lopen(LPCSTR path, int mode);
UINT WINAPI _lread(HFILE file, void FAR* buffer, UINT bytes);
long WINAPI _hread(HFILE file, void FAR* buffer, long bytes);
UINT WINAPI _lwrite(HFILE file, const void FAR* buffer, UINT bytes);
long WINAPI _hwrite(HFILE file, const void FAR* buffer, long bytes);
LONG WINAPI _llseek(HFILE file, LONG offset, int origin);
HFILE WINAPI _lclose(HFILE file);
HFILE WINAPI OpenFile(LPCSTR path, OFSTRUCT FAR* info, UINT style);
UINT WINAPI GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName);
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);
DWORD WINAPI GetWinFlags(void);
UINT WINAPI WinExec(LPCSTR commandLine, UINT show);
int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetCurrentTime(void);

// Profile files: case-insensitive sections and keys; a null value deletes a key, a null key deletes
// a section, all null flushes. A rewrite replaces the file whole, never leaving it half written.
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                   int size, LPCSTR file);
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Strings in Windows-1251.
int FAR wsprintf(LPSTR buffer, LPCSTR format, ...);
int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, const void FAR* args);
int WINAPI lstrlen(LPCSTR text);
LPSTR WINAPI lstrcpy(LPSTR to, LPCSTR from);
LPSTR WINAPI lstrcpyn(LPSTR to, LPCSTR from, int size);
LPSTR WINAPI lstrcat(LPSTR to, LPCSTR from);
int WINAPI lstrcmp(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b);
// AnsiUpper and AnsiLower take a string, or a single character in the low byte of a pointer value
// whose high bits are zero, and return the converted character the same way.
LPSTR WINAPI AnsiUpper(LPSTR text);
LPSTR WINAPI AnsiLower(LPSTR text);
UINT WINAPI AnsiUpperBuff(LPSTR text, UINT length);
UINT WINAPI AnsiLowerBuff(LPSTR text, UINT length);
LPSTR WINAPI AnsiNext(LPCSTR position);
LPSTR WINAPI AnsiPrev(LPCSTR start, LPCSTR position);
BOOL WINAPI IsCharAlpha(char c);
BOOL WINAPI IsCharAlphaNumeric(char c);
BOOL WINAPI IsCharUpper(char c);
BOOL WINAPI IsCharLower(char c);
int WINAPI MulDiv(int number, int numerator, int denominator);

// The string table of the program's resources, in Windows-1251.
int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Start-up of a program on this platform. The program's main() calls PlatformMain with its
// resources and WinMain; PlatformArgv gives the arguments as the shell split them.
struct ResourceSet;
typedef int(PASCAL* WINMAINPROC)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
int PlatformMain(int argc, char** argv, const ResourceSet* resources, WINMAINPROC winMain);
char** PlatformArgv(int* argc);
