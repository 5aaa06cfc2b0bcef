#include "links/GoToLink.h"

#include <filesystem>

#include "platform/system/desktop.h"
#include "platform/system/game_folders.h"
#include "platform/text/text.h"

namespace grostan {

namespace {

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void OpenFileIfExists(const std::string& name) {
    const std::string fileName = OptionalFile(name);
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    if (std::filesystem::is_regular_file(Utf8Path(fileName), ec)) {
        // A name starting with '-' would read as an option.
        OpenWithDesktop(fileName.front() == '-' ? "./" + fileName : fileName);
    }
}

void OpenPlayUrl() { OpenFileIfExists("play.url"); }

void OpenUrl(const std::string& url) {
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) OpenWithDesktop(url);
}

}  // namespace grostan
