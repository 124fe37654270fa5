// answers.cpp: a test in place of the user of message boxes and common dialogs (msgbox.h,
// commdlg.h). The platform keeps the points these fill; linking this file turns on the record of
// message boxes for the whole run, from before main.
#include <utility>

#include "platform/testing/commdlg.h"
#include "platform/testing/msgbox.h"

namespace platform {
namespace {

std::vector<MessageBoxRecord>& BoxLog() {
    static std::vector<MessageBoxRecord> log;
    return log;
}

const bool g_recording = (MessageBoxSeamPoints().log = &BoxLog(), true);

}  // namespace

void TestMessageBoxAnswer(MessageBoxAnswer answer) { MessageBoxSeamPoints().answer = std::move(answer); }
const std::vector<MessageBoxRecord>& TestMessageBoxLog() { return BoxLog(); }
void TestClearMessageBoxLog() { BoxLog().clear(); }
HWND TestMessageBoxWindow() { return FrontMessageBox(); }

void SetFileDialogAnswer(FileDialogAnswer answer) { commdlg::FileAnswer() = std::move(answer); }
void SetColorDialogAnswer(ColorDialogAnswer answer) { commdlg::ColorAnswer() = std::move(answer); }
void SetFontDialogAnswer(FontDialogAnswer answer) { commdlg::FontAnswer() = std::move(answer); }

}  // namespace platform
