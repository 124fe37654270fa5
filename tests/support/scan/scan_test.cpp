// The comparison engine through its interface: reading, errors, options, the row protocol and the
// shape of the alignment on small pairs made for one behaviour each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "scanharness.h"
#include "support/scan/scan.h"
#include "tests/private_device.h"

namespace {

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\n";
    return text;
}

std::string Repeat(const std::string& line, int count)
{
    std::string text;
    for (int k = 0; k < count; k++)
        text += line + "\n";
    return text;
}

// --- Reading -------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

TEST(ScanRead, LineEndsAndLastLines)
{
    const ReadCase cases[] = {
        {"lf", "a\nb\n", {"a", "b"}},
        {"crlf, last line without end", "a\r\nb", {"a", "b"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"cr then crlf", "a\r\r\nb\n", {"a", "", "b"}},
        {"blank last line", "a\n\n", {"a", ""}},
        {"one empty line", "\n", {""}},
        {"empty file", "", {}},
        {"ctrl-z stays in the last line", "a\nb\x1a", {"a", "b\x1a"}},
        {"ctrl-z alone after the last end", "a\n\x1a", {"a", "\x1a"}},
        {"542 characters", std::string(542, 'x') + "\n", {std::string(542, 'x')}},
    };
    for (const ReadCase& c : cases) {
        ScanRun run = CompareTexts(c.text, c.text);
        ASSERT_EQ(run.result, 0) << c.name;
        ASSERT_EQ(run.count1, (int16_t)c.lines.size()) << c.name;
        ASSERT_EQ(run.rows.size(), c.lines.size()) << c.name;
        for (size_t k = 0; k < c.lines.size(); k++) {
            EXPECT_EQ(run.rows[k].leftText, c.lines[k]) << c.name;
            EXPECT_EQ(run.rows[k].marker, SCAN_MARK_SAME) << c.name;
        }
        EXPECT_EQ(CheckProtocol(run, c.text, c.text, 0), "") << c.name;
    }
}

// A file is read a piece at a time: a CR LF or a line split between two pieces must read as it
// would in one. Each case puts a line's end on the last byte before one of the sizes a reader could
// take its pieces in, then goes on past it.
TEST(ScanRead, LinesAcrossPieces)
{
    for (size_t boundary : {size_t(64) << 10, size_t(128) << 10, size_t(256) << 10, size_t(512) << 10}) {
        std::string text;
        for (int k = 0; text.size() + 600 < boundary; k++)
            text += "filler line " + std::to_string(k) + std::string(80, '.') + "\r\n";
        text += std::string(boundary - 1 - text.size() - 300, 'z') + "\n";
        size_t before = boundary - 1 - text.size();
        text += std::string(before, 'y');     // a line whose end, if it ends, is the byte before
        struct PieceCase {
            const char* name;
            std::string tail;
            int16_t result;
        } cases[] = {
            {"cr lf across", "\r\nnext\r\n", SCAN_OK},
            {"lone cr before", "\rnext\n", SCAN_OK},
            {"lf before", "\nnext", SCAN_OK},
            {"542 characters across", std::string(542 - before, 'y') + "\r\n", SCAN_OK},
            {"543 characters across", std::string(543 - before, 'y') + "\r\n", SCAN_ERR_LINE},
        };
        for (const PieceCase& c : cases) {
            std::string file = text + c.tail;
            ScanRun run = CompareTexts(file, file);
            EXPECT_EQ(run.result, c.result) << c.name << " at " << boundary;
            if (c.result == SCAN_OK) {
                EXPECT_EQ(CheckProtocol(run, file, file, 0), "") << c.name << " at " << boundary;
            }
        }
    }
}

// The second file's lines that the first holds are read into no memory of their own: each takes
// the first file's text, or an earlier line's of its own, found in order or by its key, over many
// pieces and in either encoding. The rows must show every line as read and match what is equal.
TEST(ScanRead, SecondFileLinesLikeTheFirstFiles)
{
    std::vector<std::string> lines;
    for (int k = 0; k < 3000; k++)
        lines.push_back("line " + std::to_string(k) + " holds a few words" + (k % 3 ? " of text" : " \xD0\x9F\xD1\x80\xD0\xB8"));
    auto join = [](const std::vector<std::string>& which) {
        std::string text;
        for (const std::string& line : which)
            text += line + "\n";
        return text;
    };
    auto cp1251 = [](std::string text) {     // the Cyrillic word of the lines above in Windows-1251
        for (size_t at; (at = text.find("\xD0\x9F\xD1\x80\xD0\xB8")) != std::string::npos;)
            text.replace(at, 6, "\xCF\xF0\xE8");
        return text;
    };
    std::vector<std::string> shuffled = lines;
    std::mt19937 rng(7);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    std::vector<std::string> edited = lines, otherEncoding = lines;
    for (size_t k = 0; k < edited.size(); k += 3)
        edited[k] += " changed", otherEncoding[k + 1] += " changed";
    // One word in Windows-1251 makes the file read so: its lines of the UTF-8 bytes of the first
    // file's are other text, though they hold the same bytes.
    otherEncoding.push_back("\xCF\xF0\xE8");
    std::vector<std::string> twice = {lines[0]};     // which leaves room: the new lines move down
    for (int round = 0; round < 2; round++)
        for (int k = 0; k < 40; k++)
            twice.push_back("new " + std::to_string(k));
    std::vector<std::string> lateCopy;
    for (int k = 0; k < 2000; k++)
        lateCopy.push_back("other " + std::to_string(k));
    lateCopy.insert(lateCopy.end(), lines.begin(), lines.begin() + 1000);
    struct ShareCase {
        const char* name;
        std::string second;
        int16_t matched;        // lines of the first file in place or moved
    } cases[] = {
        {"shuffled", join(shuffled), 3000},
        {"shuffled, in the other encoding", cp1251(join(shuffled)), 3000},
        {"every third line changed", join(edited), 2000},
        {"every third line changed, the others' bytes read in the other encoding", join(otherEncoding), 1000},
        {"one line over and over", join(std::vector<std::string>(3000, lines[1])), 1},
        {"new lines, then the same again", join(twice), 1},
        {"nothing shared for long, then a copy", join(lateCopy), 1000},
    };
    std::string first = join(lines);
    for (const ShareCase& c : cases) {
        ScanRun run = CompareTexts(first, c.second);
        ASSERT_EQ(CheckProtocol(run, first, c.second, 0), "") << c.name;
        EXPECT_EQ(run.stats[0] + run.stats[3], c.matched) << c.name;
    }
}

TEST(ScanRead, TwoEmptyFilesGiveNoRows)
{
    ScanRun run = CompareTexts("", "");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.opens, 1);
    EXPECT_EQ(run.count1, 0);
    EXPECT_EQ(run.count2, 0);
    EXPECT_TRUE(run.rows.empty());
}

