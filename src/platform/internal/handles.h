// handles.h: 16-bit handle tables. Each kind of object (windows, GDI objects, memory blocks, menus,
// files...) lives in a table whose handles are small numbers, never 0, and never handed out again
// soon after they are freed, so a stale handle is found out instead of naming a newer object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <typename T>
class HandleTable {
public:
    // `first` is the lowest handle value the table gives; tables may start apart so that handles of
    // different kinds seldom collide, which makes mistakes easier to see.
    explicit HandleTable(uint16_t first = 1) : first_(first ? first : 1) {}

    // Stores `object` and returns its handle, or 0 when the table is full.
    uint16_t Add(std::unique_ptr<T> object) {
        // The table grows until it reaches its limit before a freed handle is given again, so
        // that a stale handle stays stale for as long as possible.
        size_t n = slots_.size();
        if (first_ + n < kLimit) {
            slots_.emplace_back();
            return Place(n, std::move(object));
        }
        for (size_t i = 0; i < n; ++i) {
            size_t at = (next_ + i) % n;
            if (!slots_[at]) return Place(at, std::move(object));
        }
        return 0;
    }

    T* Get(uint16_t handle) const {
        if (handle < first_) return nullptr;
        size_t at = handle - first_;
        return at < slots_.size() ? slots_[at].get() : nullptr;
    }

    // Removes the object and gives it back to the caller (null when the handle was not valid).
    std::unique_ptr<T> Remove(uint16_t handle) {
        if (!Get(handle)) return nullptr;
        return std::move(slots_[handle - first_]);
    }

    template <typename F>
    void ForEach(F&& visit) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) visit(static_cast<uint16_t>(first_ + i), *slots_[i]);
    }

private:
    // Handles stay below 0xF000 so that the values Windows reserves near 0xFFFF (HWND_BROADCAST,
    // HFILE_ERROR, HWND_TOPMOST) never name an object.
    static constexpr size_t kLimit = 0xF000;

    uint16_t Place(size_t at, std::unique_ptr<T> object) {
        slots_[at] = std::move(object);
        next_ = at + 1;  // once full, round-robin reuse: a freed slot is the last to be taken again
        return static_cast<uint16_t>(first_ + at);
    }

    uint16_t first_;
    size_t next_ = 0;
    std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace platform
