// modules.cpp: loading the program's modules (modules.h) and LoadLibrary on them. A module is
// loaded with every symbol bound at once and kept to itself (RTLD_NOW | RTLD_LOCAL): a fault shows
// when it is loaded, not at a later call, and two modules never see each other's symbols.
#include "platform/kernel/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/internal/handles.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

// LoadLibrary's errors, as Windows numbers them.
constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kCannotLoad = 11;

// Where module `name` is: a path as it stands, a bare name in the program's module folder.
std::string ModulePath(const std::string& name) {
    return name.find('/') == std::string::npos ? ModuleFolder() + "/" + name : name;
}

// Every module loaded so far by its path; a module is loaded once and never unloaded.
std::map<std::string, void*>& Loaded() {
    static std::map<std::string, void*> loaded;
    return loaded;
}

void* Load(const std::string& name, HINSTANCE* error) {
    std::string path = ModulePath(name);
    auto known = Loaded().find(path);
    if (known != Loaded().end()) return known->second;
    if (access(path.c_str(), F_OK) != 0) {
        std::fprintf(stderr, "twinlook: модуля %s нет; установите Twinlook заново\n", path.c_str());
        *error = kFileNotFound;
        return nullptr;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // The system's reason names what is missing: a library the module needs, or the module's
        // own fault ("invalid ELF header").
        const char* why = dlerror();
        std::fprintf(stderr, "twinlook: модуль %s не загружается: %s\n", path.c_str(), why ? why : "");
        *error = kCannotLoad;
        return nullptr;
    }
    Loaded()[path] = module;
    return module;
}

struct Library {
    void* module = nullptr;
    int uses = 0;
};

HandleTable<Library>& Libraries() {
    // Above HINSTANCE_ERROR, and apart from the program's and the system's instances.
    static HandleTable<Library> libraries(0x4000);
    return libraries;
}

}  // namespace

void* ModuleEntry(const std::string& name, const char* symbol) {
    HINSTANCE error = 0;
    void* module = Load(name, &error);
    if (!module) return nullptr;
    void* entry = dlsym(module, symbol);
    if (!entry)
        std::fprintf(stderr, "twinlook: в модуле %s нет входа %s; установите Twinlook заново\n",
                     ModulePath(name).c_str(), symbol);
    return entry;
}

}  // namespace platform

using platform::Libraries;
using platform::Library;

HINSTANCE WINAPI LoadLibrary(LPCSTR name) {
    if (!name || !*name) return platform::kFileNotFound;
    HINSTANCE error = 0;
    void* module = platform::Load(name, &error);
    if (!module) return error;
    HINSTANCE found = 0;
    Libraries().ForEach([&](uint16_t handle, const Library& library) {
        if (library.module == module) found = handle;
    });
    if (!found) {
        auto library = std::make_unique<Library>();
        library->module = module;
        found = Libraries().Add(std::move(library));
        if (!found) return platform::kCannotLoad;
    }
    Libraries().Get(found)->uses++;
    return found;
}

void WINAPI FreeLibrary(HINSTANCE module) {
    Library* library = Libraries().Get(module);
    if (library && --library->uses == 0) Libraries().Remove(module);
}

FARPROC WINAPI GetProcAddress(HINSTANCE module, LPCSTR name) {
    Library* library = Libraries().Get(module);
    if (!library || !name) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(library->module, name));
}
