#include "platform/system/desktop.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/system/web/page_address.h"

namespace grostan {

std::filesystem::path ProgramFolder() { return "/"; }

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

namespace {

// The address a link file holds ("URL=" in its "[InternetShortcut]"
// section, as a desktop writes it); empty when it holds none.
std::string LinkFileAddress(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("URL=", 0) == 0) return line.substr(4);
    }
    return "";
}

bool EndsWith(const std::string& s, const char* end) {
    const std::string e = end;
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

// Web addresses open in a new tab, and so does the address of a link file
// (the main menu's more games), as a desktop's browser opens it; the page
// has no other files to hand over. An address on the page's own host keeps
// the page's scheme, so a game served over https opens its table over https too.
void OpenWithDesktop(const std::string& file) {
    const std::string target = EndsWith(file, ".url") ? LinkFileAddress(file) : file;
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
