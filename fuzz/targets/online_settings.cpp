// The online services file (Online.cfg), and the addresses built from it.
#include <sstream>

#include "fuzz_support.h"
#include "links/online_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grostan;
    std::istringstream in(fuzz::Text(data, size));
    const OnlineSettings settings = ReadOnlineSettings(in);
    IsPlaceholderHost(settings.server);
    HttpUrl(settings.site, "/cgi/version.pl");
    return 0;
}
