#include "platform/system/desktop.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/system/web/page_address.h"

namespace grostan {

std::filesystem::path ProgramFolder() { return "/"; }

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Web addresses open in a new tab; the page has no other files to hand over.
// An address on the page's own host keeps the page's scheme, so a game served
// over https opens its table over https too.
void OpenWithDesktop(const std::string& target) {
    EM_ASM(
        {
            var target = UTF8ToString($0);
            var web = target.indexOf("http:" + "/" + "/") == 0 || target.indexOf("https:" + "/" + "/") == 0;
            if (!web && target.charAt(0) != "/") return;
            window.open(target, "_blank", "noopener");
        },
        PageRelative(target).c_str());
}

std::string PageHost() {
    char* host = reinterpret_cast<char*>(EM_ASM_INT({ return allocateUTF8(location.host || ""); }));
    std::string result = host ? host : "";
    std::free(host);
    return result;
}

std::string PageRelative(const std::string& url) {
    const std::string own = "http://" + PageHost() + "/";
    if (url.compare(0, own.size(), own) == 0) return url.substr(own.size() - 1);
    return url;
}

}  // namespace grostan
