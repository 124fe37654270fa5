// private_device.h: a character device of a test's own, made in the test's folder, for the tests
// of what a name that is a device does. No test hands the program a device of the system's: the
// node made here has the numbers of the null device (a read gives nothing, a write takes all) or of
// the zero device (a read never ends) and is removed with the test's folder.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testdevice {

enum class Device { kNull, kZero };

// Makes the device at path and checks that it reads as the device it stands for. Returns "" when
// it did, or why it cannot be had here, for the test to skip with: making a device takes the
// privilege to (the superuser has it), and a file system mounted without devices keeps the node
// from being opened.
inline std::string MakeDevice(const std::string& path, Device device)
{
    dev_t numbers = device == Device::kNull ? makedev(1, 3) : makedev(1, 5);
    if (mknod(path.c_str(), S_IFCHR | 0666, numbers) != 0)
        return std::string("a device cannot be made here (mknod needs CAP_MKNOD): ") + strerror(errno);
    int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        std::string why = std::string("the device made here cannot be opened (a file system without devices?): ") +
                          strerror(errno);
        unlink(path.c_str());
        return why;
    }
    char bytes[4] = {1, 1, 1, 1};
    ssize_t got = read(fd, bytes, sizeof bytes);
    close(fd);
    bool zeros = got == static_cast<ssize_t>(sizeof bytes) && !bytes[0] && !bytes[1] && !bytes[2] && !bytes[3];
    if (device == Device::kNull ? got != 0 : !zeros) {
        unlink(path.c_str());
        return "the device made here does not read as the one it stands for";
    }
    return "";
}

}  // namespace testdevice
