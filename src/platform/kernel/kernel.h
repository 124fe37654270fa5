// kernel.h: the KERNEL services of the platform: memory handles, files, profile (INI) files,
// programs, temporary names, strings and the string table, and the program's resources.
//
// The kernel folder owns these, one file per service: memory.cpp (global and local blocks),
// files.cpp (HFILE and OpenFile, flushing), pipes.cpp (file kinds and facts, reading pipes),
// savefile.cpp and journal.cpp (saves that lose nothing), paths.cpp (home, full paths, PATH
// search), system.cpp (temporary
// names, Windows directory, flags, clock), exec.cpp (WinExec without a shell), profile.cpp and
// profile_text.cpp (INI files), format.cpp (wsprintf), lstr.cpp (lstr* and the collation),
// ansi.cpp (case and letters), codepage.cpp (Windows-1251 and UTF-8), resources.cpp (resource
// lookup, LoadString), startup.cpp (the arguments), arith.cpp (MulDiv). Start with this header,
// then codepage.h, which the text functions build on.
#pragma once

#include <cstdarg>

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

// Files. Paths use "/"; names keep their case. HFILE values come from our own table. Folders
// cannot be opened as files (OpenFile reports access denied, 5). Failures: HFILE_ERROR for HFILE
// and UINT results (_lread, _lwrite; so, as in Win16, a single _lread reads less than 64 KB and
// _hread reads more), -1 for the long results (_hread, _hwrite, _llseek).
// _lwrite and _hwrite with 0 bytes cut the file at the current position. The OF_SHARE_* bits
// are accepted and not enforced. OpenFile with OF_EXIST on a bare program name searches PATH as
// WinExec does; nErrCode is a DOS error: 2 file not found, 3 path not found, 5 access denied.
HFILE WINAPI _lcreat(LPCSTR path, int attribute);
HFILE WINAPI _lopen(LPCSTR path, int mode);
UINT WINAPI _lread(HFILE file, void FAR* buffer, UINT bytes);
long WINAPI _hread(HFILE file, void FAR* buffer, long bytes);
UINT WINAPI _lwrite(HFILE file, const void FAR* buffer, UINT bytes);
long WINAPI _hwrite(HFILE file, const void FAR* buffer, long bytes);
LONG WINAPI _llseek(HFILE file, LONG offset, int origin);
HFILE WINAPI _lclose(HFILE file);
HFILE WINAPI OpenFile(LPCSTR path, OFSTRUCT FAR* info, UINT style);
// GetTempFileName: prefix (3 characters at most) + 4 hex digits + ".tmp" in TMPDIR or /tmp; with
// unique 0 the file is created, exclusively and readable by its owner only. The buffer must hold
// 144 bytes. GetWindowsDirectory gives the home directory.
UINT WINAPI GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName);
// PlatformCreateNewFile: creates path as a new empty file the way GetTempFileName creates its own:
// exclusively (never an existing file, nor through a planted link) and readable by its owner only,
// for work files whose names the program makes itself. Returns 1 when made, 0 when the name is
// taken, -1 when the folder refuses.
int WINAPI PlatformCreateNewFile(LPCSTR path);
// PlatformFlushFile: writes what the system holds of an open file to the disk (so that a rename
// that follows cannot leave an empty file after a crash). PlatformFlushFolder does the same for a
// folder's list of names, after a rename in it. TRUE when done.
BOOL WINAPI PlatformFlushFile(HFILE file);
BOOL WINAPI PlatformFlushFolder(LPCSTR folder);
// PlatformFileKind: what a path names, links followed.
#define PLATFORM_FILE_NONE 0     // nothing (or nothing that may be looked at)
#define PLATFORM_FILE_REGULAR 1  // a file with contents
#define PLATFORM_FILE_FOLDER 2
#define PLATFORM_FILE_PIPE 3     // a named pipe, or an unnamed one seen through /dev/fd or /proc
#define PLATFORM_FILE_DEVICE 4   // a character or block device
#define PLATFORM_FILE_OTHER 5    // a socket
int WINAPI PlatformFileKind(LPCSTR path);
// PlatformIsOwnFile: TRUE when path (links followed) exists and belongs to the user the program
// runs as; a new file made in its place would belong to that user, not to the file's owner.
BOOL WINAPI PlatformIsOwnFile(LPCSTR path);
// PlatformCopyPipe: reads the pipe at path to its end into destination, never waiting beyond
// waitMs in all (a pipe without a writer, or whose writer does not finish, never blocks the
// caller) and never copying more than limit bytes (a longer stream is cut there). Returns the bytes
// copied, or PLATFORM_PIPE_SILENT (nothing came within waitMs: no writer, or a silent one),
// PLATFORM_PIPE_UNENDING (data came but the pipe did not end within waitMs),
// PLATFORM_PIPE_NOROOM (destination could not be written: what was read is gone with it) or -1
// (path cannot be opened or read).
#define PLATFORM_PIPE_SILENT (-2)
#define PLATFORM_PIPE_UNENDING (-3)
#define PLATFORM_PIPE_NOROOM (-4)
long WINAPI PlatformCopyPipe(LPCSTR path, HFILE destination, long limit, DWORD waitMs);
// PlatformFileFacts: what path (links followed) names now, looked at without opening it: which
// file it is (device and number: a file replaced under the same name is another file), its size
// and the time of its last write at the file system's full resolution. FALSE when the path cannot
// be looked at (the record is then zeroed).
typedef struct tagPLATFORMFILEFACTS {
    uint64_t device;
    uint64_t number;
    int64_t size;
    int64_t writeSeconds;      // since 1970-01-01 UTC
    int32_t writeNanoseconds;  // within that second
} PLATFORMFILEFACTS;
BOOL WINAPI PlatformFileFacts(LPCSTR path, PLATFORMFILEFACTS* facts);

