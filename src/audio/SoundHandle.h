#pragma once

#include "core/SoundInfo.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ka {

class RagdollController;
class SoundManager;

// A fighter's four effect sounds, spawned through the map's sound spawner (which stays silent while
// sound is off). Without a spawner the fighter is silent.
class SoundHandle final : public engine::Component {
    KA_COMPONENT(SoundHandle)
public:
    Core::SoundInfo hitSound;
    Core::SoundInfo swingWhooshSound;
    Core::SoundInfo flySound;
    Core::SoundInfo stunSound;
    // The owning fighter; set by the fighter when it is created.
    engine::Ref<RagdollController> Controller;
    // The map's sound spawner, the one the match manager holds; wired with the fighter.
    engine::Ref<SoundManager> m_SoundManager;

    // The hit sound at the contact point.
    void HitSound(const engine::Vec3& position, const engine::Quat& rotation);
    // The sound of a stunned fighter being launched.
    void Fly(const engine::Vec3& position, const engine::Quat& rotation);
    // The sound of a stun starting.
    void Stun(const engine::Vec3& position, const engine::Quat& rotation);
    // The swing whoosh at this object's position, unrotated.
    void Swing();
};

} // namespace ka
