#include "platform/store/PersistentFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void PersistentFiles::flush() {
#ifdef __EMSCRIPTEN__
    // The page's shell owns the IndexedDB mount and coalesces overlapping copies.
    EM_ASM({
        if (Module.persistFiles) {
            Module.persistFiles();
        }
    });
#endif
}

} // namespace engine
