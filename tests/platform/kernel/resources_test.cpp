// Resources: LoadString's conversion and cutting, lookups by number, "#number" and name, the
// program's and the system's instances apart, and the stored arguments.
#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/resources.h"

namespace {

const ResString kStrings[] = {
    {349, "Не удалось запустить %s."},
    {7, "Plain"},
};
const ResMenuItem kMenuItems[] = {{MF_END, 101, "&Файл"}};
const ResMenu kMenus[] = {{18, kMenuItems, 1}};
const ResDialog kDialogs[] = {
    {15, "OPTIONS", 0, "Параметры", "Helv", 8, 0, 0, 100, 50, nullptr, 0},
    {20, nullptr, 0, "About", "Helv", 8, 0, 0, 100, 50, nullptr, 0},
};
const ResAccel kAccels[] = {{0, 'A', 1}};
const ResAccelTable kAccelTables[] = {{"TWINLOOKN", kAccels, 1}, {"TWINLOOKS", kAccels, 1}};
const char* const kRows[] = {"#"};
const ResColorKey kPalette[] = {{'#', 0xFF000000u}};
const ResPicture kPictures[] = {
    {10, RES_ICON, 1, 1, 0, 0, kRows, kPalette, 1},
    {10, RES_BITMAP, 1, 1, 0, 0, kRows, kPalette, 1},
    {19, RES_CURSOR, 1, 1, 0, 0, kRows, kPalette, 1},
};
const ResourceSet kProgram = {kStrings, 2, kMenus, 1, kDialogs, 2, kAccelTables, 2, kPictures, 3};

const ResPicture kSystemPictures[] = {{32512, RES_CURSOR, 1, 1, 0, 0, kRows, kPalette, 1}};
const ResourceSet kSystem = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, kSystemPictures, 1};

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        PlatformSetResources(&kProgram);
        PlatformSetSystemResources(&kSystem);
    }
    void TearDown() override {
        PlatformSetResources(nullptr);
        PlatformSetSystemResources(nullptr);
    }
};

TEST_F(ResourcesTest, LoadStringGivesWindows1251) {
    char buffer[256];
    const char expected[] = "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xE7\xE0\xEF\xF3\xF1\xF2\xE8\xF2\xFC %s.";
    EXPECT_EQ(LoadString(PROGRAM_INSTANCE, 349, buffer, sizeof buffer), static_cast<int>(sizeof expected - 1));
    EXPECT_STREQ(buffer, expected);
    EXPECT_EQ(LoadString(PROGRAM_INSTANCE, 7, buffer, 4), 3);  // cut to size - 1
    EXPECT_STREQ(buffer, "Pla");
    EXPECT_EQ(LoadString(PROGRAM_INSTANCE, 1005, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(SYSTEM_INSTANCE, 7, buffer, sizeof buffer), 0);
}

TEST_F(ResourcesTest, LookupsByNumberAndName) {
    EXPECT_EQ(FindResMenu(PROGRAM_INSTANCE, MAKEINTRESOURCE(18)), &kMenus[0]);
    EXPECT_EQ(FindResMenu(PROGRAM_INSTANCE, "#18"), &kMenus[0]);
    EXPECT_EQ(FindResMenu(PROGRAM_INSTANCE, MAKEINTRESOURCE(19)), nullptr);
    EXPECT_EQ(FindResDialog(PROGRAM_INSTANCE, MAKEINTRESOURCE(15)), &kDialogs[0]);
    EXPECT_EQ(FindResDialog(PROGRAM_INSTANCE, "options"), &kDialogs[0]);
    EXPECT_EQ(FindResDialog(PROGRAM_INSTANCE, "#20"), &kDialogs[1]);
    EXPECT_EQ(FindResDialog(PROGRAM_INSTANCE, "About"), nullptr) << "a caption is no name";
    EXPECT_EQ(FindResAccelTable(PROGRAM_INSTANCE, "twinlooks"), &kAccelTables[1]);
    EXPECT_EQ(FindResAccelTable(PROGRAM_INSTANCE, "TWINLOOK"), nullptr);
    EXPECT_EQ(FindResPicture(PROGRAM_INSTANCE, MAKEINTRESOURCE(10), RES_BITMAP), &kPictures[1]);
    EXPECT_EQ(FindResPicture(PROGRAM_INSTANCE, MAKEINTRESOURCE(10), RES_ICON), &kPictures[0]);
    EXPECT_EQ(FindResPicture(PROGRAM_INSTANCE, MAKEINTRESOURCE(10), RES_CURSOR), nullptr);
    EXPECT_EQ(FindResString(PROGRAM_INSTANCE, 7), &kStrings[1]);
}

TEST_F(ResourcesTest, ProgramAndSystemInstancesAreApart) {
    EXPECT_EQ(PlatformResources(PROGRAM_INSTANCE), &kProgram);
    EXPECT_EQ(PlatformResources(SYSTEM_INSTANCE), &kSystem);
    EXPECT_EQ(PlatformResources(2), nullptr);
    EXPECT_EQ(FindResPicture(SYSTEM_INSTANCE, MAKEINTRESOURCE(32512), RES_CURSOR), &kSystemPictures[0]);
    EXPECT_EQ(FindResPicture(PROGRAM_INSTANCE, MAKEINTRESOURCE(32512), RES_CURSOR), nullptr);
    EXPECT_EQ(FindResPicture(SYSTEM_INSTANCE, MAKEINTRESOURCE(19), RES_CURSOR), nullptr);
}

TEST(PlatformArgs, StoredArgumentsComeBack) {
    int argc = -1;
    char first[] = "twinlook", second[] = "a file.txt";
    char* argv[] = {first, second, nullptr};
    PlatformSetArgs(2, argv);
    EXPECT_EQ(PlatformArgv(&argc), argv);
    EXPECT_EQ(argc, 2);
    PlatformSetArgs(0, nullptr);
    char** none = PlatformArgv(&argc);
    EXPECT_EQ(argc, 0);
    EXPECT_EQ(none[0], nullptr);
}

}  // namespace
