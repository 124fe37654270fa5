// support.h: what the dialog, menu and message box tests share: their resources, a script of
// steps that drives a modal loop from the idle callback, a main window that records the messages
// it gets, and pictures.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/internal/surface.h"
#include "platform/platform.h"
#include "platform/testing/testing.h"
#include "tests/ansi.h"

namespace dialogs_test {

// Identifiers of the test resources.
constexpr WORD kAllControlsDialog = 100;
constexpr WORD kFindDialog = 101;
constexpr WORD kNumbersDialog = 102;
constexpr WORD kPageDialog = 103;
constexpr WORD kMainMenu = 18;
constexpr const char* kAcceleratorsName = "TESTACC";

const ResourceSet* Resources();

// Steps run one at a time, each when the queue has run dry (inside whatever modal loop waits).
// Every step must give the loop something to do (input, a posted message, the end of the loop).
// When the steps are used up, `rescue` runs: if it finds a loop still waiting, it ends that loop
// and returns true, and the test fails instead of hanging.
class Script {
public:
    explicit Script(std::function<bool()> rescue);
    ~Script();
    Script& Then(std::function<void()> step);
    size_t Done() const { return next_; }
    size_t Size() const { return steps_.size(); }

private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    int rescues_ = 0;
    std::function<bool()> rescue_;
};

// A top-level window that keeps a record of the messages it gets.
struct Logged {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
HWND CreateLoggingWindow(HMENU menu);
std::vector<Logged>& Log();
std::vector<Logged> LoggedOf(UINT message);

// Posts a character typed with Alt held (WM_SYSCHAR) to the focus, as the window system makes it
// for a key of the desktop's keyboard layout.
void PostAltChar(const char* utf8Letter);

// The test's output folder, for pictures.
std::string OutPath(const char* name);
// Writes the framebuffer of `top` with the framebuffer of `over` (another top-level window, such
// as a menu's popup) drawn on it where it stands on the screen.
bool WriteComposedPng(HWND top, HWND over, const char* path);

}  // namespace dialogs_test
