#include "platform/render/FollowCamera.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One frame of a critically damped follow of a goal that moved in a straight line from `from` to
// `to` during the frame. This is the exact solution of the spring over the frame, not an
// integration step: it is stable for any frame length, and frames of any length that sample the
// same straight-line motion leave the follower at the same place.
template <typename T>
void followLine(T& position, T& velocity, const T& from, const T& to, float smoothTime, float dt) {
    if (smoothTime <= 0.0f) {
        position = to;
        velocity = T(0.0f);
        return;
    }
    if (dt <= 0.0f) {
        return;
    }
    const float omega = 2.0f / smoothTime;
    const T slope = (to - from) / dt;
    // Following a goal that moves at a steady speed, the spring settles this far behind it.
    const T lag = slope * (2.0f / omega);
    const T offset = position - (from - lag);
    const T offsetSpeed = velocity - slope;
    const T b = offsetSpeed + offset * omega;
    const float decay = std::exp(-omega * dt);
    position = to - lag + (offset + b * dt) * decay;
    velocity = slope + (offsetSpeed - b * (omega * dt)) * decay;
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float tanOfHalfAngle(float degrees) {
    return std::tan(std::clamp(degrees, 1.0f, 89.0f) * kDegToRad);
}

} // namespace

void FollowCamera::SetTarget(Transform* newTarget) {
    target = newTarget;
}

void FollowCamera::setFramePoints(std::vector<FramePoint> points) {
    m_framePoints = std::move(points);
}

void FollowCamera::clearFramePoints() {
    m_framePoints.clear();
}

Quat FollowCamera::viewRotation() const {
    return eulerDegrees(pitch, yaw, 0.0f);
}

Vec3 FollowCamera::goalAim(const Transform& of) const {
    Vec3 aim = m_hold ? *m_hold : of.position() + Vec3(0.0f, height, 0.0f);
    const float share = std::clamp(framingCentreShare, 0.0f, 1.0f);
    if (!m_hold && share > 0.0f) {
        Vec3 sum(0.0f);
        float weights = 0.0f;
        for (const FramePoint& point : m_framePoints) {
            const float weight = std::clamp(point.weight, 0.0f, 1.0f);
            if (weight > 0.0f && isFinite(point.position)) {
                sum += point.position * weight;
                weights += weight;
            }
        }
        if (weights > 0.0f) {
            // The target counts as one point of full weight, so a lone far point never takes the aim
            // more than half way.
            const Vec3 centre = (sum + aim) / (weights + 1.0f);
            aim.x += (centre.x - aim.x) * share;
            aim.z += (centre.z - aim.z) * share;
        }
    }
    aim.y = std::max(aim.y, floorHeight + height);
    return aim;
}

float FollowCamera::wantedDistance() const {
    const Transform* followed = target.get();
    return followed != nullptr ? distanceToFrame(goalAim(*followed)) : distance;
}

float FollowCamera::clearDistance(const Vec3& aim, float wanted) const {
    float clear = wanted;
    const Quat rotation = viewRotation();
    const Vec3 back = -(rotation * kForward);
    // Below the floor the camera would look up through it; above the floor by its clearance at
    // most this far back.
    if (back.y < -1e-4f && std::isfinite(floorHeight)) {
        clear = std::min(clear, (floorHeight + floorClearance - aim.y) / back.y);
    }
    if (obstacleMask == 0) {
        return std::max(clear, 0.0f);
    }
    // A ray down the middle and four round it stand in for a sweep of a ball of obstacleRadius.
    const Vec3 right = rotation * kRight * obstacleRadius;
    const Vec3 up = rotation * kUp * obstacleRadius;
    const Vec3 offsets[] = {Vec3(0.0f), right, -right, up, -up};
    PhysicsWorld& physics = PhysicsWorld::current();
    for (const Vec3& offset : offsets) {
        RaycastHit hit;
        if (physics.raycastAsSettled(aim + offset, back, wanted + obstacleRadius, obstacleMask, hit)) {
            clear = std::min(clear, hit.distance - obstacleRadius);
        }
    }
    return std::max(clear, std::min(closestDistance, wanted));
}

float FollowCamera::distanceToFrame(const Vec3& aim) const {
    const Quat rotation = viewRotation();
    const Vec3 forward = rotation * kForward;
    const Vec3 right = rotation * kRight;
    const Vec3 up = rotation * kUp;
    const float tanHorizontal = tanOfHalfAngle(framingHalfAngles.x);
    const float tanVertical = tanOfHalfAngle(framingHalfAngles.y);
    const float limit = std::max(distance, maxDistance);
    float wanted = distance;
    for (const FramePoint& point : m_framePoints) {
        const float weight = std::clamp(point.weight, 0.0f, 1.0f);
        if (!(weight > 0.0f) || !isFinite(point.position)) {
            continue;
        }
        // From a camera `d` back along the view, the point is in view when its offset across the view
        // is within tan(half angle) of its depth, which is (its depth from the aim point) + d.
        const Vec3 fromAim = point.position - aim;
        const float across = std::max(std::abs(glm::dot(fromAim, right)) / tanHorizontal,
                                      std::abs(glm::dot(fromAim, up)) / tanVertical);
        const float needed = std::min(across - glm::dot(fromAim, forward), limit);
        if (needed > distance) {
            wanted = std::max(wanted, distance + (needed - distance) * weight);
        }
    }
    return wanted;
}

void FollowCamera::snap() {
    const Transform* followed = target.get();
    if (followed == nullptr) {
        return;
    }
    m_aim = m_lastGoalAim = goalAim(*followed);
    m_distance = m_lastGoalDistance = distanceToFrame(m_aim);
    m_distance = clearDistance(m_aim, m_distance);
    m_aimVelocity = Vec3(0.0f);
    m_distanceVelocity = 0.0f;
    m_placed = true;
    place();
}

void FollowCamera::LateUpdate() {
    const Transform* followed = target.get();
    if (followed == nullptr) {
        return;
    }
    if (!m_placed) {
        snap();
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const Vec3 aimGoal = goalAim(*followed);
    const float goalDistance = distanceToFrame(aimGoal);
    followLine(m_aim, m_aimVelocity, m_lastGoalAim, aimGoal, smoothTime, dt);
    followLine(m_distance, m_distanceVelocity, m_lastGoalDistance, goalDistance, zoomSmoothTime, dt);
    m_lastGoalAim = aimGoal;
    m_lastGoalDistance = goalDistance;
    // Pulled in at once when something comes between the aim and the camera; it eases back out.
    const float clear = clearDistance(m_aim, m_distance);
    if (clear < m_distance) {
        m_distance = clear;
        m_distanceVelocity = std::min(m_distanceVelocity, 0.0f);
    }
    place();
}

void FollowCamera::place() {
    const Quat rotation = viewRotation();
    transform().setPositionAndRotation(m_aim - (rotation * kForward) * m_distance, rotation);
}

} // namespace engine
