// keepWrittenFiles: nothing on the desktop; the page's store of the player's folder in a browser
// (web/pre.js defines Module.twStoreProfile).
#include "engine/io/StoredFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // EM_ASM
#endif

namespace tw {

void keepWrittenFiles() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.twStoreProfile) Module.twStoreProfile();
    });
#endif
}

}  // namespace tw
