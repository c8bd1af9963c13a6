#include <cstdlib>

namespace {

// No test may reach the machine's sound card: whatever test opens an audio device gets SDL's
// dummy one, which mixes on its own thread and discards the result.
const bool g_dummyAudio = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

} // namespace
