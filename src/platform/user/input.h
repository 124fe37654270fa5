// input.h: how events of the backend become input messages (input.cpp). Mouse and keyboard
// events wait in the input queue as they came; each is bound to a window - the capture, the
// window under the pointer, the focus - when the queue reaches it, as Windows does, so that a
// capture set by a button press takes the moves that follow it.
#pragma once

#include "platform/user/window.h"
#include "platform/backend/backend.h"

namespace platform::user {

// The backend's events: input waits in the queue; the rest (moves, sizes, activation, closing,
// the end of the session) is acted on at once.
void OnBackendEvent(const backend::Event& event);

// Called after each batch of backend events.
void AfterBackendEvents();

bool TakeInput(MSG* out, HWND hwnd, UINT first, UINT last, bool remove);
void ForgetWindowInput(HWND hwnd);
void ClearInput();

// The character the key of the last keyboard message taken would type with Alt (0 if unknown).
int LastKeyCharacter(int vk);
// The character that the key which typed `ch` (the last key pressed, in either case) types in the
// other installed layout: a Latin letter for a Cyrillic one and back; 0 when not known. Where a
// typed character matches no accelerator or mnemonic, this one is tried, so that the keys work
// whichever layout is active.
int OtherLayoutCharacter(int ch);

}  // namespace platform::user
