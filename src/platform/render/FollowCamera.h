#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine {

// Keeps its own object (the camera's; its Camera component looks along the object's +Z) aimed at a
// target from a fixed angle, following the target smoothly after every frame. The view never turns:
// only the aim point and the distance move, each critically damped (no overshoot, no wobble) and
// solved exactly per frame, so the camera takes the same path at any frame rate.
//
// Extra frame points (the fighters nearest the player, say) pull the camera back along its view
// until they fit within the framing angles, and may draw the aim part of the way toward them; the
// view never turns, so the screen's directions keep meaning the same world directions.
//
// The camera keeps out of the scenery: rays from the aim point back to the camera against
// `obstacleMask` pull it in in front of the first solid they meet, and it never goes below a floor
// height. A hold point takes the target's place for a while (the edge a fighter fell from).
//
// It follows in real time, so slow motion and pause do not make the view lag behind.
class FollowCamera final : public Component {
    KA_COMPONENT(FollowCamera)
public:
    // A point to keep in view; `weight` from 0 (ignored) to 1 (pull back all the way to fit it).
    struct FramePoint {
        Vec3 position{0.0f};
        float weight = 1.0f;
    };

    Ref<Transform> target;
    // Metres above the target's origin that the camera aims at.
    float height = 1.0f;
    // Metres from the aim point back to the camera when no frame point asks for more.
    float distance = 14.0f;
    // Degrees the view looks down from the horizontal.
    float pitch = 50.0f;
    // Degrees the view is turned about the vertical; at 0 it looks along +Z, so up on the screen is
    // world +Z and right is world +X.
    float yaw = 0.0f;
    // Seconds the aim point takes to catch up (about 60% of a step is made in this time); 0 follows
    // rigidly.
    float smoothTime = 0.15f;
    // The same for the distance, slower so that the view breathes rather than pumps.
    float zoomSmoothTime = 0.6f;
    // Frame points are kept within these angles of the view's axis, horizontally and vertically
    // (degrees; a little inside the lens's half angles leaves a margin).
    Vec2 framingHalfAngles{35.0f, 22.0f};
    // The farthest frame points may pull the camera back to, metres.
    float maxDistance = 30.0f;
    // Share (0..1) of the way from the target to the frame points' weighted centre, across the
    // ground, that the aim point moves: 0 keeps the target in the middle of the picture.
    float framingCentreShare = 0.0f;
    // The aim point never sinks below `height` above this, and the camera never below
    // `floorClearance` above it.
    float floorHeight = -std::numeric_limits<float>::infinity();
    float floorClearance = 1.0f;
    // Physics layers (bit n for layer n) whose solids stand between the aim point and the camera
    // pull the camera in; 0 ignores the scenery.
    int obstacleMask = 0;
    // How far the camera keeps from those solids, metres, and the nearest the aim it is pulled to.
    float obstacleRadius = 0.3f;
    float closestDistance = 2.0f;

    // Follows `newTarget` from now on (null: stays where it is), moving over smoothly.
    void SetTarget(Transform* newTarget);
    // Replaces the points to keep in view; they stay until replaced or cleared.
    void setFramePoints(std::vector<FramePoint> points);
    // Forgets the points to keep in view; the camera eases back to `distance`.
    void clearFramePoints();
    // The points kept in view.
    const std::vector<FramePoint>& framePoints() const { return m_framePoints; }
    // Aims at `aim` (a world point, `height` included) instead of the target until released.
    void holdAt(const Vec3& aim) { m_hold = aim; }
    // Aims at the target again.
    void releaseHold() { m_hold.reset(); }
    // The point held instead of the target, if one is.
    const std::optional<Vec3>& hold() const { return m_hold; }

    // Moves the camera to where it should be now, without easing (after a teleport).
    void snap();
    // The view's rotation, from pitch and yaw.
    Quat viewRotation() const;
    // The distance the camera settles at for the current target and frame points.
    float wantedDistance() const;
    // Where the camera aims at now.
    const Vec3& currentAim() const { return m_aim; }
    // The distance from the aim point the camera is at now.
    float currentDistance() const { return m_distance; }

    // Eases toward the target; the first frame with a target snaps to it.
    void LateUpdate() override;

private:
    Vec3 goalAim(const Transform& of) const;
    float distanceToFrame(const Vec3& aim) const;
    // The distance from `aim` back along the view that is clear of the scenery.
    float clearDistance(const Vec3& aim, float wanted) const;
    void place();

    std::vector<FramePoint> m_framePoints;
    std::optional<Vec3> m_hold;
    bool m_placed = false;
    Vec3 m_aim{0.0f};
    Vec3 m_aimVelocity{0.0f};
    // Where the aim point was wanted last frame: the target is taken to move in a straight line
    // between two frames, which is what makes the path the same at every frame rate.
    Vec3 m_lastGoalAim{0.0f};
    float m_distance = 0.0f;
    float m_distanceVelocity = 0.0f;
    float m_lastGoalDistance = 0.0f;
};

} // namespace engine
