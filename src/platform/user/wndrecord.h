// wndrecord.h: a window whose state is a record of its own (a C++ struct with an hwnd member)
// behind a pointer in the first extra bytes of its window, as the standard controls and the common
// dialogs' widgets keep it.
#pragma once

#include <memory>

#include "platform/user/user.h"

namespace platform {

// Extra window bytes every class of such windows asks for: room for the pointer to its record.
inline constexpr int kRecordBytes = sizeof(LPARAM);

template <typename T>
T* RecordOf(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLongPtr(hwnd, 0));
}

template <typename T>
T* AttachRecord(HWND hwnd, std::unique_ptr<T> record) {
    T* raw = record.release();
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LPARAM>(raw));
    return raw;
}

template <typename T>
void DestroyRecord(HWND hwnd) {
    std::unique_ptr<T> record(RecordOf<T>(hwnd));
    SetWindowLongPtr(hwnd, 0, 0);
}

// A new record of the window being made, knowing its window.
template <typename T>
std::unique_ptr<T> NewRecord(HWND hwnd, const CREATESTRUCT*) {
    auto record = std::make_unique<T>();
    record->hwnd = hwnd;
    return record;
}

// The window procedure of a window kept in a record of type T: make gives the record at
// WM_NCCREATE (from the window and its CREATESTRUCT), handle takes every message while the record
// lives, WM_NCDESTROY the last, and the record goes after that one.
template <typename T, typename Handle, typename Make = decltype(&NewRecord<T>)>
LRESULT RecordWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Handle handle,
                      Make make = &NewRecord<T>) {
    if (message == WM_NCCREATE) {
        AttachRecord(hwnd, make(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    T* record = RecordOf<T>(hwnd);
    if (!record) return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = handle(*record, message, wParam, lParam);
    if (message == WM_NCDESTROY) DestroyRecord<T>(hwnd);
    return result;
}

}  // namespace platform
