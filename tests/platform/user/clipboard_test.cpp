// The clipboard is the desktop's (the headless screen's here): what a window sets goes out in
// UTF-8 with LF between lines, what another program put there comes in as program text with CR LF;
// the clipboard is one window's at a time while open.
#include <cstring>

#include "fixture.h"

namespace user_test {
namespace {

HGLOBAL Block(const char* text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
}

std::string Taken(HWND hwnd) {
    std::string text;
    EXPECT_TRUE(OpenClipboard(hwnd));
    HANDLE block = GetClipboardData(CF_TEXT);
    if (block) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

TEST_F(UserTest, ClipboardTextCrossesToTheDesktopAndBack) {
    HWND top = Top(0, 0, 200, 100);
    struct Case {
        const char* inside;   // program text, CR LF between lines
        const char* outside;  // UTF-8, LF between lines
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"one\r\n\xCF\xD1\x91\xF2\xF0\r\n\xE4\xB8\xAD", "one\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\n\xE4\xB8\xAD"},  // Пётр, 中
        {"\xC3\xBC \xC0", "\xC3\xBC \xD0\x90"},  // ü, and А in Windows-1251
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outside);
        ASSERT_TRUE(OpenClipboard(top));
        EXPECT_TRUE(EmptyClipboard());
        EXPECT_TRUE(SetClipboardData(CF_TEXT, Block(c.inside)));
        EXPECT_TRUE(CloseClipboard());
        EXPECT_EQ(TestClipboardText(), c.outside);
        TestSetClipboardText(c.outside);
        EXPECT_EQ(Taken(top), c.inside);
    }
    // A lone LF from outside becomes CR LF; one that came with its CR keeps it.
    TestSetClipboardText("a\nb\r\nc");
    EXPECT_EQ(Taken(top), "a\r\nb\r\nc");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(UserTest, ClipboardIsOneWindowsWhileOpen) {
    HWND top = Top(0, 0, 200, 100);
    HGLOBAL refused = Block("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, refused), 0);  // not open: the block stays the caller's
    GlobalFree(refused);
    EXPECT_EQ(TestClipboardText(), "");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(top));
    EXPECT_FALSE(OpenClipboard(top));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // nothing there
    refused = Block("bitmap");
    EXPECT_EQ(SetClipboardData(2, refused), 0);  // text only
    GlobalFree(refused);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
}

}  // namespace
}  // namespace user_test
