// sdl_keys.cpp: the keyboard. Keys become Events by their physical position, as Windows virtual
// keys, with the Windows-1251 character they type under the current layout and the one the same
// key types in the other installed layout (a Latin letter for a Cyrillic one and back), read from
// the keyboard map where the display has one (X11); text input is handed on as typed, except while
// Alt or Ctrl is held, where the window system makes those characters itself.
#include "platform/backend/sdl_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/winconst.h"

namespace platform::backend::sdl {

namespace {

struct KeyName {
    SDL_Scancode scancode;
    int vk;
};

// Keys by their place on the keyboard, so that the letter keys keep their Latin virtual keys
// under a Cyrillic layout, as in Windows.
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},     {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},    {SDL_SCANCODE_TAB, VK_TAB},         {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},      {SDL_SCANCODE_PAGEDOWN, VK_NEXT},   {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},         {SDL_SCANCODE_LEFT, VK_LEFT},       {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},       {SDL_SCANCODE_DOWN, VK_DOWN},       {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},     {SDL_SCANCODE_LSHIFT, VK_SHIFT},    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},     {SDL_SCANCODE_RCTRL, VK_CONTROL},   {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},         {SDL_SCANCODE_PAUSE, VK_PAUSE},     {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},       {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_MINUS, 0xBD},           {SDL_SCANCODE_EQUALS, 0xBB},        {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},    {SDL_SCANCODE_BACKSLASH, 0xDC},     {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},      {SDL_SCANCODE_GRAVE, 0xC0},         {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},          {SDL_SCANCODE_SLASH, 0xBF},
};

int VirtualKey(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0) return '0';
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return VK_F1 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (s - SDL_SCANCODE_KP_1);
    if (s == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
    for (const KeyName& k : kKeys)
        if (k.scancode == s) return k.vk;
    return 0;
}

// The right Alt key is AltGr on many layouts, which Windows reports as Ctrl+Alt.
UINT Modifiers(Uint16 mod) {
    UINT m = 0;
    if (mod & KMOD_SHIFT) m |= MK_SHIFT;
    if (mod & (KMOD_CTRL | KMOD_RALT)) m |= MK_CONTROL;
    if (mod & KMOD_ALT) m |= kAltModifier;
    return m;
}

// Text typed with Alt or Ctrl is the window system's to make (WM_SYSCHAR, control characters);
// AltGr types ordinary characters.
bool SwallowsText(Uint16 mod) {
    return (mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !(mod & KMOD_RALT));
}

// The Windows-1251 character of a Unicode one, 0 when the code page lacks it.
int AnsiOf(char32_t ch) {
    int ansi = ch >= 0x20 ? UnicodeToAnsi(ch) : -1;
    return ansi > 0 ? ansi : 0;
}

bool IsLatin(char32_t ch) { return ch < 0x80; }

// The characters of the key just pressed from the keyboard map: what its active group types, and
// what the first group of the other script types. False when the map tells nothing.
bool CharactersFromMap(Event* e) {
    char32_t groups[kKeyGroups] = {};
    int active = 0;
    int count = SdlKeyGroups(groups, &active);
    if (count == 0) return false;
    if (active >= count || !groups[active]) active = 0;  // a key with fewer groups types its first
    char32_t typed = groups[active];
    if (!typed) return false;
    e->character = AnsiOf(typed);
    for (int g = 0; g < count; ++g)
        if (g != active && groups[g] && IsLatin(groups[g]) != IsLatin(typed)) {
            e->otherCharacter = AnsiOf(groups[g]);
            break;
        }
    return true;
}

}  // namespace

UINT CurrentModifiers() { return Modifiers(state->keyModifiers); }

void OnKey(const SDL_KeyboardEvent& k) {
    Event e;
    e.type = k.type == SDL_KEYDOWN ? Event::KeyDown : Event::KeyUp;
    e.window = WindowOf(k.windowID);
    e.vk = VirtualKey(k.keysym.scancode);
    e.repeat = k.repeat != 0;
    e.taken = k.type == SDL_KEYUP && SdlKeyboardTaken();
    state->keyModifiers = k.keysym.mod;
    e.modifiers = Modifiers(k.keysym.mod);
    SDL_Keycode sym = k.keysym.sym;
    bool fromMap = k.type == SDL_KEYDOWN && CharactersFromMap(&e);
    if (!fromMap && sym >= 0x20 && !(sym & SDLK_SCANCODE_MASK)) e.character = AnsiOf(static_cast<char32_t>(sym));
    if (e.vk) Send(e);
}

bool KeyHeld() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count; ++i)
        if (keys[i]) return true;
    return false;
}

void OnText(const SDL_TextInputEvent& t) {
    if (SwallowsText(state->keyModifiers)) return;
    Event e;
    e.type = Event::Text;
    e.window = WindowOf(t.windowID);
    e.text = t.text;
    Send(e);
}

}  // namespace platform::backend::sdl
