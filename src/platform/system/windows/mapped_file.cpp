#include "platform/system/mapped_file.h"

#include <algorithm>

#include "platform/system/windows/wide.h"

namespace grostan {

// Windows refuses to replace or remove a file while a view of it is mapped,
// and a collection must stay replaceable while the game holds it (the data
// tool packs over it, an update installs over it). So the file is read into
// memory of its own, made read-only like a view, and closed at once.
MappedFile::MappedFile(const std::string& path, size_t maxSize) {
    const std::wstring wide = windows::Widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error("is a folder, not a file");
    const windows::Handle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid())
        throw std::runtime_error("cannot open the file (" + windows::ErrorText(GetLastError()) + ")");
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) throw std::runtime_error("is not a regular file");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) throw std::runtime_error("cannot read the file");
    if (static_cast<uint64_t>(size.QuadPart) > maxSize)
        throw std::runtime_error("the file is implausibly large (" + std::to_string(size.QuadPart) + " bytes)");
    if (size.QuadPart == 0) return;  // nothing to read; an empty view
    const size_t bytes = static_cast<size_t>(size.QuadPart);
    // Whole pages straight from the system: freed back to it, not to the heap.
    auto* memory = static_cast<uint8_t*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!memory) throw std::runtime_error("not enough memory for the file (" + std::to_string(bytes) + " bytes)");
    size_t done = 0;
    while (done < bytes) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes - done, 1u << 30));
        DWORD read = 0;
        const bool ok = ReadFile(file.Get(), memory + done, chunk, &read, nullptr);
        if (!ok || read == 0) {
            const DWORD error = GetLastError();
            VirtualFree(memory, 0, MEM_RELEASE);
            // A clean end before its size: it shrank while being read.
            throw std::runtime_error(ok ? std::string("the file changed while being read")
                                        : "cannot read the file (" + windows::ErrorText(error) + ")");
        }
        done += read;
    }
    DWORD old = 0;
    VirtualProtect(memory, bytes, PAGE_READONLY, &old);
    data_ = memory;
    size_ = bytes;
}

MappedFile::~MappedFile() {
    if (data_) VirtualFree(const_cast<uint8_t*>(data_), 0, MEM_RELEASE);
}

}  // namespace grostan
