// Single-line edit: typing, the caret and the selection by keyboard and mouse, the clipboard
// keys, EM_GETLINE, EM_LIMITTEXT, EM_SETSEL as Win16 sends it, and the styles that change input.
#include <algorithm>
#include <cstring>

#include "fixture.h"
#include "platform/testing/testing.h"

namespace controls_test {
namespace {

class EditTest : public ControlTest {
protected:
    HWND Create(DWORD style, const char* text = "", int width = 200) {
        HWND e = CreateWindow("EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, width, 22, owner_,
                              (HMENU)50, 0, nullptr);
        RunUntilIdle();
        return e;
    }
    static std::string Text(HWND e) {
        char buffer[256] = {};
        GetWindowText(e, buffer, sizeof buffer);
        return buffer;
    }
    static std::pair<int, int> Selection(HWND e) {
        LRESULT sel = SendMessage(e, EM_GETSEL, 0, 0);
        return {LOWORD(sel), HIWORD(sel)};
    }
};

TEST_F(EditTest, TypingAndKeyboardSelection) {
    HWND e = Create(ES_AUTOHSCROLL);
    SetFocus(e);
    Type("Hello world");
    EXPECT_EQ(Text(e), "Hello world");
    EXPECT_EQ(Selection(e), std::make_pair(11, 11));
    Key(VK_HOME);
    KeyWith(VK_SHIFT, VK_RIGHT);
    KeyWith(VK_SHIFT, VK_RIGHT);
    EXPECT_EQ(Selection(e), std::make_pair(0, 2));
    Type("J");  // replaces the selection
    EXPECT_EQ(Text(e), "Jllo world");
    KeyWith(VK_CONTROL, VK_RIGHT);  // to the next word
    EXPECT_EQ(Selection(e), std::make_pair(5, 5));
    KeyWith(VK_SHIFT, VK_END);
    Key(VK_DELETE);
    EXPECT_EQ(Text(e), "Jllo ");
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Text(e), "Jll");
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(Text(e), "ll");
    // Every change was announced, EN_UPDATE before EN_CHANGE.
    int updates = CountCommands(e, EN_UPDATE);
    EXPECT_EQ(updates, CountCommands(e, EN_CHANGE));
    EXPECT_EQ(updates, 11 + 1 + 1 + 2 + 1);
    const auto& log = Log().commands;
    auto firstUpdate = std::find_if(log.begin(), log.end(), [&](const Command& c) { return c.code == EN_UPDATE; });
    auto firstChange = std::find_if(log.begin(), log.end(), [&](const Command& c) { return c.code == EN_CHANGE; });
    EXPECT_LT(firstUpdate, firstChange);
    EXPECT_EQ(CountCommands(e, EN_SETFOCUS), 1);
}

TEST_F(EditTest, MouseSelection) {
    HWND e = Create(ES_AUTOHSCROLL, "alpha beta gamma");
    Click(e, 195, 10);  // right of the text: the caret goes to the end
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(Selection(e), std::make_pair(16, 16));
    MouseDown(e, 195, 10);
    MouseMove(e, 0, 10);  // drag to the start
    MouseUp(e, 0, 10);
    EXPECT_EQ(Selection(e), std::make_pair(0, 16));
    // A double click on "beta" selects that word.
    HDC dc = GetDC(e);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));  // the font of an edit that was given none
    SIZE before;
    GetTextExtentPoint(dc, "alpha be", 8, &before);
    ReleaseDC(e, dc);
    DoubleClick(e, 2 + before.cx, 10);
    EXPECT_EQ(Selection(e), std::make_pair(6, 10));
    KeyWith(VK_CONTROL, VK_INSERT);  // copy
    Key(VK_END);
    KeyWith(VK_SHIFT, VK_INSERT);  // paste
    EXPECT_EQ(Text(e), "alpha beta gammabeta");
}

TEST_F(EditTest, GetLineGivesTheTextWithoutTerminator) {
    HWND e = Create(0, "Twinlook");
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    WORD room = 4;
    std::memcpy(buffer, &room, sizeof room);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, (LPARAM)buffer), 4);
    EXPECT_EQ(std::string(buffer, 6), "Twin##");
    room = sizeof buffer;
    std::memcpy(buffer, &room, sizeof room);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, (LPARAM)buffer), 8);
    EXPECT_EQ(std::string(buffer, 9), "Twinlook#");
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 8);
    char small[5];
    EXPECT_EQ(SendMessage(e, WM_GETTEXT, sizeof small, (LPARAM)small), 4);
    EXPECT_STREQ(small, "Twin");
}

