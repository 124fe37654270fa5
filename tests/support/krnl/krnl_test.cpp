// Tests of the kernel support library: the command line and its switches, reading numbers, paths,
// DOS dates, files and the home directory, and resizing large blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/krnl/krnl.h"

namespace {

const KrnSwitch serverSwitch = {"s", 1, {0, 0}};

void SetCommandLine(std::vector<std::string> args)
{
    static std::vector<std::string> kept;
    static std::vector<char*> argv;
    kept = std::move(args);
    kept.insert(kept.begin(), "/usr/bin/twinlook");
    argv.clear();
    for (std::string& arg : kept)
        argv.push_back(arg.data());
    KrnSetCommandLine((int)argv.size(), argv.data());
}

const char* const longSwitches[] = {"help", "newer=", nullptr};

struct CommandLineCase {
    std::vector<std::string> args;
    int files;              // file arguments counted
    std::string first;      // the first of them
    std::string second;     // the second
    int server;             // the switch s present
    int refused;            // switches refused
    std::string wrong;      // the first refused switch
};

TEST(KrnCommandLine, SplitsFilesAndSwitches)
{
    const CommandLineCase cases[] = {
        {{}, 0, "", "", 0, 0, ""},
        {{"a.txt", "b.txt"}, 2, "a.txt", "b.txt", 0, 0, ""},
        {{"/s"}, 0, "", "", 1, 0, ""},
        {{"-S", "Left File.txt"}, 1, "Left File.txt", "", 1, 0, ""},
        {{"/home/u/a.txt", "/S"}, 1, "/home/u/a.txt", "", 1, 0, ""},
        // Every "/" form but the server letter is a path, in its place among the others.
        {{"/etc/a", "/etc/b"}, 2, "/etc/a", "/etc/b", 0, 0, ""},
        {{"/x", "b"}, 2, "/x", "b", 0, 0, ""},
        {{"-s", "-q", "/verbose"}, 1, "/verbose", "", 1, 1, "-q"},
        {{"/tmp/x", "-x", "-y"}, 1, "/tmp/x", "", 0, 2, "-x"},
        {{"--", "-s", "/s"}, 2, "-s", "/s", 0, 0, ""},
        {{"a", "b", "c"}, 3, "a", "b", 0, 0, ""},
        {{"-sx"}, 0, "", "", 0, 1, "-sx"},
        {{"-"}, 1, "-", "", 0, 0, ""},
        // Long switches: known names, a value where one is wanted, nothing else.
        {{"--help", "a"}, 1, "a", "", 0, 0, ""},
        {{"--newer=right", "a", "b"}, 2, "a", "b", 0, 0, ""},
        {{"--newer", "a"}, 1, "a", "", 0, 1, "--newer"},
        {{"--helpme"}, 0, "", "", 0, 1, "--helpme"},
        {{"--version"}, 0, "", "", 0, 1, "--version"},
    };
    for (const CommandLineCase& c : cases) {
        SetCommandLine(c.args);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        char wrong[8];
        EXPECT_EQ(KrnRefuseSwitches(&serverSwitch, longSwitches, wrong, sizeof(wrong)), c.refused);
        EXPECT_EQ(std::string(wrong), c.wrong.substr(0, sizeof(wrong) - 1));
        EXPECT_EQ(KrnArgCount(), c.files);
        char buffer[KRN_PATHSIZE];
        KrnArgGet(0, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.first.c_str());
        KrnArgGet(1, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.second.c_str());
        EXPECT_EQ(KrnParseSwitches(&serverSwitch, 0, 0) != 0, c.server != 0);
    }
    SetCommandLine({"one"});
    char small[4];
    EXPECT_EQ(KrnArgGet(1, small, sizeof(small)), -1);
    EXPECT_STREQ(small, "");
}

TEST(KrnCommandLine, LongSwitchValues)
{
    const struct {
        std::vector<std::string> args;
        int found;
        std::string value;
    } cases[] = {
        {{"a", "b"}, 0, ""},
        {{"--newer=left"}, 1, "left"},
        {{"--newer=left", "--newer=right"}, 1, "right"},  // the last one counts
        {{"--newer="}, 1, ""},
        {{"--newerx=1"}, 0, ""},
        {{"--", "--newer=left"}, 0, ""},  // a file after "--"
        {{"--newer=averyveryverylongvalue"}, 1, "averyve"},
    };
    for (const auto& c : cases) {
        SetCommandLine(c.args);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
        char value[8];
        EXPECT_EQ(KrnLongSwitch("newer", value, sizeof(value)), c.found);
        EXPECT_STREQ(value, c.value.c_str());
    }
}

TEST(KrnNumbers, NextTokenReadsListsAndSurvivesBadInput)
{
    struct Case {
        const char* text;
        int16_t values[3];
    } cases[] = {
        {"10 20 30", {10, 20, 30}},
        {"  -5\t7 +3", {-5, 7, 3}},
        {"255 0", {255, 0, 0}},
        {"", {0, 0, 0}},
        {"x 2 3", {0, 2, 3}},
        {"70000 -70000 1", {32767, -32768, 1}},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        for (int i = 0; i < 3; i++) {
            int16_t value = 99;
            p = KrnNextToken(&value, p);
            EXPECT_EQ(value, c.values[i]) << c.text << " #" << i;
        }
    }
    int32_t big = 0;
    KrnNextLong(&big, "123456789");
    EXPECT_EQ(big, 123456789);
}

TEST(KrnText, CharacterTests)
{
    EXPECT_TRUE(KrnIsDigit('7'));
    EXPECT_FALSE(KrnIsDigit('a'));
    EXPECT_FALSE(KrnCharTest(0));
    EXPECT_FALSE(KrnCharTest('\t'));
    EXPECT_FALSE(KrnCharTest('x'));
    EXPECT_TRUE(KrnCharTest(0x1A));
    EXPECT_EQ(KrnCharUpper('q'), 'Q');
    EXPECT_EQ(KrnCharUpper((char)0xE0), 0xC0);  // Cyrillic a in Windows-1251
    EXPECT_EQ(KrnStrNCmpI("Hello world", "HELLO there", 6), 0);
    EXPECT_NE(KrnStrNCmpI("Hello world", "HELLO there", 7), 0);
    EXPECT_STREQ(KrnSkipBlanks(" \t x"), "x");
}

TEST(KrnPaths, SplitAndJoin)
{
    char buffer[KRN_PATHSIZE];
    KrnFileName("/home/u/notes.txt", buffer);
    EXPECT_STREQ(buffer, "notes.txt");
    KrnFileName("bare.ini", buffer);
    EXPECT_STREQ(buffer, "bare.ini");
    KrnSplitPath("/home/u/notes.txt", buffer);
    EXPECT_STREQ(buffer, "/home/u");
    KrnSplitPath("/notes.txt", buffer);
    EXPECT_STREQ(buffer, "/");
    KrnSplitPath("notes.txt", buffer);
    EXPECT_STREQ(buffer, "");
    lstrcpy(buffer, "/home/u/");
    KrnAppendPath(buffer, "orbcfg.ini");
    EXPECT_STREQ(buffer, "/home/u/orbcfg.ini");
    lstrcpy(buffer, "/home/u");
    KrnAppendPath(buffer, "watchr/exclude.ini");
    EXPECT_STREQ(buffer, "/home/u/watchr/exclude.ini");
}

TEST(KrnDates, UnpackAndFormat)
{
    // 20 December 2023, 14:05:38 in DOS form.
    uint16_t date = (uint16_t)(((2023 - 1980) << 9) | (12 << 5) | 20);
    uint16_t time = (uint16_t)((14 << 11) | (5 << 5) | (38 / 2));
    int16_t a, b, c;
    KrnUnpackDate(date, &a, &b, &c);
    char text[20];
    KrnFormatDate(text, a, b, c);
    EXPECT_STREQ(text, "20.12.2023");
    KrnUnpackTime(time, &a, &b, &c);
    KrnFormatTime(text, a, b, c, 0, 1);
    EXPECT_STREQ(text, "14:05");
    KrnFormatTime(text, a, b, c, 1, 1);
    EXPECT_STREQ(text, "14:05:38");
    KrnUnpackTime((uint16_t)((9 << 11) | (7 << 5)), &a, &b, &c);
    KrnFormatTime(text, a, b, c, 0, 0);
    EXPECT_STREQ(text, "9:07");
    char clock[20];
    KrnFormatDosDateTime(date, (uint16_t)((9 << 11) | (7 << 5) | 3), 1, text, clock);
    EXPECT_STREQ(text, "20.12.2023");
    EXPECT_STREQ(clock, "09:07:06");
}

std::string TestFolder()
{
    std::string folder = std::string(TWINLOOK_TEST_OUT) + "/krnl";
    std::string command = "mkdir -p '" + folder + "'";
    EXPECT_EQ(system(command.c_str()), 0);
    return folder;
}

TEST(KrnFiles, OpenGivesSizeDateAndTime)
{
    std::string path = TestFolder() + "/facts.txt";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    fputs("twelve bytes", file);
    fclose(file);
    OFSTRUCT record;
    int handle = KrnOpenFile(path.c_str(), &record, OF_READ);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(KrnFileSize(handle), 12);
    uint16_t date = 0, time = 0, nowDate = 0, nowTime = 0;
    KrnFileDateTime(handle, &date, &time);
    KrnCurrentDateTime(&nowDate, &nowTime);
    EXPECT_EQ(date, nowDate);  // written just now
    _lclose((HFILE)handle);
    EXPECT_EQ(KrnOpenFile((path + ".missing").c_str(), &record, OF_READ), -1);

    EXPECT_EQ(KrnFileAttributes(path.c_str()), KRN_ATTR_FILE | KRN_ATTR_WRITABLE);
    EXPECT_EQ(KrnFileAttributes(TestFolder().c_str()), KRN_ATTR_FOLDER);
    EXPECT_EQ(KrnFileAttributes((path + ".missing").c_str()), 0);
    std::string copy = path + ".copy";
    EXPECT_EQ(KrnCopyFile(path.c_str(), copy.c_str(), 0, 0), 0);
    EXPECT_EQ(KrnDeleteFile(copy.c_str()), 0);
    EXPECT_EQ(KrnDeleteFile(copy.c_str()), -1);
}

TEST(KrnHome, CreatedUnderXdgConfigHome)
{
    std::string config = TestFolder() + "/config";
    std::filesystem::remove_all(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    char home[KRN_PATHSIZE];
    EXPECT_EQ(KrnHomeDir(home), 0);
    EXPECT_EQ(std::string(home), config + "/twinlook");
    EXPECT_EQ(KrnFileAttributes(home), KRN_ATTR_FOLDER);
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say; HOME decides.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", config.c_str(), 1);
    EXPECT_EQ(KrnHomeDir(home), 0);
    EXPECT_EQ(std::string(home), config + "/.config/twinlook");
}

// The state folder follows XDG_STATE_HOME in the same way, and is only named, not made.
TEST(KrnHome, StateFolderNamedUnderXdgStateHome)
{
    std::string state = TestFolder() + "/state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    char folder[KRN_PATHSIZE];
    EXPECT_EQ(KrnStateDir(folder), 0);
    EXPECT_EQ(std::string(folder), state + "/twinlook");
    EXPECT_EQ(KrnFileAttributes(folder), 0);
    setenv("XDG_STATE_HOME", "relative", 1);
    setenv("HOME", state.c_str(), 1);
    EXPECT_EQ(KrnStateDir(folder), 0);
    EXPECT_EQ(std::string(folder), state + "/.local/state/twinlook");
    unsetenv("HOME");
    EXPECT_NE(KrnStateDir(folder), 0);
    EXPECT_EQ(std::string(folder), "");
}

TEST(KrnMemory, HugeReAllocKeepsAndZeroesPast64K)
{
    HGLOBAL block = GlobalAlloc(GHND, 100);
    ASSERT_TRUE(block);
    char* base = (char*)GlobalLock(block);
    base[99] = 'x';
    GlobalUnlock(block);
    HGLOBAL grown = KrnHugeReAlloc(block, 200000, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_TRUE(grown);
    base = (char*)GlobalLock(grown);
    EXPECT_EQ(base[99], 'x');
    bool zero = true;
    for (int i = 100; i < 200000; i++)
        zero = zero && base[i] == 0;
    EXPECT_TRUE(zero);
    GlobalUnlock(grown);
    GlobalFree(grown);
}

}  // namespace
