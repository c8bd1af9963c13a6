/*
 * Turns the two configured lists into pools through the scene's PoolingManager when the component
 * awakes. Awake checks that the manager exists, and CreatePools relies on that check. The ids come
 * from PoolIdOf, so later requests by the same prefab find these pools.
 */
#include "core/PoolingStartup.h"

#include "core/PoolingManager.h"
#include "platform/log/Log.h"

namespace ka::Core {

template <typename Info>
void PoolingStartup::CreatePools(const std::vector<Info>& configurations) {
    PoolingManager* manager = PoolingManager::Instance();
    for (const Info& info : configurations) {
        // A size below 1 skips the entry silently, before its template is looked at.
        if (info.MinSize < 1) {
            continue;
        }
        engine::GameObject* prefab = info.Template.get();
        if (prefab == nullptr) {
            // Without a template there is no id to register a pool under.
            engine::Log::error("You want to create an object pool for an object that is null!!");
            continue;
        }
        manager->CreatePool(prefab, info.MinSize, info.MaxSize, info.AutoShrink,
                            PoolingManager::PoolIdOf(*prefab), info.autoReleaseDelay);
    }
}

void PoolingStartup::Awake() {
    if (PoolingManager::Instance() == nullptr) {
        engine::Log::error("PoolingStartup found no PoolingManager in the scene; no pools were created");
        return;
    }
    // If a template is in both lists, the settings from this first call stay.
    CreatePools(startupEffects);
    CreatePools(startupSoundEffects);
}

} // namespace ka::Core