TEST(ScanRead, ErrorResults)
{
    std::string good = WriteTestFile("good.txt", "a\n");
    std::string missing = std::string(TWINLOOK_TEST_OUT) + "/no such file";
    std::string folder = TWINLOOK_TEST_OUT;
    struct ErrorCase {
        const char* name;
        std::string first, second;
        int16_t result;
    } cases[] = {
        {"first missing", missing, good, SCAN_ERR_OPEN1},
        {"second missing", good, missing, SCAN_ERR_OPEN2},
        {"both missing: the first is named", missing, missing, SCAN_ERR_OPEN1},
        {"a folder", good, folder, SCAN_ERR_READ},
        {"543 characters", good, WriteTestFile("long.txt", std::string(543, 'x')), SCAN_ERR_LINE},
        {"a NUL byte", WriteTestFile("nul.txt", std::string("a\nb\0c\n", 6)), good, SCAN_ERR_LINE},
        {"one file of 32,768 lines", WriteTestFile("huge.txt", Repeat("x", 32768)),
         WriteTestFile("empty.txt", ""), SCAN_ERR_SIZE},
        {"32,768 lines together", WriteTestFile("half.txt", Repeat("x", 16384)),
         WriteTestFile("otherhalf.txt", Repeat("x", 16384)), SCAN_ERR_SIZE},
        {"a file of 32,768 lines with itself", WriteTestFile("huge.txt", Repeat("x", 32768)),
         WriteTestFile("huge.txt", Repeat("x", 32768)), SCAN_ERR_SIZE},
    };
    for (const ErrorCase& c : cases) {
        ScanRun run = CompareFiles(c.first, c.second, 0);
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(run.opens, 0) << c.name;
    }
    ScanRun limit = CompareFiles(WriteTestFile("max1.txt", Repeat("x", 16384)),
                                 WriteTestFile("max2.txt", Repeat("y", 16383)), 0);
    EXPECT_EQ(limit.result, 0) << "32,767 lines together are allowed";
    // A file compared with itself (one name twice) is held to the limit once: every line matched.
    std::string most = WriteTestFile("most.txt", Repeat("x", 32767));
    ScanRun alone = CompareFiles(most, most, 0);
    ASSERT_EQ(alone.result, 0);
    EXPECT_EQ(alone.count1, 32767);
    EXPECT_EQ(alone.count2, 32767);
    EXPECT_EQ(alone.rows.size(), 32767u);
    EXPECT_EQ(CheckProtocol(alone, Repeat("x", 32767), Repeat("x", 32767), 0), "");
    EXPECT_EQ(alone.stats[0], 32767);
}

