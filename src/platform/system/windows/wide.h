#pragma once
// Windows speaks UTF-16; the game's strings at the seam are UTF-8 (the text
// library converts the game's own Windows-1251 at its edge). Every call into
// Windows here goes through the wide ("W") functions with these conversions.

#include <windows.h>

#include <string>
#include <string_view>

namespace grostan::windows {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// "the system cannot find the file specified (2)": the system's own words.
std::string ErrorText(DWORD error);

// Every byte to a file, a gigabyte at most per WriteFile; false on a
// failure, with GetLastError() saying why.
bool WriteAll(HANDLE file, const void* data, size_t size);

// Closes a handle when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() {
        if (h_) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
    Handle& operator=(Handle&& other) noexcept {
        std::swap(h_, other.h_);
        return *this;
    }
    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != nullptr; }

private:
    HANDLE h_ = nullptr;
};

}  // namespace grostan::windows
