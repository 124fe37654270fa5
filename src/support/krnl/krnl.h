// krnl.h: ORBKRNL3, the kernel support library: the command line, the libraries' compatibility
// check, files and their dates, the libraries' home directory, paths, memory above 64 KB and small
// text helpers. Every program of the family links it; Twinlook uses the operations declared here.
//
// Results follow the family's habit: 0 for success and -1 (or another negative value) for failure
// unless an operation says otherwise. Texts are zero-terminated ANSI (Windows-1251) bytes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Size of every path buffer the library fills (terminating zero included).
#define KRN_PATHSIZE 256

// --- Command line -----------------------------------------------------------------------------

// A switch record: the switch letters (each character one switch, matched without regard to case),
// the number of letters, and two words kept for the family's larger switch tables.
struct KrnSwitch {
    const char* letters;
    int16_t count;
    int16_t reserved[2];
};

// Takes the command line as the loader handed it to the process: the program name, then the
// arguments. An argument that begins with "-" is a switch, and so is "/" followed by one of the
// record's letters ("/s"; the record is the one last given to KrnParseSwitches or
// KrnRefuseSwitches); "--" ends the switches; all others, every other "/..." path included, are file
// arguments, kept in order.
void KrnSetCommandLine(int argc, char** argv);
// Number of file arguments; switches are not counted.
int16_t KrnArgCount(void);
// Copies file argument index (from 0) into buffer, cut to size - 1 bytes. Returns its length, or -1
// when there is no such argument (the buffer then holds the empty text).
int16_t KrnArgGet(int16_t index, char* buffer, int16_t size);
// Non-zero when one of the record's switches was given.
int16_t KrnParseSwitches(const KrnSwitch* record, int16_t reserved1, int16_t reserved2);
// Counts the switches on the command line that are neither one of the record's letters nor one of
// the long switches named in longNames (a null-ended list of names without "--"; a name ending in
// "=" must be written with a value, "--newer=left"), and copies the first of them into first (cut
// to size - 1 bytes; the empty text when there is none). 0: the command line is acceptable.
int16_t KrnRefuseSwitches(const KrnSwitch* record, const char* const* longNames, char* first, int16_t size);
// Non-zero when the long switch "--name" or "--name=value" was given; copies the value of the last
// one (the empty text for "--name") into value, cut to size - 1 bytes.
int16_t KrnLongSwitch(const char* name, char* value, int16_t size);

// --- Libraries' compatibility check ------------------------------------------------------------

// One record of a program's compatibility table: a library's module name and the version numbers
// the program was built against (major, minor, release, build, then two words of the engine's own
// numbering, which counts its builds in the fifth number).
struct KrnLibraryVersion {
    const char* moduleName;
    int16_t numbers[6];
};
// Checks that every library of the table is present in a version the program can use: the same
// first number and nothing older in the others. Returns 0, or -1 after telling the user which
// library does not fit (the program then ends without a word of its own).
int16_t KrnInitInstance(int16_t reserved, int16_t count, const KrnLibraryVersion* table);

// --- Files --------------------------------------------------------------------------------------

// Opens a file with OpenFile's mode bits (0 read; 0x20 read, deny write; 0x1021 create for writing).
// Returns the handle, or -1. The file's date and time are taken as it is opened.
int KrnOpenFile(const char* name, OFSTRUCT* record, uint16_t mode);
// Size in bytes of an open file; the file position is kept.
int32_t KrnFileSize(int handle);
// The DOS date and time of the last write of a file opened with KrnOpenFile; both 0 for a handle
// the library did not open.
void KrnFileDateTime(int handle, uint16_t* date, uint16_t* time);
// The present moment as a DOS date and time.
void KrnCurrentDateTime(uint16_t* date, uint16_t* time);
// Creates (or empties) a file for writing. mode 1 is the only mode. Returns the handle or -1.
int KrnCreateFile(const char* path, int16_t mode);
// Copies source over destination. Returns 0 when the copy exists, -1 otherwise.
int16_t KrnCopyFile(const char* source, const char* destination, int16_t reserved1, int16_t reserved2);
// Deletes a file. Returns 0, or -1 when it could not be deleted.
int16_t KrnDeleteFile(const char* path);
// Property bits of a path (0 when it does not exist):
#define KRN_ATTR_FILE 1      // a regular file
#define KRN_ATTR_WRITABLE 2  // a regular file the user may both read and write
#define KRN_ATTR_FOLDER 4    // a directory
uint16_t KrnFileAttributes(const char* path);