TEST_F(EditTest, LimitTextStopsTypingButNotSetText) {
    HWND e = Create(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    SetFocus(e);
    Type("abcdefg");
    EXPECT_EQ(Text(e), "abcde");
    EXPECT_EQ(CountCommands(e, EN_MAXTEXT), 2);
    SetWindowText(e, "a much longer text");
    EXPECT_EQ(Text(e), "a much longer text");
    // Replacing a selection may take what it frees.
    SendMessage(e, WM_SETTEXT, 0, (LPARAM)"abcde");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 3));
    Type("XYZ");
    EXPECT_EQ(Text(e), "aXYde");
}

TEST_F(EditTest, SetSelAsWin16SendsIt) {
    HWND e = Create(0, "0123456789");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));  // what a dialog sends on focus: everything
    EXPECT_EQ(Selection(e), std::make_pair(0, 10));
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(7, 3));
    EXPECT_EQ(Selection(e), std::make_pair(3, 7));
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(-1, 0));  // takes the selection away
    LRESULT sel = SendMessage(e, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(sel), HIWORD(sel));
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(2, 4));
    SendMessage(e, EM_REPLACESEL, 0, (LPARAM)"--");
    EXPECT_EQ(Text(e), "01--456789");
    EXPECT_EQ(Selection(e), std::make_pair(4, 4));
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(EditTest, StylesThatShapeInput) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {ES_UPPERCASE | ES_AUTOHSCROLL, "ab\xE0\xFF", "AB\xC0\xDF"},  // Cyrillic folds too
        {ES_LOWERCASE | ES_AUTOHSCROLL, "AbC", "abc"},
        {ES_PASSWORD | ES_AUTOHSCROLL, "secret", "secret"},  // shown as asterisks, kept as typed
        {ES_READONLY | ES_AUTOHSCROLL, "nothing", ""},
        // Without ES_AUTOHSCROLL the line takes no more than it can show.
        {0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", nullptr},
    };
    for (const Case& c : cases) {
        HWND e = Create(c.style, "", 60);
        SetFocus(e);
        Type(c.typed);
        if (c.text) {
            EXPECT_EQ(Text(e), c.text) << "style " << c.style;
        } else {
            std::string text = Text(e);
            EXPECT_GT(text.size(), 0u);
            EXPECT_LT(text.size(), std::strlen(c.typed));
            EXPECT_EQ(std::string(c.typed).substr(0, text.size()), text);
        }
        DestroyWindow(e);
    }
}

// A character Windows-1251 lacks comes as the bytes of its UTF-8 sequence and stays one character
// of the text: typed, passed over by the arrows, selected, deleted and rubbed out whole.
TEST_F(EditTest, CharactersBeyondTheCodePageAreOneCharacterEach) {
    struct Case {
        const char* name;
        const char* typed;  // UTF-8, as the desktop's text input gives it
        const char* text;   // the control's text: Windows-1251 with UTF-8 sequences
    };
    const Case cases[] = {
        {"u umlaut", "\xC3\xBC", "\xC3\xBC"},
        {"e acute", "\xC3\xA9", "\xC3\xA9"},
        {"Chinese", "\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"Cyrillic stays Windows-1251", "\xD0\x96", "\xC6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = Create(ES_AUTOHSCROLL, "ab");
        SetFocus(e);
        Key(VK_END);
        Key(VK_LEFT);  // between a and b
        TestTypeUtf8(c.typed);
        RunUntilIdle();
        int n = static_cast<int>(std::strlen(c.text));
        EXPECT_EQ(Text(e), "a" + std::string(c.text) + "b");
        EXPECT_EQ(Selection(e), std::make_pair(1 + n, 1 + n));
        Key(VK_LEFT);
        EXPECT_EQ(Selection(e), std::make_pair(1, 1));
        Key(VK_RIGHT);
        EXPECT_EQ(Selection(e), std::make_pair(1 + n, 1 + n));
        KeyWith(VK_SHIFT, VK_LEFT);
        EXPECT_EQ(Selection(e), std::make_pair(1, 1 + n));
        Key(VK_HOME);
        Key(VK_RIGHT);
        Key(VK_DELETE);
        EXPECT_EQ(Text(e), "ab");
        TestTypeUtf8(c.typed);
        RunUntilIdle();
        Key(VK_BACK);
        EXPECT_EQ(Text(e), "ab");
        DestroyWindow(e);
    }
}

// Windows-1251 letters side by side may spell a UTF-8 sequence ("\xCF\xB8" is both "Пё" and
// "ϸ"): the control writes such a letter in UTF-8, so that its text reads as what was typed,
// where it is typed, pasted or brought together by a deletion.
TEST_F(EditTest, LettersThatWouldReadAsUtf8AreKeptApart) {
    HWND e = Create(ES_AUTOHSCROLL);
    SetFocus(e);
    Type("\xCF\xB8\xF2\xF0");  // Пётр
    std::string typed = Text(e);
    EXPECT_EQ(PlatformTextToUtf8(typed.c_str(), (long)typed.size(), nullptr, 0), 8);  // four letters
    char utf8[16];
    PlatformTextToUtf8(typed.c_str(), (long)typed.size(), utf8, sizeof utf8);
    EXPECT_STREQ(utf8, "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80");
    Key(VK_HOME);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_BACK);  // "Птр", the caret after П
    Type("\xB8");  // ё typed after П once more
    PlatformTextToUtf8(Text(e).c_str(), (long)Text(e).size(), utf8, sizeof utf8);
    EXPECT_STREQ(utf8, "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80");
    // Deleting the letter between П and ё brings them together.
    SetWindowText(e, "\xCF\xE0\xB8");  // "Паё"
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 2));
    Key(VK_DELETE);
    PlatformTextToUtf8(Text(e).c_str(), (long)Text(e).size(), utf8, sizeof utf8);
    EXPECT_STREQ(utf8, "\xD0\x9F\xD1\x91");
}

