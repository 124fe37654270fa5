// strings.cpp: DDE string handles. Like the global atoms they are in Windows, a string handle names
// a text without regard to letter case: creating "files" after "FILES" gives the same handle, with
// one more reference. Each instance's references are counted apart, so that DdeUninitialize can
// drop what the instance still holds without touching other instances' handles.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddeml/ddeml_internal.h"
#include "platform/internal/handles.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/textcopy.h"

namespace platform::dde {
namespace {

struct Atom {
    std::string text;               // as first created
    std::string key;                // the text in upper case, the table's key
    std::map<DWORD, int> references;  // per instance
};

// String handles start at 0x1000, apart from the other DDE handles, so a mixed-up handle shows.
constexpr uint16_t kFirstString = 0x1000;

HandleTable<Atom>& Atoms() {
    static HandleTable<Atom> table(kFirstString);
    return table;
}

std::map<std::string, HSZ>& ByKey() {
    static std::map<std::string, HSZ> keys;
    return keys;
}

std::string KeyOf(std::string_view text) {
    std::string key(text);
    AnsiUpperBuff(key.data(), static_cast<UINT>(key.size()));
    return key;
}

Atom* Find(HSZ hsz) { return hsz > 0xFFFF ? nullptr : Atoms().Get(static_cast<uint16_t>(hsz)); }

void Forget(HSZ hsz) {
    std::unique_ptr<Atom> atom = Atoms().Remove(static_cast<uint16_t>(hsz));
    if (atom) ByKey().erase(atom->key);
}

}  // namespace

HSZ AddString(DWORD owner, std::string_view text) {
    std::string key = KeyOf(text);
    auto found = ByKey().find(key);
    if (found != ByKey().end()) {
        ++Find(found->second)->references[owner];
        return found->second;
    }
    auto atom = std::make_unique<Atom>();
    atom->text = text;
    atom->key = key;
    atom->references[owner] = 1;
    HSZ hsz = Atoms().Add(std::move(atom));
    if (hsz) ByKey()[key] = hsz;
    return hsz;
}

bool KeepString(DWORD owner, HSZ hsz) {
    Atom* atom = Find(hsz);
    if (!atom) return false;
    ++atom->references[owner];
    return true;
}

bool ReleaseString(DWORD owner, HSZ hsz) {
    Atom* atom = Find(hsz);
    if (!atom) return false;
    auto held = atom->references.find(owner);
    if (held == atom->references.end()) return false;
    if (--held->second == 0) atom->references.erase(held);
    if (atom->references.empty()) Forget(hsz);
    return true;
}

bool IsString(HSZ hsz) { return Find(hsz) != nullptr; }

std::string StringOf(HSZ hsz) {
    Atom* atom = Find(hsz);
    return atom ? atom->text : std::string();
}

void ReleaseAllStrings(DWORD owner) {
    std::vector<HSZ> empty;
    Atoms().ForEach([&](uint16_t hsz, Atom& atom) {
        atom.references.erase(owner);
        if (atom.references.empty()) empty.push_back(hsz);
    });
    for (HSZ hsz : empty) Forget(hsz);
}

}  // namespace platform::dde

using namespace platform::dde;

HSZ WINAPI DdeCreateStringHandle(DWORD instance, LPCSTR text, int codePage) {
    if (!FindInstance(instance)) return 0;
    std::string_view view = text ? std::string_view(text) : std::string_view();
    if ((codePage != 0 && codePage != CP_WINANSI) || view.size() > 255) {
        SetError(instance, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    HSZ hsz = AddString(instance, view);
    if (!hsz) SetError(instance, DMLERR_MEMORY_ERROR);
    return hsz;
}

BOOL WINAPI DdeFreeStringHandle(DWORD instance, HSZ hsz) {
    if (!FindInstance(instance)) return FALSE;
    if (hsz == 0) return TRUE;
    return ReleaseString(instance, hsz) ? TRUE : FALSE;
}

BOOL WINAPI DdeKeepStringHandle(DWORD instance, HSZ hsz) {
    if (!FindInstance(instance)) return FALSE;
    return KeepString(instance, hsz) ? TRUE : FALSE;
}

// Gives the length of the text (without the zero) when buffer is null; otherwise copies at most
// size - 1 bytes and a zero and gives the number of bytes copied.
DWORD WINAPI DdeQueryString(DWORD instance, HSZ hsz, LPSTR buffer, DWORD size, int codePage) {
    if (!FindInstance(instance) || !IsString(hsz) || (codePage != 0 && codePage != CP_WINANSI))
        return 0;
    std::string text = StringOf(hsz);
    if (!buffer) return static_cast<DWORD>(text.size());
    return static_cast<DWORD>(platform::CopyToBuffer(text, buffer, size));
}

// Handles are compared by value: equal texts (in any letter case) have one handle, so 0 means the
// same string; a zero handle is less than any other.
int WINAPI DdeCmpStringHandles(HSZ hsz1, HSZ hsz2) {
    if (hsz1 < hsz2) return -1;
    return hsz1 > hsz2 ? 1 : 0;
}
