#include "platform/system/posix/replaced_file.h"

#include <emscripten.h>

namespace grostan {

// The page's files live in its memory; the user folder is copied to the
// browser's storage (IndexedDB) after every save, and again when the page is
// hidden or closed (page.js). The copy is asynchronous: a tab closed in the
// moment between a save and the end of its copy may lose that one save,
// never an earlier one.
void KeepReplacedFile(const std::filesystem::path&) {
    EM_ASM({
        if (Module.grostanPersist) Module.grostanPersist();
    });
}

}  // namespace grostan