// The clipboard keys reach the desktop's clipboard: copy and cut give it the selection in UTF-8,
// paste takes its text (up to the first line break in a single line) as typed characters.
TEST_F(EditTest, ClipboardKeysUseTheDesktopClipboard) {
    struct Keys {
        int vk;
        UINT modifiers;
    };
    const char* program = "Ann \xCF\xD1\x91\xF2\xF0 \xC3\xBC";            // "Ann Пётр ü" as the field holds it
    const char* desktop = "Ann \xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xC3\xBC";  // the same in UTF-8
    for (Keys copy : {Keys{'C', MK_CONTROL}, Keys{VK_INSERT, MK_CONTROL}}) {
        HWND e = Create(ES_AUTOHSCROLL, program);
        SetFocus(e);
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
        TestSetClipboardText("");
        TestKey(copy.vk, copy.modifiers);
        RunUntilIdle();
        EXPECT_EQ(TestClipboardText(), desktop) << copy.vk;
        EXPECT_EQ(Text(e), program);
        DestroyWindow(e);
    }
    for (Keys cut : {Keys{'X', MK_CONTROL}, Keys{VK_DELETE, MK_SHIFT}}) {
        HWND e = Create(ES_AUTOHSCROLL, program);
        SetFocus(e);
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(4, -1));
        TestKey(cut.vk, cut.modifiers);
        RunUntilIdle();
        EXPECT_EQ(TestClipboardText(), desktop + 4) << cut.vk;
        EXPECT_EQ(Text(e), "Ann ");
        DestroyWindow(e);
    }
    for (Keys paste : {Keys{'V', MK_CONTROL}, Keys{VK_INSERT, MK_SHIFT}}) {
        HWND e = Create(ES_AUTOHSCROLL, "Ann ");
        SetFocus(e);
        Key(VK_END);
        TestSetClipboardText("\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xC3\xBC\nsecond line");
        TestKey(paste.vk, paste.modifiers);
        RunUntilIdle();
        EXPECT_EQ(Text(e), program) << paste.vk;
        DestroyWindow(e);
    }
}

// What the control draws: a character beyond the code page is its own glyph, not the two
// Windows-1251 letters of its bytes.
TEST_F(EditTest, DrawsACharacterBeyondTheCodePageAsOneGlyph) {
    HWND e = Create(ES_AUTOHSCROLL);
    SetFocus(e);
    TestTypeUtf8("\xC3\xBC");  // ü
    RunUntilIdle();
    HDC dc = GetDC(e);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE glyph, pair;
    GetTextExtentPoint(dc, "\xC3\xBC", 2, &glyph);
    SetTextCodePage(dc, 1251);
    GetTextExtentPoint(dc, "\xC3\xBC", 2, &pair);  // "Гј"
    ReleaseDC(e, dc);
    ASSERT_LT(glyph.cx, pair.cx);
    // A click on the glyph puts the caret before or after it, never between its bytes.
    Click(e, 2 + glyph.cx / 4, 10);
    EXPECT_EQ(Selection(e), std::make_pair(0, 0));
    Click(e, 2 + glyph.cx * 3 / 4, 10);
    EXPECT_EQ(Selection(e), std::make_pair(2, 2));
    WritePng(owner_, "edit_beyond_code_page.png");
}

}  // namespace
}  // namespace controls_test
