#pragma once

namespace engine {

// Makes what was written to the data folder survive the program. A native build writes straight to
// disk, so there is nothing left to do; in a browser page the data folder lives in memory over the
// page's IndexedDB storage, and this starts copying it there (the page copies it again when it is
// hidden or closed).
class PersistentFiles {
public:
    // Called after every committed change to the data folder's files.
    static void flush();
};

} // namespace engine