// A device is refused before it is read: the null device, which would read as an empty file.
TEST(ScanRead, ADeviceIsRefused)
{
    std::string device = std::string(TWINLOOK_TEST_OUT) + "/null device";
    std::remove(device.c_str());  // left by a run cut short
    std::string why = testdevice::MakeDevice(device, testdevice::Device::kNull);
    if (!why.empty())
        GTEST_SKIP() << why;
    ScanRun run = CompareFiles(device, WriteTestFile("good.txt", "a\n"), 0);
    EXPECT_EQ(run.result, SCAN_ERR_DEVICE);
    EXPECT_EQ(run.opens, 0);
    std::remove(device.c_str());
}

// The address space of a child process is capped just above what it uses, so the engine's first
// large block cannot be had.
TEST(ScanRead, NoMemoryGives1000)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves the address space the cap would measure";
#endif
    std::string first = WriteTestFile("big1.txt", Repeat("a line of some length to fill the file", 16000));
    std::string second = WriteTestFile("big2.txt", Repeat("another line of some length to fill it", 16000));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
            _exit(2);
        std::fclose(statm);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + 256 * 1024;
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(2);
        ScanRun run = CompareFiles(first, second, 0);
        _exit(run.result == SCAN_ERR_MEMORY ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "result was not 1000 (or the cap could not be set: 2)";
}

// text written into a fifo by a thread, over and over until total bytes are written or the reader
// closes it.
struct FifoWriter {
    std::string path;
    std::string text;       // made here, so that the thread allocates nothing
    size_t total;
    size_t written = 0;
    std::thread thread;

    FifoWriter(const std::string& name, const std::string& text, size_t total)
        : path(WriteTestFile(name, "")), text(text), total(total)
    {
        std::remove(path.c_str());
        if (mkfifo(path.c_str(), 0600) != 0) {
            path.clear();
            return;
        }
        thread = std::thread([this] {
            int fd = open(path.c_str(), O_WRONLY);
            while (fd >= 0 && written < this->total) {
                size_t chunk = this->text.size() < this->total - written ? this->text.size() : this->total - written;
                ssize_t n = write(fd, this->text.data(), chunk);
                if (n <= 0)
                    break;
                written += (size_t)n;
            }
            if (fd >= 0)
                close(fd);
        });
    }
    // The bytes the reader took, give or take what the pipe holds; lets a writer still waiting for
    // its reader go first.
    size_t Finish()
    {
        if (thread.joinable()) {
            int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
            thread.join();
            std::remove(path.c_str());
        }
        return written;
    }
    ~FifoWriter() { Finish(); }
};

// Files over the line limit are refused as soon as the lines read show it: a file that goes on
// and on is read neither to its end nor to the largest size that could pass.
TEST(ScanRead, OverTheLineLimitIsRefusedEarly)
{
    signal(SIGPIPE, SIG_IGN);
    std::string lines = Repeat("x", 32 * 1024);
    for (bool endlessFirst : {true, false}) {
        FifoWriter endless(endlessFirst ? "endless1" : "endless2", lines, size_t(32) << 20);
        ASSERT_FALSE(endless.path.empty());
        ScanRun run = endlessFirst ? CompareFiles(endless.path, WriteTestFile("small.txt", "x\n"), 0)
                                   : CompareFiles(WriteTestFile("full.txt", Repeat("x", 32767)), endless.path, 0);
        EXPECT_EQ(run.result, SCAN_ERR_SIZE) << endlessFirst;
        EXPECT_LT(endless.Finish(), size_t(1) << 20) << "read on past the limit; first " << endlessFirst;
    }
}

// A pipe, whose size cannot be told, is read into room that doubles as it fills: as either file
// it reads as the same file on disk does, every line matched and shown as read.
TEST(ScanRead, APipeReadsLikeAFile)
{
    std::string text;       // 360 KB: the room doubles three times
    for (int k = 0; k < 12000; k++)
        text += "line " + std::to_string(k) + " of the text in a pipe" + (k % 2 ? "\r\n" : "\n");
    for (bool pipeFirst : {true, false}) {
        FifoWriter pipe(pipeFirst ? "pipe1" : "pipe2", text, text.size());
        ASSERT_FALSE(pipe.path.empty());
        std::string file = WriteTestFile("plain.txt", text);
        ScanRun run = pipeFirst ? CompareFiles(pipe.path, file, 0) : CompareFiles(file, pipe.path, 0);
        EXPECT_EQ(CheckProtocol(run, text, text, 0), "") << pipeFirst;
        EXPECT_EQ(run.stats[0], 12000) << pipeFirst;
        EXPECT_EQ(pipe.Finish(), text.size());
    }
}

TEST(ScanRead, RowFunctionStopsTheCompareAndStatisticsStay)
{
    std::string first = WriteTestFile("stop1.txt", Lines({"a", "b", "c"}));
    std::string second = WriteTestFile("stop2.txt", Lines({"a", "x", "c", "d"}));
    ScanRun done = CompareFiles(first, second, 0);
    ASSERT_EQ(done.result, 0);
    for (int stopAt : {0, 2}) {
        ScanRun stopped = CompareFiles(first, second, 0, stopAt);
        EXPECT_EQ(stopped.result, SCAN_ERR_STOPPED) << stopAt;
        EXPECT_EQ(stopped.rows.size(), (size_t)stopAt) << "no call after the one that said stop";
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(stopped.stats[k], done.stats[k]) << "a failed compare keeps the last statistics";
    }
}

