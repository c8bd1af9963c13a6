#pragma once

#include "core/SoundInfo.h"
#include "core/SubscriberList.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace ka {

// Spawns pooled sound-effect emitters where something happens, unless sound is off. Follows the stored
// "Sound" setting (on when never stored) from the moment it is enabled.
class SoundManager final : public engine::Component {
    KA_COMPONENT(SoundManager)
public:
    SoundManager() = default;
    // A copy takes the mute flag, not the subscription (it subscribes when it is enabled).
    SoundManager(const SoundManager& other);

    // Effects are suppressed while true.
    bool IsMute = false;

    // Reads the stored setting and follows its changes.
    void OnEnable() override;
    // Stops following the setting.
    void OnDisable() override;

    // IsMute = not `value`.
    void OnSoundUpdate(bool value);
    // Unless muted, takes a pooled copy of sound.Template at `position` and `rotation`.
    void Spawn(const Core::SoundInfo& sound, const engine::Vec3& position, const engine::Quat& rotation);

private:
    SubscriberList<bool>::Id m_Subscription = 0;
};

} // namespace ka
