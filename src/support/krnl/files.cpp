// files.cpp: opening, measuring, creating, copying and deleting files, and their DOS dates. A file's
// date and time are read when KrnOpenFile opens it and kept beside its handle, because a handle
// alone does not tell them.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "support/krnl/krnl.h"

namespace fs = std::filesystem;

namespace {

struct DosStamp {
    uint16_t date;
    uint16_t time;
};
std::map<int, DosStamp> openedStamps;  // date and time of each file opened here, by handle

// DOS dates count years from 1980 in seven bits.
constexpr int kDosFirstYear = 1980;
constexpr int kDosLastYear = 1980 + 127;

DosStamp StampOf(std::time_t when)
{
    std::tm local {};
    const std::tm* parts = std::localtime(&when);
    if (parts)
        local = *parts;
    int year = local.tm_year + 1900;
    if (year < kDosFirstYear)
        return {(uint16_t)((1 << 5) | 1), 0};  // 1 January 1980, the first day DOS can tell
    if (year > kDosLastYear)
        year = kDosLastYear;
    DosStamp stamp;
    stamp.date = (uint16_t)(((year - kDosFirstYear) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    stamp.time = (uint16_t)((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return stamp;
}

DosStamp StampOfFile(const char* path)
{
    std::error_code error;
    fs::file_time_type written = fs::last_write_time(path, error);
    if (error)
        return {0, 0};
    auto system = std::chrono::file_clock::to_sys(written);
    return StampOf(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
}

}  // namespace

int KrnOpenFile(const char* name, OFSTRUCT* record, uint16_t mode)
{
    HFILE file = OpenFile(name, record, mode);
    if (file == HFILE_ERROR)
        return -1;
    openedStamps[file] = StampOfFile(name);
    return file;
}

int32_t KrnFileSize(int handle)
{
    HFILE file = (HFILE)handle;
    LONG here = _llseek(file, 0, FILE_CURRENT);
    LONG size = _llseek(file, 0, FILE_END);
    _llseek(file, here, FILE_BEGIN);
    return size < 0 ? 0 : size;
}

void KrnFileDateTime(int handle, uint16_t* date, uint16_t* time)
{
    auto found = openedStamps.find(handle);
    DosStamp stamp = found == openedStamps.end() ? DosStamp {0, 0} : found->second;
    *date = stamp.date;
    *time = stamp.time;
}

void KrnCurrentDateTime(uint16_t* date, uint16_t* time)
{
    DosStamp stamp = StampOf(std::time(nullptr));
    *date = stamp.date;
    *time = stamp.time;
}

int KrnCreateFile(const char* path, int16_t)
{
    HFILE file = _lcreat(path, 0);
    return file == HFILE_ERROR ? -1 : file;
}

int16_t KrnCopyFile(const char* source, const char* destination, int16_t, int16_t)
{
    std::error_code error;
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    return error ? -1 : 0;
}

int16_t KrnDeleteFile(const char* path)
{
    std::error_code error;
    return fs::remove(path, error) && !error ? 0 : -1;
}

uint16_t KrnFileAttributes(const char* path)
{
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error)
        return 0;
    if (fs::is_directory(status))
        return KRN_ATTR_FOLDER;
    if (!fs::is_regular_file(status))
        return 0;
    // Opening for reading and writing without truncating is the one sure test of both rights.
    std::fstream both(path, std::ios::in | std::ios::out | std::ios::binary);
    return both.is_open() ? KRN_ATTR_FILE | KRN_ATTR_WRITABLE : KRN_ATTR_FILE;
}