TEST(ScanRead, SameNameTwiceGivesOnlyMatchedRows)
{
    std::string text = Lines({"one", "", "two", "two", "}"});
    std::string name = WriteTestFile("same.txt", text);
    ScanRun run = CompareFiles(name, name, 0);
    ASSERT_EQ(CheckProtocol(run, text, text, 0), "");
    EXPECT_EQ(RowsText(run), "0 0 0 0\n1 1 1 1\n2 2 2 2\n3 3 3 3\n4 4 4 4\n");
}

// --- Options -------------------------------------------------------------------------------

TEST(ScanOptions, WhichLinesAreEqual)
{
    struct OptionCase {
        const char* first;
        const char* second;
        uint16_t options;
        bool equal;
    } cases[] = {
        {"a b", "ab", 0, false},
        {"a b", "ab", SCAN_IGNOREBLANKS, true},
        {"\ta  b ", "a b", SCAN_IGNOREBLANKS, true},
        {"a b", "ab", SCAN_COLLAPSEBLANKS, false},
        {"a  \t b", "a b", SCAN_COLLAPSEBLANKS, true},
        {"a b \t", "a b", SCAN_COLLAPSEBLANKS, true},
        {"  a", "a", SCAN_COLLAPSEBLANKS, false},
        {"  a", " a", SCAN_COLLAPSEBLANKS, true},
        {"Hello", "hello", 0, false},
        {"Hello", "hELLO", SCAN_IGNORECASE, true},
        {"\xC0\xC1\xC2\xDF", "\xE0\xE1\xE2\xFF", SCAN_IGNORECASE, true},       // АБВЯ / абвя
        {"\xA8\xAA\xAF\xB2\x80", "\xB8\xBA\xBF\xB3\x90", SCAN_IGNORECASE, true}, // ЁЄЇІЂ / ёєїіђ
        {"\xC0", "\xE0", 0, false},
        {"\xC0", "\xC1", SCAN_IGNORECASE, false},
        {"\xD0\x9F\xD1\x80\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8", SCAN_IGNORECASE, true},  // ПрИ / при in UTF-8
        {"\xD0\xA1", "\xD0\xA2", SCAN_IGNORECASE, false},   // С and Т in UTF-8, equal if folded as 1251
        {"\xD0\x81", "\xD1\x91", SCAN_IGNORECASE, true},    // Ё / ё in UTF-8
        {"A b", "a   B ", SCAN_IGNORECASE | SCAN_COLLAPSEBLANKS, true},
        {"A b", "aB", SCAN_IGNORECASE | SCAN_IGNOREBLANKS | SCAN_COLLAPSEBLANKS, true},
        // Runs of blanks at the edges of sixteen-byte groups, and a group of capitals after one.
        {"0123456789abcde  f", "0123456789abcde f", SCAN_COLLAPSEBLANKS, true},
        {"0123456789abcde  f", "0123456789abcdef", SCAN_COLLAPSEBLANKS, false},
        {"0123456789abcdef \t  g", "0123456789abcdef g", SCAN_COLLAPSEBLANKS, true},
        {"0123456789abcdefghijklmnopqrstu                 ", "0123456789abcdefghijklmnopqrstu", SCAN_COLLAPSEBLANKS, true},
        {"0123456789abcde                 f", "0123456789abcdef", SCAN_IGNOREBLANKS, true},
        {"0123456789abcdefGHIJKLMNOPQRSTUVWXYZ", "0123456789ABCDEFghijklmnopqrstuvwxyz", SCAN_IGNORECASE, true},
        {"0123456789abcdefGHIJKLMNOPQRSTUVWXYZ", "0123456789ABCDEFghijklmnopqrstuvwxyz", 0, false},
    };
    for (const OptionCase& c : cases) {
        std::string first = std::string(c.first) + "\n", second = std::string(c.second) + "\n";
        ScanRun run = CompareTexts(first, second, c.options);
        ASSERT_EQ(run.result, 0);
        bool matched = run.rows.size() == 1 && run.rows[0].marker == SCAN_MARK_SAME && run.rows[0].leftPartner == 0;
        EXPECT_EQ(matched, c.equal) << c.first << " / " << c.second << " options " << c.options;
        ASSERT_FALSE(run.rows.empty());
        EXPECT_EQ(run.rows[0].leftText, c.first) << "texts are reported as read";
    }
}