// PlatformSaveFile (savefile.cpp): makes text (length bytes) the whole of the file at path so that
// neither a failure nor a crash at any moment loses the file: afterwards it holds the whole new
// text, or its old one and the result says why. A link is followed, so it stays a link.
// - A new file, or the user's own file with a single name whose group and extended attributes (its
//   ACL among them) a new file can take: the text goes into a work file beside it, named
//   "~qvs<process id>-<n>.", which is flushed, given the old file's exact mode, group and every
//   extended attribute, and renamed over it.
// - Any other file (several hard links, which a rename would part; another user's, which a rename
//   would give to the saver; a folder that takes no new file; an attribute a new file cannot take)
//   is written in place, with a rollback journal in journalFolder: a private copy of the old text
//   and a record of the save (target, copy, sizes, a hash of the new text) are flushed there before
//   the first byte is overwritten, and removed once the new text is flushed. A crash in between
//   leaves the record for PlatformRecoverSaves. Without a journal folder nothing is written in place.
// Work files of saves into the same folder whose process is gone are removed first.
#define PLATFORM_SAVE_DONE 0
#define PLATFORM_SAVE_NOT_FILE 1      // path names something other than a regular file
#define PLATFORM_SAVE_NO_FOLDER 2     // the file's folder does not exist
#define PLATFORM_SAVE_NO_RIGHT 3      // the user may not write the file, or add it to its folder
#define PLATFORM_SAVE_READ_ONLY_FS 4  // the file system is mounted read-only
#define PLATFORM_SAVE_IMMUTABLE 5     // the file is marked as not to be changed (immutable, append only)
#define PLATFORM_SAVE_WRITE_FAILED 6  // the writing failed (a full disk); the old text is in place
#define PLATFORM_SAVE_NO_BACKUP 7     // in place, but no private copy of the old text could be kept
int WINAPI PlatformSaveFile(LPCSTR path, LPCVOID text, DWORD length, LPCSTR journalFolder);
// PlatformRecoverSaves: the records left in journalFolder by saves in place whose process ended
// before the save did (a kill, a power loss). A file that holds the whole new text is left as it
// is; any other gets its old text back from the copy, and the time of its last write with it. proc is told each file and the outcome;
// then the record and the copy go. A record that cannot be settled (the file cannot be written,
// or another file now stands at its name) stays with its copy, whose path proc is given, for the
// next start. Work files of interrupted rename saves are removed without a word. Records of saves
// still running in another process are left alone. Returns the number of files proc was told of.
#define PLATFORM_RECOVERED_NEW 1     // the file holds the whole new text
#define PLATFORM_RECOVERED_OLD 2     // the file got its old text back
#define PLATFORM_RECOVERY_FAILED 3   // the file is as the crash left it; its old text is in copy
typedef void(CALLBACK* PLATFORMRECOVERYPROC)(LPCSTR target, int outcome, LPCSTR copy, LPARAM data);
int WINAPI PlatformRecoverSaves(LPCSTR journalFolder, PLATFORMRECOVERYPROC proc, LPARAM data);
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);
DWORD WINAPI GetWinFlags(void);
// WinExec starts a program without a shell (see exec.h for the splitting of the command line);
// 33 on success, 2 when the program cannot be found, 0 when it cannot be started for want of
// resources, PLATFORM_EXEC_ENDED when it started but ended with a failure at once (WinExec waits
// half a second at most to see that). "notepad.exe FILE" that is not on PATH opens FILE with
// xdg-open, or gives PLATFORM_EXEC_OPENS_ITSELF, starting nothing, when the desktop's default
// application for FILE is this program.
#define PLATFORM_EXEC_ENDED 31
#define PLATFORM_EXEC_OPENS_ITSELF 30
UINT WINAPI WinExec(LPCSTR commandLine, UINT show);
int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);
// Libraries are the program's modules (modules.h): a name without a folder is looked for in the
// program's lib/twinlook, a path is taken as it stands. LoadLibrary returns the module's handle
// (the same one while the module is loaded: each call counts one use, which FreeLibrary gives
// back; after the last the handle is gone, though the code stays mapped, as a library such as
// libcups keeps threads and handlers of its own), or a number below HINSTANCE_ERROR, after one
// line on stderr that says why: 2 when there is no such file, 11 when the system cannot load it
// (a library it needs is missing, or it is no module). GetProcAddress finds an exported function
// by name; null when there is none.
HINSTANCE WINAPI LoadLibrary(LPCSTR name);
void WINAPI FreeLibrary(HINSTANCE module);
FARPROC WINAPI GetProcAddress(HINSTANCE module, LPCSTR name);
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetCurrentTime(void);

