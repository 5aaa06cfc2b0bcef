#pragma once
// A folder of files served as they are (the game built for web pages, beside
// its table): only regular files inside the folder, by names of plain
// characters; a gzip copy beside a file ("grostan.wasm.gz") is sent to
// browsers that accept it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/reply.h"

namespace grostan::server {

struct FileRequest {
    std::string path;          // as the client sent it, percent-decoded
    bool acceptsGzip = false;  // Accept-Encoding names gzip
    std::string ifNoneMatch;   // the validator the client holds
};

class StaticFiles {
public:
    // Throws std::invalid_argument when the folder is not one.
    explicit StaticFiles(const std::filesystem::path& folder);

    Reply Serve(const FileRequest& request) const;

    // The file a request path names inside the folder: nothing for a name
    // that is not plain ("..", ".hidden", "a//b", odd characters, too long)
    // or for anything but a regular file that really lies inside the folder
    // (a symbolic link out of it is refused).
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;

    static std::string ContentType(const std::filesystem::path& file);

private:
    std::filesystem::path root_;  // canonical
};

}  // namespace grostan::server
