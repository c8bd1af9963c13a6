#include "match/FightCamera.h"

#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ka {

float FightCamera::shareAt(const engine::FollowCamera& camera, float distance, float tanVertical) const {
    // The followed fighter standing under the aim point (which is `height` over its hips, themselves
    // half its height over its feet), as a box of its height and depth seen from above at the view's
    // pitch: the picture spans its corners' offsets across the view over their depths.
    const engine::Quat view = camera.viewRotation();
    const engine::Vec3 forward = view * engine::kForward;
    const engine::Vec3 up = view * engine::kUp;
    const engine::Vec3 ahead =
        glm::normalize(engine::Vec3(forward.x, 0.0f, forward.z)) * (0.5f * fighterDepth);
    const engine::Vec3 feet(0.0f, -camera.height - 0.5f * fighterHeight, 0.0f);
    const engine::Vec3 head = feet + engine::Vec3(0.0f, fighterHeight, 0.0f);
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (const engine::Vec3& corner : {feet + ahead, feet - ahead, head + ahead, head - ahead}) {
        const float across = glm::dot(corner, up) / std::max(distance + glm::dot(corner, forward), 0.01f);
        low = std::min(low, across);
        high = std::max(high, across);
    }
    return (high - low) / (2.0f * tanVertical);
}

float FightCamera::distanceForShare(const engine::FollowCamera& camera, float share,
                                    float tanVertical) const {
    // The share falls as the camera backs away: halve the interval round the distance that gives it.
    float nearer = 1.0f, farther = 200.0f;
    for (int i = 0; i < 30; ++i) {
        const float middle = 0.5f * (nearer + farther);
        (shareAt(camera, middle, tanVertical) > share ? nearer : farther) = middle;
    }
    return 0.5f * (nearer + farther);
}

void FightCamera::Update() {
    engine::FollowCamera* camera = follow.get();
    const engine::Transform* followed = camera != nullptr ? camera->target.get() : nullptr;
    if (followed == nullptr) {
        return;
    }
    if (const engine::Camera* view = lens.get()) {
        const engine::Vec2 screen = engine::Screen::current().size();
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
        const float tanVertical = std::tan(view->verticalFieldOfView(aspect) * engine::kDegToRad * 0.5f);
        const float tanHorizontal = tanVertical * aspect;
        camera->distance = distanceForShare(*camera, closeShare, tanVertical);
        camera->maxDistance = distanceForShare(*camera, farthestShare, tanVertical);
        // Inside the lens by a margin, so that the framed fighters are not cut by the picture's edge.
        camera->framingHalfAngles =
            engine::Vec2(std::atan(tanHorizontal) * 0.8f, std::atan(tanVertical) * 0.7f) / engine::kDegToRad;
    }
    const engine::Vec3 position = followed->position();
    frameOpponents(*camera, position);
    watchFalls(*camera, position);
}

void FightCamera::frameOpponents(engine::FollowCamera& camera, const engine::Vec3& followed) {
    std::vector<engine::FollowCamera::FramePoint> points;
    if (!GameManager::IsNull()) {
        const GameManager& match = *GameManager::Instance();
        const RagdollController* player = match.Player();
        std::vector<std::pair<float, engine::Vec3>> near;
        for (const auto& fighter : match.GetPlayers()) {
            if (!fighter || fighter.get() == player || fighter->isDeath) {
                continue;
            }
            const engine::Vec3 at = fighter->transform().position();
            const float apart = glm::distance(at, followed);
            if (apart <= reach) {
                near.emplace_back(apart, at);
            }
        }
        std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < near.size() && static_cast<int>(i) < framedOpponents; ++i) {
            // The whole body in view: its feet and the top of its head.
            const engine::Vec3 at = near[i].second;
            points.push_back({at + engine::Vec3(0.0f, fighterHeight * 0.5f, 0.0f), 1.0f});
            points.push_back({at - engine::Vec3(0.0f, fighterHeight * 0.5f, 0.0f), 1.0f});
        }
    }
    camera.framingCentreShare = points.empty() ? 0.0f : centreShare;
    camera.setFramePoints(std::move(points));
}

void FightCamera::watchFalls(engine::FollowCamera& camera, const engine::Vec3& followed) {
    if (groundMask == 0) {
        return;
    }
    engine::RaycastHit hit;
    const engine::Vec3 start = followed + engine::Vec3(0.0f, 0.5f, 0.0f);
    if (engine::PhysicsWorld::current().raycastAsSettled(start, engine::Vec3(0.0f, -1.0f, 0.0f),
                                                         groundProbe + 0.5f, groundMask, hit)) {
        m_floor = hit.point.y;
        m_lastFooting = followed;
        camera.floorHeight = hit.point.y;
        camera.releaseHold();
        return;
    }
    // Nothing underfoot and sinking below the floor it stood on: it is falling off the map. The
    // camera stays over the edge it left and looks on as it drops.
    if (m_floor && followed.y < *m_floor) {
        camera.holdAt(engine::Vec3(m_lastFooting.x, *m_floor + camera.height, m_lastFooting.z));
    }
}

} // namespace ka