// Profile files: case-insensitive sections and keys; a null value deletes a key, a null key deletes
// a section, all null flushes. A rewrite replaces the file whole, never leaving it half written.
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                   int size, LPCSTR file);
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Strings in Windows-1251. wsprintf writes at most 1024 bytes, the zero included, and knows
// %d %i %u %x %X %c %s %% with "l" or "h", flags "-" "0" "#", width and precision (format.cpp).
// wvsprintf takes its arguments as a va_list. lstrcmp and lstrcmpi return -1, 0 or 1 in a
// word order (lstr.cpp): symbols, digits, Latin, then Cyrillic letters; case-insensitively Ё = Е
// but for a last tie-break.
int FAR wsprintf(LPSTR buffer, LPCSTR format, ...);
int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, va_list args);
int WINAPI lstrlen(LPCSTR text);
LPSTR WINAPI lstrcpy(LPSTR to, LPCSTR from);
LPSTR WINAPI lstrcpyn(LPSTR to, LPCSTR from, int size);
LPSTR WINAPI lstrcat(LPSTR to, LPCSTR from);
int WINAPI lstrcmp(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b);
// PlatformCaselessWeights: lstrcmpi's order of texts of ASCII characters (1 to 127) as one weight
// per character (1 to 127; weights[0] is 0): two such texts compare under lstrcmpi as the strings
// of their characters' weights compare byte by byte, a text that begins the other first. A sort of
// many lines can so take each line's weights once and compare them as plain bytes.
void WINAPI PlatformCaselessWeights(BYTE weights[128]);
// AnsiUpper and AnsiLower take a string, or a single character in the low byte of a pointer value
// whose high bits are zero, and return the converted character the same way. The string and
// buffer forms of text that is UTF-8 with multi-byte sequences convert its ASCII letters only.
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
// The UTF-8 form of text[0..length) read as all text output reads it (each valid UTF-8 multi-byte
// sequence as it is, every other byte as Windows-1251), for what leaves the program as UTF-8 such
// as print jobs. Writes as much as fits (outSize - 1 bytes and a zero, never cutting a character)
// and returns the length written; with no buffer (outSize 0) returns the length the whole form needs.
long PlatformTextToUtf8(const char* text, long length, char* out, long outSize);
// Windows-1251 text (each byte one character of the code page, as a Windows-1251 file's lines
// hold it) as program text that reads as the same characters: a letter that would make a UTF-8
// sequence with the one before it ("ё" after "П") is written in UTF-8. Writes and measures as
// PlatformTextToUtf8 does.
long PlatformAnsiToText(const char* ansi, long length, char* out, long outSize);
// Where `text` first occurs in `line`, both read as text output reads them and compared character
// by character, the letters of Windows-1251 (Latin and Cyrillic) in either case: for the lines of
// a UTF-8 file, whose Cyrillic letters are two bytes each. Null when it does not occur, and for an
// empty text.
LPSTR WINAPI PlatformFindTextIgnoringCase(LPCSTR line, LPCSTR text);
// Whether two texts of the given lengths spell the same characters, read and compared as
// PlatformFindTextIgnoringCase reads them: the letters of Windows-1251 in either case.
BOOL WINAPI PlatformSameTextIgnoringCase(LPCSTR first, int firstLength, LPCSTR second, int secondLength);
// Rounds half away from zero; -1 for a zero denominator or a result beyond int.
int WINAPI MulDiv(int number, int numerator, int denominator);

