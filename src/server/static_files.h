#pragma once
// A folder of files served as they are (the game built for web pages, beside
// its table): only regular files inside the folder, by names of plain
// characters; a gzip copy beside a file ("grostan.wasm.gz") is sent to
// browsers that accept it; single byte ranges of either, so that a cut
// download can go on where it stopped.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/http_headers.h"
#include "server/reply.h"

namespace grostan::server {

struct FileRequest {
    std::string path;   // as the client sent it, percent-decoded
    bool head = false;  // HEAD: ranges are for GET only
    FileHeaders headers;
};

class StaticFiles {
public:
    // Throws std::invalid_argument when the folder is not one.
    explicit StaticFiles(const std::filesystem::path& folder);

    // 200 with the file, 206 with the part a Range asks, 304 when the
    // client's copy is current, 416 for a range past the end, 404.
    //
    // ETags are strong: "SIZE-NANOSECONDS" of the file, and for the gzip copy
    // "SIZE-NANOSECONDS-gz-SIZE-NANOSECONDS" of the file and of the copy, so
    // the copy's tag changes with either. A range is of the representation
    // the request selects (Accept-Encoding). If-Range holds for that
    // representation's current tag; for a range of the file itself it also
    // holds for the current gzip copy's tag, because a client that was sent
    // the copy has the file's bytes, decoded (browsers ask for ranges with
    // Accept-Encoding: identity). Anything else in If-Range, a date
    // included, gets the whole file.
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
