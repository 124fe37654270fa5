// libraries.cpp: the drawing module's table of the drawing libraries' functions (libraries.h),
// loaded when the first of them is called.
#include "platform/gdi/libraries.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/modules.h"

namespace platform::gdi {
namespace {

constexpr char kDrawingModule[] = "drawing.so";
constexpr char kTableEntry[] = "TwinlookDrawingFunctions";

using TableEntry = const DrawingFunction* (*)(size_t* count);

const DrawingFunction* LoadTable() {
    auto entry = reinterpret_cast<TableEntry>(ModuleEntry(kDrawingModule, kTableEntry));
    if (!entry) std::exit(1);
    size_t count = 0;
    const DrawingFunction* table = entry(&count);
    if (count != kDrawingFunctions) {
        std::fprintf(stderr, "twinlook: модуль %s от другой сборки Twinlook; установите Twinlook заново\n",
                     kDrawingModule);
        std::exit(1);
    }
    return table;
}

}  // namespace

DrawingFunction DrawingLibraryFunction(DrawingFunctionIndex index) {
    static const DrawingFunction* table = LoadTable();
    return table[index];
}

}  // namespace platform::gdi
