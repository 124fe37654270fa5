// file_attributes.h: what the tests of saves ask of a file's access besides its mode: running the
// test tools that give a file an ACL or an extended attribute (setfacl, setfattr), and reading
// every extended attribute back.
#pragma once

#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testfiles {

// Runs a test tool on its arguments, its output kept out of the test's; its exit status, or -1.
inline int RunTool(const std::vector<std::string>& argv)
{
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every extended attribute of a file (its ACL among them), by name.
inline std::map<std::string, std::string> Attributes(const std::string& path)
{
    std::map<std::string, std::string> attributes;
    char names[4096];
    ssize_t length = listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(strlen(names + at)) + 1) {
        char value[4096];
        ssize_t size = getxattr(path.c_str(), names + at, value, sizeof value);
        attributes[names + at] = std::string(value, size > 0 ? static_cast<size_t>(size) : 0);
    }
    return attributes;
}

}  // namespace testfiles