// Long lines with blanks, tabs, capitals and letters beyond ASCII at every place of a group of
// sixteen bytes, in either encoding or one in each: two lines must match exactly when their keys
// under the options (the harness's own reading) are equal.
TEST(ScanOptions, LongLinesAreEqualExactlyWhenTheirKeysAre)
{
    struct Piece {
        const char* cp1251;
        const char* utf8;
        int otherCase;      // the index of the same letter in the other case; -1 for none
        bool blank;
    };
    const Piece pieces[] = {
        {"a", "a", 1, false}, {"A", "A", 0, false}, {"z", "z", 3, false}, {"Z", "Z", 2, false},
        {"_", "_", -1, false}, {"7", "7", -1, false}, {"=", "=", -1, false},
        {" ", " ", -1, true}, {"\t", "\t", -1, true}, {"   ", "   ", -1, true},
        {"\xC0", "\xD0\x90", 11, false}, {"\xE0", "\xD0\xB0", 10, false},    // А а
        {"\xDF", "\xD0\xAF", 13, false}, {"\xFF", "\xD1\x8F", 12, false},    // Я я
        {"\xA8", "\xD0\x81", 15, false}, {"\xB8", "\xD1\x91", 14, false},    // Ё ё
        {"\xA5", "\xD2\x90", 17, false}, {"\xB4", "\xD2\x91", 16, false},    // Ґ ґ
        {"\x96", "\xE2\x80\x93", -1, false},                                   // a dash
    };
    const int PieceCount = sizeof pieces / sizeof pieces[0];
    const int Blanks[] = {7, 8, 9};
    const uint16_t optionSets[] = {0, SCAN_IGNOREBLANKS, SCAN_COLLAPSEBLANKS, SCAN_IGNORECASE,
                                   SCAN_IGNOREBLANKS | SCAN_IGNORECASE, SCAN_COLLAPSEBLANKS | SCAN_IGNORECASE};
    std::mt19937 rng(2024);
    int equalSeen = 0, differentSeen = 0;
    for (int round = 0; round < 60; round++) {
        std::vector<int> line, variant;
        size_t target = 17 + rng() % 160;
        for (size_t bytes = 0; bytes < target; bytes += 3)
            line.push_back(rng() % 3 ? (int)(rng() % PieceCount) : Blanks[rng() % 3]);
        for (int piece : line) {
            switch (rng() % 20) {
            case 0: case 1: variant.push_back(pieces[piece].otherCase >= 0 ? pieces[piece].otherCase : piece); break;
            case 2: variant.push_back(pieces[piece].blank ? Blanks[rng() % 3] : piece); break;
            case 3: if (!pieces[piece].blank) variant.push_back(piece); break;
            case 4: variant.push_back(Blanks[rng() % 3]), variant.push_back(piece); break;
            case 5: if (rng() % 4 == 0) variant.push_back((int)(rng() % PieceCount)); else variant.push_back(piece); break;
            default: variant.push_back(piece);
            }
        }
        int mode = round % 3;      // both Windows-1251, both UTF-8, one in each
        auto text = [&pieces](const std::vector<int>& which, bool utf8) {
            std::string out;
            for (int piece : which)
                out += utf8 ? pieces[piece].utf8 : pieces[piece].cp1251;
            return out + "\n";
        };
        std::string first = text(line, mode == 1), second = text(variant, mode != 0);
        bool utf8[2] = {ReferenceIsUtf8(first), ReferenceIsUtf8(second)};
        for (uint16_t options : optionSets) {
            ScanRun run = CompareTexts(first, second, options);
            ASSERT_EQ(run.result, 0) << "round " << round;
            bool equal = ReferenceKey(first.substr(0, first.size() - 1), options, utf8[0]) ==
                         ReferenceKey(second.substr(0, second.size() - 1), options, utf8[1]);
            bool matched = run.rows.size() == 1 && run.rows[0].marker == SCAN_MARK_SAME;
            EXPECT_EQ(matched, equal) << "round " << round << " options " << options << ": " << first << second;
            (equal ? equalSeen : differentSeen)++;
        }
    }
    EXPECT_GT(equalSeen, 50) << "the variants must often be equal under some options";
    EXPECT_GT(differentSeen, 50);
}

TEST(ScanOptions, GovernMovedLines)
{
    std::string moved = "int MovedFunctionName(int argument);";
    std::string first = Lines({moved.c_str(), "a1", "a2", "a3", "a4"});
    std::string second = Lines({"a1", "a2", "a3", "a4", "int  movedfunctionname (int argument);"});
    EXPECT_EQ(CompareTexts(first, second, 0).stats[3], 0);
    ScanRun run = CompareTexts(first, second, SCAN_IGNORECASE | SCAN_IGNOREBLANKS);
    EXPECT_EQ(CheckProtocol(run, first, second, SCAN_IGNORECASE | SCAN_IGNOREBLANKS), "");
    EXPECT_EQ(run.stats[3], 1);
}

// --- Alignment -----------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    std::string first;
    std::string second;
    const char* rows;       // the expected row calls, "L Lp R Rp" each
};

