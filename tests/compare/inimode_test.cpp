// INI mode through the real program: the sorted copies it writes of small INI files, where its
// work files go and how they are made, and that leaving INI mode deletes the work files and only
// them and brings the chosen names back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/program.h"

namespace fs = std::filesystem;

namespace {

const char IniModeProfile[] = "[TWINLOOK Display]\nIniMode=1\n";
// A sectioned file for the other side, so that INI mode can be switched on.
const char OtherIni[] = "[x]\nk=1\n";

// The counter of a work file name, "~qv", up to five digits and ".": -1 when the name is none,
// 0 for the bare prefix.
long WorkFileCounter(const std::string& name)
{
    if (name.size() < 4 || name.compare(0, 3, "~qv") != 0 || name.back() != '.')
        return -1;
    std::string digits = name.substr(3, name.size() - 4);
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return digits.empty() ? 0 : std::stol(digits);
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Work files go to TMP first; each test gives them a folder of its own and takes TMP and TMPDIR
// back when it ends.
struct TempFolders {
    std::string tmp;
    TempFolders()
    {
        tmp = TestFolder() + "/tmp";
        fs::create_directories(tmp);
        setenv("TMP", tmp.c_str(), 1);
        unsetenv("TMPDIR");
    }
    ~TempFolders()
    {
        unsetenv("TMP");
        unsetenv("TMPDIR");
    }
};

std::vector<std::string> WorkFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("~qv", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

struct SortCase {
    const char* what;
    const char* file;
    const char* copy;  // the sorted copy, with "\n" for CR LF
};

std::string WithCrLf(const char* text)
{
    std::string out;
    for (const char* c = text; *c; c++)
        out += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    return out;
}

TEST(IniMode, SortedCopiesOfSmallIniFiles)
{
    const SortCase cases[] = {
        {"sections in reverse order", "[b]\nk=2\n[a]\nk=1\n", "\n[a]\nk=1\n\n[b]\nk=2\n"},
        {"equal headers: the later one first", "[Boot]\nx=1\n[boot]\ny=2\n", "\n[boot]\ny=2\n\n[Boot]\nx=1\n"},
        {"keys without regard to case, the later of equals first", "[s]\nb=1\nA=2\na=1\n", "\n[s]\na=1\nA=2\nb=1\n"},
        {"only headers and key lines are written",
         "before=1\n[s]\n; x=1\n; a comment\n\nno equals sign\nk=v ; note\n;c;d=1\n",
         "\n[s]\n; x=1\nk=v ; note\n"},
        {"a commented header starts a section of its own", "[z]\nk=1\n; [old]\nq=2\n",
         "\n; [old]\nq=2\n\n[z]\nk=1\n"},
        {"a header without keys", "[empty]\n[full]\nk=1\n", "\n[empty]\n\n[full]\nk=1\n"},
        {"leading blanks take part in the order", "[s]\n  z=1\na=2\n", "\n[s]\n  z=1\na=2\n"},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        TempFolders temp;
        WriteProfile(IniModeProfile);
        std::string left = WriteTestFile("left.ini", c.file);
        std::string right = WriteTestFile("right.ini", OtherIni);
        RunProgram({left, right}, [&] {
            ASSERT_EQ(app.iniModeActive, 1);
            EXPECT_EQ(std::string(fileSides[0].savedName), left);
            EXPECT_EQ(std::string(fileSides[1].savedName), right);
            std::string copy = fileSides[0].fileName;
            EXPECT_EQ(fs::path(copy).parent_path(), fs::path(temp.tmp));
            EXPECT_GE(WorkFileCounter(fs::path(copy).filename().string()), 0) << copy;
            EXPECT_EQ(FileText(copy), WithCrLf(c.copy));
            EXPECT_EQ(FileText(fileSides[1].fileName), WithCrLf("\n[x]\nk=1\n"));
            // The comparison on screen is the one of the copies.
            EXPECT_EQ(fileSides[0].lineCount, (int32_t)std::count(c.copy, c.copy + strlen(c.copy), '\n'));
            EXPECT_EQ(GetMenuState(app.menu, CmdIniMode, MF_BYCOMMAND) & MF_CHECKED, (UINT)MF_CHECKED);
        });
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_TRUE(WorkFilesIn(temp.tmp).empty()) << "closing the window leaves INI mode";
    }
}

// The sorted copy as the rules say it, made the slow way: of the sections not written yet, the one
// whose header is lowest (lstrcmpi; of equal ones the later) goes next; in it the header, then the
// lowest key line not written yet, again and again. Lines before the first header are left out.
std::string ReferenceCopy(const std::vector<std::string>& lines)
{
    auto lowest = [&](const std::vector<size_t>& rows, const std::vector<bool>& done) {
        size_t best = SIZE_MAX;
        for (size_t row : rows)
            if (!done[row] && (best == SIZE_MAX || lstrcmpi(lines[best].c_str(), lines[row].c_str()) >= 0))
                best = row;
        return best;
    };
    std::vector<size_t> headers;
    for (size_t k = 0; k < lines.size(); k++)
        if (ClassifyIniLine(lines[k].c_str()) & 4)
            headers.push_back(k);
    std::vector<bool> done(lines.size(), false);
    std::string copy;
    for (size_t section = lowest(headers, done); section != SIZE_MAX; section = lowest(headers, done)) {
        done[section] = true;
        copy += "\r\n" + lines[section] + "\r\n";
        std::vector<size_t> keys;
        for (size_t k = section + 1; k < lines.size() && !(ClassifyIniLine(lines[k].c_str()) & 4); k++)
            if (ClassifyIniLine(lines[k].c_str()) & 8)
                keys.push_back(k);
        for (size_t key = lowest(keys, done); key != SIZE_MAX; key = lowest(keys, done)) {
            done[key] = true;
            copy += lines[key] + "\r\n";
        }
    }
    return copy;
}

// A file of many sections with every kind of line: headers that repeat in other case, Latin and
// Cyrillic ones, commented headers and keys, comments, blank lines, keys that repeat, leading
// blanks, lines before the first header, sections in no order and in order; its copy must be the
// one the rules make.
TEST(IniMode, LargeFilesAreSortedAsTheRulesSay)
{
    // With Windows-1251 Cyrillic among them: Сеть, сеть, Ёлка, ель; ель=1, Ёлка=2, key=А, key=а.
    const char* const names[] = {"Boot", "boot", "BOOT", "Drivers", "fonts", "Fonts", "386Enh", "network",
                                 "\xD1\xE5\xF2\xFC", "\xF1\xE5\xF2\xFC", "\xA8\xEB\xEA\xE0", "\xE5\xEB\xFC"};
    const char* const keys[] = {"a=1", "A=2", "b=1", "Device=x", "device=y", "  z=1", "; old=2", "k=v ; note",
                                "\xE5\xEB\xFC=1", "\xA8\xEB\xEA\xE0=2", "key=\xC0", "key=\xE0"};
    const int nameCount = sizeof names / sizeof names[0], keyCount = sizeof keys / sizeof keys[0];
    const char* const others[] = {"", "; comment", "no equals sign", ";", "=starts with equals"};
    std::srand(20261221);
    std::string text = "before=1\n; before the first section\n";
    std::vector<std::string> lines = {"before=1", "; before the first section"};
    auto add = [&](const std::string& line) {
        text += line + "\n";
        lines.push_back(line);
    };
    for (int section = 0; section < 400; section++) {
        int kind = std::rand() % 10;
        if (section >= 300)
            add("[ordered " + std::to_string(1000 + section) + "]");    // sections already in order
        else if (kind == 0)
            add("; [old " + std::to_string(std::rand() % 50) + "]");
        else
            add("[" + std::string(names[std::rand() % nameCount]) + (kind < 5 ? "" : " " + std::to_string(std::rand() % 40)) + "]");
        int count = std::rand() % 6;
        for (int k = 0; k < count; k++)
            add(std::rand() % 4 ? keys[std::rand() % keyCount] : others[std::rand() % 5]);
    }
    FreshProgram();
    TempFolders temp;
    WriteProfile(IniModeProfile);
    std::string left = WriteTestFile("left.ini", text);
    std::string right = WriteTestFile("right.ini", OtherIni);
    RunProgram({left, right}, [&] {
        ASSERT_EQ(app.iniModeActive, 1);
        EXPECT_EQ(FileText(fileSides[0].fileName), ReferenceCopy(lines));
    });
}

// Only readable by the owner: a sorted copy holds the user's settings, and /tmp is shared.
TEST(IniMode, WorkFilesAreNewOwnerOnlyFilesAndTakenNamesAreSkipped)
{
    FreshProgram();
    TempFolders temp;
    char first[NameSize];
    ASSERT_EQ(MakeSortFileName(first), 0);
    std::string firstName = fs::path(first).filename().string();
    long counter = WorkFileCounter(firstName);
    ASSERT_TRUE(counter >= 0 && firstName != "~qv.") << firstName;
    struct stat info;
    ASSERT_EQ(stat(first, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);

    // The counter goes up by one for each name tried; the next two names are taken already.
    long next = counter + 1;
    std::ofstream(temp.tmp + "/~qv" + std::to_string(next) + ".") << "mine";
    std::ofstream(temp.tmp + "/~qv" + std::to_string(next + 1) + ".") << "mine too";
    char second[NameSize];
    ASSERT_EQ(MakeSortFileName(second), 0);
    EXPECT_EQ(fs::path(second).filename().string(), "~qv" + std::to_string(next + 2) + ".");
    EXPECT_EQ(FileText(temp.tmp + "/~qv" + std::to_string(next) + "."), "mine");
}

TEST(IniMode, WorkFilesGoToTheFirstFolderThatExists)
{
    struct FolderCase {
        const char* what;
        const char* tmp;     // relative to the test folder; null: unset
        const char* tmpdir;
        const char* expected;  // the folder of the work file, relative to the test folder
    };
    const FolderCase cases[] = {
        {"TMP first", "a", "b", "a"},
        {"a missing TMP passes to TMPDIR", "missing", "b", "b"},
        {"TMP naming a file passes to TMPDIR", "plain-file", "b", "b"},
        {"then the home directory", nullptr, nullptr, "config/twinlook"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        TempFolders temp;
        fs::create_directories(TestFolder() + "/a");
        fs::create_directories(TestFolder() + "/b");
        fs::create_directories(TestFolder() + "/config/twinlook");
        std::ofstream(TestFolder() + "/plain-file") << "x";
        auto set = [](const char* name, const char* value) {
            if (value)
                setenv(name, (TestFolder() + "/" + value).c_str(), 1);
            else
                unsetenv(name);
        };
        set("TMP", c.tmp);
        set("TMPDIR", c.tmpdir);
        char name[NameSize];
        ASSERT_EQ(MakeSortFileName(name), 0);
        EXPECT_EQ(fs::path(name).parent_path(), fs::path(TestFolder() + "/" + c.expected));
        fs::remove(name);
    }
}

// A folder on a file system with no room left, or empty when none can be mounted here.
std::string FullFolder(const std::string& path)
{
    if (!MountTinyFolder(path, 4096))
        return "";
    FillFolder(path);
    return path;
}

// A full folder takes a new empty file but not its text: the turn passes to the next folder, and
// nothing is left in the full one.
TEST(IniMode, AFolderWithoutRoomPassesTheTurn)
{
    struct FullCase {
        const char* what;
        bool tmpdirFull;
        const char* expected;  // the folder of the work files, relative to the test folder
    };
    const FullCase cases[] = {
        {"a full TMP passes to TMPDIR", false, "b"},
        {"a full TMP and TMPDIR pass to the home directory", true, "config/twinlook"},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        TempFolders temp;
        std::string tmp = FullFolder(TestFolder() + "/a");
        std::string tmpdir = c.tmpdirFull ? FullFolder(TestFolder() + "/b") : TestFolder() + "/b";
        if (tmp.empty() || tmpdir.empty())
            GTEST_SKIP() << "a full file system cannot be mounted here";
        fs::create_directories(tmpdir);
        setenv("TMP", tmp.c_str(), 1);
        setenv("TMPDIR", tmpdir.c_str(), 1);
        WriteProfile(IniModeProfile);
        std::string left = WriteTestFile("left.ini", "[b]\nk=2\n[a]\nk=1\n");
        std::string right = WriteTestFile("right.ini", OtherIni);
        RunProgram({left, right}, [&] {
            ASSERT_EQ(app.iniModeActive, 1);
            for (int s = 0; s < 2; s++)
                EXPECT_EQ(fs::path(fileSides[s].fileName).parent_path(), fs::path(TestFolder() + "/" + c.expected));
            EXPECT_EQ(FileText(fileSides[0].fileName), WithCrLf("\n[a]\nk=1\n\n[b]\nk=2\n"));
            EXPECT_TRUE(WorkFilesIn(tmp).empty());
            EXPECT_TRUE(WorkFilesIn(tmpdir).empty() || !c.tmpdirFull);
        });
        EXPECT_TRUE(BoxTexts().empty());
        UnmountFolder(tmp);
        if (c.tmpdirFull)
            UnmountFolder(tmpdir);
    }
}

// The user's own files may carry the prefix in their names: leaving INI mode deletes the work files
// it made and nothing else.
TEST(IniMode, LeavingDeletesOnlyTheWorkFilesAndRestoresTheNames)
{
    FreshProgram();
    TempFolders temp;
    WriteProfile(IniModeProfile);
    fs::create_directories(TestFolder() + "/~qvdata");
    std::string left = WriteTestFile("~qvdata/~qv7.", "[b]\nk=2\n[a]\nk=1\n");
    std::string right = WriteTestFile("~qv8.", OtherIni);
    RunProgram({left, right}, [&] {
        ASSERT_EQ(app.iniModeActive, 1);
        std::string copies[2] = {fileSides[0].fileName, fileSides[1].fileName};
        EXPECT_EQ(ToggleIniMode(0, 1), 0);
        EXPECT_EQ(app.iniModeActive, 0);
        for (int s = 0; s < 2; s++) {
            EXPECT_FALSE(fs::exists(copies[s])) << copies[s];
            EXPECT_EQ(fileSides[s].savedName[0], 0);
        }
        EXPECT_EQ(std::string(fileSides[0].fileName), left);
        EXPECT_EQ(std::string(fileSides[1].fileName), right);
        EXPECT_EQ(GetMenuState(app.menu, CmdIniMode, MF_BYCOMMAND) & MF_CHECKED, 0u);
        MSG posted;
        ASSERT_TRUE(PeekMessage(&posted, app.mainWindow, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
        EXPECT_EQ(posted.wParam, (WPARAM)CmdRefresh);
    });
    EXPECT_TRUE(fs::exists(left));
    EXPECT_TRUE(fs::exists(right));
    EXPECT_TRUE(WorkFilesIn(temp.tmp).empty());
}

TEST(IniMode, StaysOffUnlessBothFilesHaveSections)
{
    FreshProgram();
    TempFolders temp;
    WriteProfile(IniModeProfile);
    std::string left = WriteTestFile("left.ini", "[a]\nk=1\n");
    std::string right = WriteTestFile("right.txt", "k=1\nno sections here\n");
    RunProgram({left, right}, [&] {
        EXPECT_EQ(app.iniModeActive, 0);
        EXPECT_EQ(ToggleIniMode(0, 1), 0);
        EXPECT_EQ(app.iniModeActive, 0);
        EXPECT_EQ(std::string(fileSides[0].fileName), left);
        EXPECT_EQ(fileSides[0].savedName[0], 0);
        MSG posted;
        EXPECT_FALSE(PeekMessage(&posted, app.mainWindow, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    });
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(WorkFilesIn(temp.tmp).empty());
}

TEST(IniMode, ACopyThatCannotBeCreatedIsReported)
{
    FreshProgram();
    TempFolders temp;
    std::string left = WriteTestFile("left.ini", "[a]\nk=1\n");
    std::string right = WriteTestFile("right.ini", OtherIni);
    RunProgram({left, right}, [&] {
        EXPECT_EQ(WriteSortedCopy(0, (TestFolder() + "/missing/copy.").c_str()), -1);
    });
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Невозможно открыть временный файл для сортировки или отмены изменений.");
}

}  // namespace
