#include "platform/system/temporary_folder.h"

#include <stdlib.h>

#include <string>

namespace grostan {

// In the page's memory: gone with the page at the latest.
TemporaryFolder::TemporaryFolder(const char* prefix) {
    std::error_code ec;
    std::filesystem::create_directories("/tmp", ec);
    std::string templ = std::string("/tmp/") + prefix + "XXXXXX";
    if (mkdtemp(templ.data())) path_ = templ;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace grostan