TEST(ScanAlign, ShapesOfSmallPairs)
{
    const ShapeCase cases[] = {
        {"an added line", Lines({"a", "b"}), Lines({"a", "new line", "b"}), "0 0 0 0\n-1 -1 1 -1\n1 2 2 1\n"},
        {"a deleted line", Lines({"a", "old line", "b"}), Lines({"a", "b"}), "0 0 0 0\n1 -1 -1 -1\n2 1 1 2\n"},
        {"a changed line is paired", Lines({"x", "int alpha = compute(1);", "y"}),
         Lines({"x", "int alpha = compute(2);", "y"}), "0 0 0 0\n1 -1 1 -1\n2 2 2 2\n"},
        {"unlike lines stand alone", Lines({"x", "alpha beta gamma", "y"}), Lines({"x", "1234 5678 90", "y"}),
         "0 0 0 0\n1 -1 -1 -1\n-1 -1 1 -1\n2 2 2 2\n"},
        {"changed lines pair with their true counterparts",
         Lines({"s", "first line of text", "second line of text", "t"}),
         Lines({"s", "completely new", "second line of text!", "t"}),
         "0 0 0 0\n1 -1 -1 -1\n-1 -1 1 -1\n2 -1 2 -1\n3 3 3 3\n"},
        {"a moved block",
         Lines({"void MovedFunction(int x) {", "    return x * 2;", "}", "k1", "k2", "k3", "k4"}),
         Lines({"k1", "k2", "k3", "k4", "void MovedFunction(int x) {", "    return x * 2;", "}"}),
         "0 4 -1 -1\n1 5 -1 -1\n2 6 -1 -1\n3 0 0 3\n4 1 1 4\n5 2 2 5\n6 3 3 6\n-1 -1 4 0\n-1 -1 5 1\n-1 -1 6 2\n"},
        {"a lone brace never moves", Lines({"}", "k1", "k2", "k3"}), Lines({"k1", "k2", "k3", "}"}),
         "0 -1 -1 -1\n1 0 0 1\n2 1 1 2\n3 2 2 3\n-1 -1 3 -1\n"},
        {"a short line does not move", Lines({"x = 1;", "k1", "k2", "k3"}), Lines({"k1", "k2", "k3", "x = 1;"}),
         "0 -1 -1 -1\n1 0 0 1\n2 1 1 2\n3 2 2 3\n-1 -1 3 -1\n"},
        {"an added function keeps its blank line after it",
         Lines({"void a() {", "}", "", "void c() {", "}"}),
         Lines({"void a() {", "}", "", "void b() {", "}", "", "void c() {", "}"}),
         "0 0 0 0\n1 1 1 1\n2 2 2 2\n-1 -1 3 -1\n-1 -1 4 -1\n-1 -1 5 -1\n3 6 6 3\n4 7 7 4\n"},
        {"an added block ends with its own brace",
         Lines({"    if (x) {", "        first();", "    }", "    return;"}),
         Lines({"    if (x) {", "        first();", "    }", "    if (y) {", "        second();", "    }", "    return;"}),
         "0 0 0 0\n1 1 1 1\n2 2 2 2\n-1 -1 3 -1\n-1 -1 4 -1\n-1 -1 5 -1\n3 6 6 3\n"},
        {"a block of repeated lines slides to end after a blank line",
         Lines({"{", "}", "", "{", "}"}), Lines({"{", "}", "", "{", "}", "", "{", "}"}),
         "0 0 0 0\n1 1 1 1\n2 2 2 2\n-1 -1 3 -1\n-1 -1 4 -1\n-1 -1 5 -1\n3 6 6 3\n4 7 7 4\n"},
        {"a line that repeats elsewhere still moves",
         Lines({"int duplicatedCall(argument);", "a1", "a2", "a3", "a4", "int duplicatedCall(argument);", "b1"}),
         Lines({"a1", "a2", "a3", "a4", "int duplicatedCall(argument);", "b1", "int duplicatedCall(argument);"}),
         "0 6 -1 -1\n1 0 0 1\n2 1 1 2\n3 2 2 3\n4 3 3 4\n5 4 4 5\n6 5 5 6\n-1 -1 6 0\n"},
        {"swapped INI sections move with their blank lines; on a tie the earlier moves down",
         Lines({"[first section]", "path=C:\\first\\folder", "", "[second section]", "path=C:\\second\\folder", ""}),
         Lines({"[second section]", "path=C:\\second\\folder", "", "[first section]", "path=C:\\first\\folder", ""}),
         "0 3 -1 -1\n1 4 -1 -1\n2 5 -1 -1\n3 0 0 3\n4 1 1 4\n5 2 2 5\n-1 -1 3 0\n-1 -1 4 1\n-1 -1 5 2\n"},
    };
    for (const ShapeCase& c : cases) {
        ScanRun run = CompareTexts(c.first, c.second);
        EXPECT_EQ(CheckProtocol(run, c.first, c.second, 0), "") << c.name;
        EXPECT_EQ(RowsText(run), c.rows) << c.name;
    }
}

