#pragma once

#include "core/EffectInfo.h"
#include "core/SoundInfo.h"
#include "platform/scene/Component.h"

#include <vector>

namespace ka::Core {

// Creates the scene's configured pools when it is created, effects first, then sound emitters, each in
// list order. Place it after the scene's PoolingManager.
class PoolingStartup final : public engine::Component {
    KA_COMPONENT(PoolingStartup)
public:
    // Effects pooled up front; filled in the scene.
    std::vector<EffectInfo> startupEffects;
    // Sound emitters pooled up front; filled in the scene.
    std::vector<SoundInfo> startupSoundEffects;

    // Creates a pool for every configuration whose MinSize is at least 1.
    void Awake() override;

private:
    template <typename Info>
    static void CreatePools(const std::vector<Info>& configurations);
};

} // namespace ka::Core
