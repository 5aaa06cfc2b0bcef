#include "platform/system/mapped_file.h"

#include "platform/system/windows/wide.h"

namespace grostan {

MappedFile::MappedFile(const std::string& path, size_t maxSize) {
    const std::wstring wide = windows::Widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error("is a folder, not a file");
    // Shared for deletion too, so a new collection can be renamed over it.
    const windows::Handle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw std::runtime_error("cannot open the file (" + windows::ErrorText(GetLastError()) + ")");
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) throw std::runtime_error("is not a regular file");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) throw std::runtime_error("cannot read the file");
    if (static_cast<uint64_t>(size.QuadPart) > maxSize)
        throw std::runtime_error("the file is implausibly large (" + std::to_string(size.QuadPart) + " bytes)");
    if (size.QuadPart == 0) return;  // nothing to map; an empty view
    // The view keeps the mapping and the file open; both handles can go.
    const windows::Handle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    void* view = mapping.Valid() ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (!view) throw std::runtime_error("cannot map the file (" + windows::ErrorText(GetLastError()) + ")");
    data_ = static_cast<const uint8_t*>(view);
    size_ = static_cast<size_t>(size.QuadPart);
}

MappedFile::~MappedFile() {
    if (data_) UnmapViewOfFile(data_);
}

}  // namespace grostan
