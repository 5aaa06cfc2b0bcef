#pragma once
// A fresh private folder under the system's temporary folder, removed with
// everything in it when the object goes.

#include <filesystem>

namespace grostan {

class TemporaryFolder {
public:
    // `prefix` starts the folder's name; Path() is empty when none could be made.
    explicit TemporaryFolder(const char* prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace grostan
