#pragma once
// What a request asks and what it gets, independent of the HTTP library.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace grostan::server {

using QueryParams = std::multimap<std::string, std::string>;

struct Reply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string outcome;  // one word for the log; never the token or the key
    std::string detail;   // for the log only: why a request could not be served (the database's words)
    // Headers of this answer's own; one named here replaces the front's default of that name.
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace grostan::server