// In two files that both have sections, a changed key line is shown beside the other file's line
// with its key, the letters of the key in either case (in each file's own encoding), whatever its
// value and whether or not case counts; files without sections, and lines of other keys, are
// paired as any other lines.
TEST(ScanAlign, KeyLinesOfSectionedFilesPairByTheirKeys)
{
    const char* paired = "0 0 0 0\n1 -1 1 -1\n2 2 2 2\n";
    const char* apart = "0 0 0 0\n1 -1 -1 -1\n-1 -1 1 -1\n2 2 2 2\n";
    const struct {
        const char* name;
        std::string first, second;
        uint16_t options;
        const char* rows;
    } cases[] = {
        {"a key in another case", Lines({"[net]", "Timeout=10", "end=1"}), Lines({"[net]", "timeout=20", "end=1"}), 0,
         paired},
        {"a Cyrillic key in UTF-8", Lines({"[сеть]", "Ключ=10", "end=1"}), Lines({"[сеть]", "ключ=20", "end=1"}), 0,
         paired},
        {"a Cyrillic key in Windows-1251", Lines({"[\xF1\xE5\xF2\xFC]", "\xCA\xEB\xFE\xF7=10", "end=1"}),
         Lines({"[\xF1\xE5\xF2\xFC]", "\xEA\xEB\xFE\xF7=20", "end=1"}), 0, paired},
        {"a UTF-8 key beside its Windows-1251 twin", Lines({"[сеть]", "Ключ=10", "end=1"}),
         Lines({"[\xF1\xE5\xF2\xFC]", "\xEA\xEB\xFE\xF7=20", "end=1"}), 0, paired},
        {"a value that shares nothing", Lines({"[paths]", "Home=C:\\Users\\Anna", "end=1"}),
         Lines({"[paths]", "home=/srv/data/share", "end=1"}), SCAN_IGNORECASE, paired},
        {"a commented-out section header counts", Lines({"; [old]", "Timeout=10", "end=1"}),
         Lines({"; [old]", "timeout=20", "end=1"}), 0, paired},
        {"another key", Lines({"[net]", "alpha=10", "end=1"}), Lines({"[net]", "omega=20", "end=1"}), 0, apart},
        {"a commented-out key is another key", Lines({"[net]", "; Timeout=10", "end=1"}),
         Lines({"[net]", "timeout=20", "end=1"}), 0, apart},
        {"no sections in one file", Lines({"net", "Timeout=10", "end=1"}),
         Lines({"net", "timeout=20", "end=1", "[net]"}), 0, "0 0 0 0\n1 -1 -1 -1\n-1 -1 1 -1\n2 2 2 2\n-1 -1 3 -1\n"},
        {"a bracket that is no header", Lines({"[net] x", "Timeout=10", "end=1"}),
         Lines({"[net] x", "timeout=20", "end=1"}), 0, apart},
        {"an indented header after CR LF lines, a bracket before it", "a[1]\r\n\t [net]\r\nTimeout=10\r\nend=1\r\n",
         "a[1]\r\n\t [net]\r\ntimeout=20\r\nend=1\r\n", 0, "0 0 0 0\n1 1 1 1\n2 -1 2 -1\n3 3 3 3\n"},
        {"a header as the last line, without an end, after lone CRs", "a[1]\rTimeout=10\rend=1\r[net]",
         "a[1]\rtimeout=20\rend=1\r[net]", 0, "0 0 0 0\n1 -1 1 -1\n2 2 2 2\n3 3 3 3\n"},
        {"a first file with brackets in no header", "a[1]\nTimeout=10\nend=1\n[net] x\n",
         "a[1]\ntimeout=20\nend=1\n[net] x\n[net]\n", 0, "0 0 0 0\n1 -1 -1 -1\n-1 -1 1 -1\n2 2 2 2\n3 3 3 3\n-1 -1 4 -1\n"},
    };
    for (const auto& c : cases) {
        ScanRun run = CompareTexts(c.first, c.second, c.options);
        EXPECT_EQ(CheckProtocol(run, c.first, c.second, c.options), "") << c.name;
        EXPECT_EQ(RowsText(run), c.rows) << c.name;
    }
}

