#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <optional>

namespace engine {
class Camera;
class FollowCamera;
} // namespace engine

namespace ka {

// Frames the fight for the follow camera beside it: every frame it keeps the followed fighter and
// its nearest opponents in view, as close as the fight allows, and holds the camera at the edge a
// fighter fell from so that the fall is watched from above rather than followed into the scenery.
//
// Distances come from the lens and the screen's shape, so a fighter keeps its share of the picture's
// height on a landscape and a portrait screen alike: `closeShare` when nobody else is near,
// at least `farthestShare` when opponents pull the camera back.
//
// It only reads the scene (fighters' positions, one ray down at the floor); it moves no body and
// draws no random number, so a match plays out the same with or without it.
class FightCamera final : public engine::Component {
    KA_COMPONENT(FightCamera)
public:
    engine::Ref<engine::FollowCamera> follow;
    engine::Ref<engine::Camera> lens;
    // A standing fighter's height and its depth front to back (shoulders, head), metres.
    float fighterHeight = 1.8f;
    float fighterDepth = 0.5f;
    // The followed fighter's share of the picture's height with nobody near.
    float closeShare = 0.15f;
    // The smallest share opponents may pull the camera back to.
    float farthestShare = 0.11f;
    // Opponents within this many metres of the followed fighter are kept in view, the nearest first.
    float reach = 9.0f;
    int framedOpponents = 2;
    // Share of the way toward the framed opponents the aim moves.
    float centreShare = 0.3f;
    // Physics layers of the floors a fighter stands on.
    int groundMask = 0;
    // A floor this many metres below the fighter's hips counts as under it.
    float groundProbe = 2.5f;

    // Recomputes the framing for this frame, before the follow camera moves.
    void Update() override;

    // The floor height the followed fighter last stood on, once it has stood on one.
    const std::optional<float>& lastFloor() const { return m_floor; }

    // The share of the picture's height a fighter standing at the aim point fills from `distance`
    // metres back along the view, with the lens's tan(half vertical angle); and the distance at
    // which it fills `share`.
    float shareAt(const engine::FollowCamera& camera, float distance, float tanVertical) const;
    float distanceForShare(const engine::FollowCamera& camera, float share, float tanVertical) const;

private:
    void frameOpponents(engine::FollowCamera& camera, const engine::Vec3& followed);
    void watchFalls(engine::FollowCamera& camera, const engine::Vec3& followed);

    std::optional<float> m_floor;
    engine::Vec3 m_lastFooting{0.0f};
};

} // namespace ka