// --- Dates and times ----------------------------------------------------------------------------

// A DOS date into day, month and year; a DOS time into hours, minutes and seconds.
void KrnUnpackDate(uint16_t date, int16_t* day, int16_t* month, int16_t* year);
void KrnUnpackTime(uint16_t time, int16_t* hours, int16_t* minutes, int16_t* seconds);
// The short date text "DD.MM.YYYY" of the parts KrnUnpackDate gave. buffer: at least 20 bytes.
void KrnFormatDate(char* buffer, int16_t day, int16_t month, int16_t year);
// The time text "HH:MM", with ":SS" when withSeconds; padHours 0 writes the hour without a leading
// zero. buffer: at least 20 bytes.
void KrnFormatTime(char* buffer, int16_t hours, int16_t minutes, int16_t seconds, int16_t withSeconds,
                   int16_t padHours);
// A DOS date and time as the two texts above, the hour with its leading zero. Both buffers: at
// least 20 bytes.
void KrnFormatDosDateTime(uint16_t date, uint16_t time, int16_t withSeconds, char* dateText, char* timeText);

// --- Paths and the home directory ---------------------------------------------------------------

// The shared home directory of the family's libraries, $XDG_CONFIG_HOME/twinlook (by default
// ~/.config/twinlook), created when missing. buffer: KRN_PATHSIZE bytes. Returns 0 when the folder
// is known and exists, non-zero otherwise (the buffer then holds the empty text).
int16_t KrnHomeDir(char* buffer);
// The libraries' folder for what must outlive a run of a program without being a setting (the
// journal of saves): $XDG_STATE_HOME/twinlook (by default ~/.local/state/twinlook). It is not made
// here: only what writes into it makes it, so that merely looking makes no folder. buffer:
// KRN_PATHSIZE bytes. Returns 0 when the folder can be named, non-zero otherwise (the empty text).
int16_t KrnStateDir(char* buffer);
// Appends "/" and tail to the directory in buffer (KRN_PATHSIZE bytes), one separator between them;
// the result is cut to fit.
void KrnAppendPath(char* buffer, const char* tail);
// The name part of path (after its last "/") into buffer (KRN_PATHSIZE bytes).
void KrnFileName(const char* path, char* buffer);
// The directory part of path, without its final "/" (but "/" for a file in the root), into buffer
// (KRN_PATHSIZE bytes); the empty text for a bare name.
void KrnSplitPath(const char* path, char* buffer);

// --- Memory -------------------------------------------------------------------------------------

// Resizes a global block, also past 64 KB. flags: GMEM_MOVEABLE, with GMEM_ZEROINIT to zero the
// added bytes. Returns the handle of the resized block (its address may change), or 0.
HGLOBAL KrnHugeReAlloc(HGLOBAL block, uint32_t size, uint16_t flags);

// --- Text ---------------------------------------------------------------------------------------

// The first character of text that is not a blank or a tab (its terminating zero when none is).
const char* KrnSkipBlanks(const char* text);
// Reads the decimal number at the start of text (after blanks; a sign may lead) into *value and
// returns the address just after it, so that chained calls read a list of numbers. Values beyond
// 16 bits are clamped. Without a number *value becomes 0 and the unreadable word is passed over.
const char* KrnNextToken(int16_t* value, const char* text);
// The same for a 32-bit number.
const char* KrnNextLong(int32_t* value, const char* text);
// Non-zero for "0" to "9". The character is a byte widened with its sign.
int16_t KrnIsDigit(int ch);
// Non-zero for an invisible control character (codes 1 to 31 except the tab): two lines that differ
// only in such characters look the same, so a comparison of texts may run over them.
int16_t KrnCharTest(int ch);
// The ANSI upper-case and lower-case forms of a character, in the low byte.
int16_t KrnCharUpper(int ch);
int16_t KrnCharLower(int ch);
// 0 when the first length characters of a and b agree without regard to case; else the difference
// of the first pair of upper-case forms that differ.
int16_t KrnStrNCmpI(const char* a, const char* b, int16_t length);
