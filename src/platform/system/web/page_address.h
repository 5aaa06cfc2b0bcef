#pragma once
// Addresses on the page's own host, as the page's requests and links use them.

#include <string>

namespace grostan {

// An address on the page's own host ("http://HOST/path") made relative to
// the page ("/path"), so it keeps the page's scheme (https stays https) and
// its cookies; any other address as it is.
std::string PageRelative(const std::string& url);

}  // namespace grostan