// A run of changed key lines too large to be weighed in a grid is paired by position; its key
// lines still pair by their keys, and only by them, whether or not an earlier run of changed
// lines has decided already that the files have sections.
TEST(ScanAlign, KeyLinesOfALongRunPairByTheirKeys)
{
    const struct {
        const char* name;
        bool earlierRun;
        const char* secondKey;  // the second file's key of line k is this and k
        int paired;             // changed lines shown beside their counterparts
    } cases[] = {
        {"the first run", false, "KEY", 300},
        {"after an earlier run", true, "KEY", 301},
        {"other keys after an earlier run", true, "zz", 1},
    };
    for (const auto& c : cases) {
        std::string first = "[net]\n", second = "[net]\n";
        if (c.earlierRun)
            first += "name=1\n", second += "NAME=2\n";
        first += "kept=1\n", second += "kept=1\n";
        for (int k = 0; k < 300; k++) {
            first += "key" + std::to_string(k) + "=value" + std::to_string(k) + "\n";
            second += c.secondKey + std::to_string(k) + "=other" + std::to_string(k) + "\n";
        }
        first += "end=1\n", second += "end=1\n";
        ScanRun run = CompareTexts(first, second);
        ASSERT_EQ(CheckProtocol(run, first, second, 0), "") << c.name;
        int paired = 0;
        for (const ScanRow& row : run.rows)
            paired += row.left >= 0 && row.right >= 0 && row.leftPartner < 0;
        EXPECT_EQ(paired, c.paired) << c.name;
    }
}

TEST(ScanAlign, MarkersSayWhatEachRowIs)
{
    ScanRun run = CompareTexts(Lines({"same", "int alpha = compute(1);", "The moved line with content"}),
                               Lines({"The moved line with content", "same", "int alpha = compute(2);"}));
    ASSERT_EQ(RowsText(run), "-1 -1 0 2\n0 1 1 0\n1 -1 2 -1\n2 0 -1 -1\n");
    EXPECT_EQ(run.rows[0].marker, SCAN_MARK_MOVED);
    EXPECT_EQ(run.rows[1].marker, SCAN_MARK_SAME);
    EXPECT_EQ(run.rows[2].marker, SCAN_MARK_CHANGED);
    EXPECT_EQ(run.rows[3].marker, SCAN_MARK_MOVED);
    EXPECT_TRUE(run.rows[0].leftNull);
    EXPECT_TRUE(run.rows[3].rightNull);
}

// Random pairs from a small vocabulary (repeats, blanks, braces, case and blank variants, lines in
// Windows-1251 and in UTF-8, so that files of either encoding and of both meet) and random edits,
// under every option: the protocol holds and the in-place matches are no fewer
// than those of trimming alone.
TEST(ScanAlign, RandomPairsKeepTheProtocol)
{
    const char* vocabulary[] = {"", "}", "{", "int a = 0;", "INT A = 0;", "int  a = 0; ", "\tint a=0;",
                                "return value_of_the_function;", "Return Value_Of_The_Function;",
                                "call(first, second, third);", "[section name]", "key=value with words",
                                "\xC0\xC1\xC2 \xE0\xE1\xE2", "\xE0\xE1\xE2 \xC0\xC1\xC2", "x",
                                "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98"};
    const int VocabularySize = sizeof vocabulary / sizeof vocabulary[0];
    const uint16_t optionSets[] = {0, SCAN_IGNOREBLANKS, SCAN_COLLAPSEBLANKS, SCAN_IGNORECASE, 7};
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; round++) {
        std::vector<std::string> first;
        int length = (int)(rng() % 40);
        for (int k = 0; k < length; k++)
            first.push_back(rng() % 3 ? vocabulary[rng() % VocabularySize] : "unique line " + std::to_string(rng() % 30));
        std::vector<std::string> second = first;
        int edits = (int)(rng() % 8);
        for (int e = 0; e < edits; e++) {
            size_t at = second.empty() ? 0 : rng() % second.size();
            switch (rng() % 4) {
            case 0: second.insert(second.begin() + (long)at, vocabulary[rng() % VocabularySize]); break;
            case 1: if (!second.empty()) second.erase(second.begin() + (long)at); break;
            case 2: if (!second.empty()) second[at] += " changed"; break;
            default:
                if (second.size() > 4) {     // move a short block elsewhere
                    size_t from = rng() % (second.size() - 3);
                    std::vector<std::string> block(second.begin() + (long)from, second.begin() + (long)from + 3);
                    second.erase(second.begin() + (long)from, second.begin() + (long)from + 3);
                    size_t to = rng() % (second.size() + 1);
                    second.insert(second.begin() + (long)to, block.begin(), block.end());
                }
            }
        }
        std::string a, b;
        for (const std::string& line : first)
            a += line + (rng() % 5 ? "\n" : "\r\n");
        for (const std::string& line : second)
            b += line + "\n";
        for (uint16_t options : optionSets) {
            ScanRun run = CompareTexts(a, b, options);
            ASSERT_EQ(CheckProtocol(run, a, b, options), "") << "round " << round << " options " << options;
            size_t head = 0;
            bool utf8[2] = {ReferenceIsUtf8(a), ReferenceIsUtf8(b)};
            while (head < first.size() && head < second.size() &&
                   ReferenceKey(first[head], options, utf8[0]) == ReferenceKey(second[head], options, utf8[1]))
                head++;
            EXPECT_GE(run.stats[0] + run.stats[3], (int16_t)head) << "round " << round;
        }
    }
}

}  // namespace
