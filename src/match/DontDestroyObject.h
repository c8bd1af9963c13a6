#pragma once

#include "core/SingletonMono.h"

#include <cstdint>

namespace ka {

// The persistent start-up object of the lobby. The first one of a run moves to the scene that
// survives scene loads and reports "app"; copies brought by later lobby visits destroy themselves
// when created. It remembers the map loaded last, so that the next lobby visit picks another one.
class DontDestroyObject final : public SingletonMono<DontDestroyObject> {
    KA_COMPONENT(DontDestroyObject)
public:
    // The Scene value of the map loaded last; 0 before the first map of the run. Not stored on the
    // device.
    std::int32_t PreMap = 0;

    // Before the first frame: survives scene loads from now on, then OnStartGame().
    void Start() override;
    // Reports the analytics event "app" ("start_app" = 0) straight to the analytics client.
    void OnStartGame();
    // Focus changes do nothing.
    void OnApplicationFocus(bool focused) override;
};

} // namespace ka
