// watched.cpp: the descriptors that the message loop waits on besides the display (hooks.h). The
// kernel keeps them, so that DDE, which hands them over, stands on the kernel alone and a DDE
// client without a window system (twinlook-dde) links none of it.
#include "platform/internal/hooks.h"

namespace platform {

std::map<int, std::function<void()>>& WatchedDescriptors() {
    static std::map<int, std::function<void()>> watched;
    return watched;
}

void WatchDescriptor(int fd, std::function<void()> onReadable) { WatchedDescriptors()[fd] = std::move(onReadable); }
void UnwatchDescriptor(int fd) { WatchedDescriptors().erase(fd); }

}  // namespace platform
