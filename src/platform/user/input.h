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

}  // namespace platform::user
