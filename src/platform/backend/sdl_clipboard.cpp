// sdl_clipboard.cpp: the desktop's clipboard. SDL keeps the CLIPBOARD selection of the display:
// setting it makes the program the selection's owner, which hands the text to any program that
// asks for it; reading it asks the owner, whichever program that is.
#include "platform/backend/sdl_internal.h"

namespace platform::backend::sdl {

bool GetClipboard(std::string* utf8) {
    utf8->clear();
    if (state->displayGone || !SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    *utf8 = text;
    SDL_free(text);
    return true;
}

void SetClipboard(const std::string& utf8) {
    if (!state->displayGone) SDL_SetClipboardText(utf8.c_str());
}

}  // namespace platform::backend::sdl
