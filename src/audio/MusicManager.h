#pragma once

#include "core/SubscriberList.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <vector>

namespace ka {

// The background music: a playlist played one clip after another in random order, never the same
// clip twice running (when there are two or more). It follows the stored "Music" setting (on when
// never stored): while it is off the source is muted, the running clip carries on silently and no
// new clip is started, so turning music back on resumes that clip where it has got to.
class MusicManager final : public engine::Component {
    KA_COMPONENT(MusicManager)
public:
    MusicManager() = default;
    // A copy takes the playlist and the settings, not the subscription or the source (it finds its
    // own when created).
    MusicManager(const MusicManager& other);

    // The music channel: the audio source on this object, taken when the component is created.
    engine::Ref<engine::AudioSource> Source;
    // The playlist.
    std::vector<engine::AudioClipPtr> Clips;
    // Seconds of game time between checks for the end of the current clip.
    float _intervalCheckSound = 0.1f;
    // The playlist index played last; -1 before the first draw.
    std::int32_t preSoundIndex = -1;
    // Game time of the next end-of-clip check.
    float nextCheckTime = 0.0f;

    // Takes the audio source of this object.
    void Awake() override;
    // Mutes the source unless music is on, and follows the setting's changes.
    void OnEnable() override;
    // Stops following the setting.
    void OnDisable() override;
    // Play(true).
    void Start() override;
    // Every 0.1 s of game time while not muted: starts a new clip once the current one has ended.
    void FixedUpdate() override;

    // With true: draws a clip (never preSoundIndex when there are two or more), puts it on the
    // source and plays it unless the source is muted. With false, or an empty playlist, nothing.
    void Play(bool isRandom);
    // The source is muted exactly when music is off.
    void OnMusicUpdate(bool value);

private:
    SubscriberList<bool>::Id m_Subscription = 0;
};

} // namespace ka
