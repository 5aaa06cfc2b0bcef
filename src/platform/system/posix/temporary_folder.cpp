/*
 * Creates the folder with mkdtemp, which fills the six X with unique characters; when no temporary
 * folder is known, /tmp is used.
 */
#include "platform/system/temporary_folder.h"

#include <stdlib.h>

#include <string>

namespace grostan {

TemporaryFolder::TemporaryFolder(const char* prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / prefix).string() + "XXXXXX";
    if (mkdtemp(templ.data())) path_ = templ;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    // The error code keeps the destructor from throwing.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace grostan