// The string table of the program's resources, in Windows-1251.
int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The instance handles: the program's (passed to WinMain; PlatformSetResources holds its tables)
// and the system's (the standard cursors and icons, set with PlatformSetSystemResources).
#define PROGRAM_INSTANCE ((HINSTANCE)1)
#define SYSTEM_INSTANCE ((HINSTANCE)0)
struct ResourceSet;
void PlatformSetSystemResources(const ResourceSet* resources);

// The POSIX descriptor behind an HFILE (-1 when there is none), for the support libraries that
// need what Windows kept in a file's handle, such as its date.
int PlatformFileDescriptor(HFILE file);

// Start-up of a program on this platform. The program's main() calls PlatformMain with its
// resources and WinMain; PlatformMain (in user/) stores the arguments with PlatformSetArgs, and
// PlatformArgv gives them as the shell split them (argv[argc] is null).
typedef int(PASCAL* WINMAINPROC)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
int PlatformMain(int argc, char** argv, const ResourceSet* resources, WINMAINPROC winMain);
void PlatformSetArgs(int argc, char** argv);
char** PlatformArgv(int* argc);

// The program's data files (the font configuration, the help file) live in share/twinlook beside
// the folder of the program's executable, as installed; a program in its build tree finds them in
// the build tree (a marker file beside the executable names the folder). Copies the path of
// `name` there into buffer when it is readable and returns its length; 0 (and the empty text)
// when it is not or the path does not fit.
UINT WINAPI PlatformDataFile(LPCSTR name, LPSTR buffer, UINT size);

// Writes one line of the program's text (Windows-1251; UTF-8 file names inside stay as they are)
// on standard output (stream 1) or standard error (stream 2), in the terminal's UTF-8.
void WINAPI PlatformWriteLine(int stream, LPCSTR text);
// TRUE when a message on standard error is seen: standard error is a terminal, or the program runs
// on the headless screen (which nobody looks at) without a snapshot to take. A program started from
// the desktop has no terminal, and must show its message in a window as well.
BOOL WINAPI PlatformErrorsSeen(void);
// TRUE when the path names a folder (a symbolic link to one included).
BOOL WINAPI PlatformIsFolder(LPCSTR path);
