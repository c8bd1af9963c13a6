/*
 * Builds the offsets of a shake or a punch and samples them by progress. Both builders return only
 * the points between the two zero ends; at() supplies those zeros itself. shake() draws a random
 * first direction and turns each later one from its predecessor, within the axes that have
 * strength, while punch() draws nothing and alternates along one vector.
 */
#include "platform/tween/ShakePath.h"

#include "platform/random/Random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// A direction in the space spanned by the axes that shake (one, two or three of them); the other
// components stay zero.
struct AxisSpace {
    // Only the first `count` entries are meaningful; the rest stay 0, which would read as the x
    // axis. Strength (2, 0, 5) gives {0, 2, 0} with count 2.
    std::array<int, 3> axes{};
    int count = 0;

    explicit AxisSpace(const Vec3& strength) {
        for (int axis = 0; axis < 3; ++axis) {
            if (strength[axis] != 0.0f) {
                axes[static_cast<std::size_t>(count++)] = axis;
            }
        }
    }

    Vec3 randomDirection() const {
        Vec3 direction(0.0f);
        if (count == 1) {
            direction[axes[0]] = Random::value() < 0.5f ? -1.0f : 1.0f;
        } else if (count == 2) {
            const float angle = Random::range(0.0f, 2.0f * kPi);
            direction[axes[0]] = std::cos(angle);
            direction[axes[1]] = std::sin(angle);
        } else if (count == 3) {
            // A uniform z with a uniform angle spreads directions evenly over the sphere.
            const float z = Random::range(-1.0f, 1.0f);
            const float angle = Random::range(0.0f, 2.0f * kPi);
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vec3(ring * std::cos(angle), ring * std::sin(angle), z);
        }
        return direction;
    }

    // The opposite of `previous`, turned by `degrees` within the space.
    Vec3 nextDirection(const Vec3& previous, float degrees) const {
        const Vec3 back = -previous;
        const float angle = degrees * kDegToRad;
        if (count == 0) {
            return Vec3(0.0f);
        }
        if (count == 1) {
            // A line has no room to turn; a turn past a right angle swings back to the same side.
            return std::cos(angle) < 0.0f ? previous : back;
        }
        if (count == 2) {
            // Plane rotation of the reversed direction: previous (1, 0) gives back (-1, 0), which
            // 90 degrees turns to (0, -1).
            const float a = back[axes[0]];
            const float b = back[axes[1]];
            Vec3 direction(0.0f);
            direction[axes[0]] = a * std::cos(angle) - b * std::sin(angle);
            direction[axes[1]] = a * std::sin(angle) + b * std::cos(angle);
            return direction;
        }
        // Turn about a random axis at right angles to the direction.
        Vec3 pivot = glm::cross(back, randomDirection());
        // A random direction nearly parallel to `back` leaves a cross product too short to
        // normalize, so a fixed axis well away from `back` replaces it.
        if (glm::length(pivot) < 1e-4f) {
            pivot = glm::cross(back, std::abs(back.x) < 0.9f ? kRight : kUp);
        }
        pivot = glm::normalize(pivot);
        // Rodrigues' rotation without its third term, which vanishes because the pivot is
        // perpendicular to `back`. Normalizing stops rounding errors from building up over many
        // turns.
        return glm::normalize(back * std::cos(angle) + glm::cross(pivot, back) * std::sin(angle));
    }
};

} // namespace

std::vector<Vec3> ShakePath::shake(const Vec3& strength, int vibrato, float randomness, bool fadeOut,
                                   ShakeRandomness mode) {
    const int count = std::max(vibrato, 1);
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    const AxisSpace space(strength);
    std::vector<Vec3> offsets;
    offsets.reserve(static_cast<std::size_t>(count));
    Vec3 direction = space.randomDirection();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            direction = space.nextDirection(direction, Random::range(-spread, spread));
        }
        // Four fading vibrations get 1, 0.75, 0.5 and 0.25.
        float length = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        if (mode == ShakeRandomness::Full) {
            length *= Random::range(0.5f, 1.0f);
        }
        // Clamping guards the strength bound against rounding in the turned directions.
        offsets.push_back(glm::clamp(direction * strength * length, -glm::abs(strength), glm::abs(strength)));
    }
    return offsets;
}

std::vector<Vec3> ShakePath::punch(const Vec3& punch, int vibrato, float elasticity) {
    const int count = std::max(vibrato, 1);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vec3> offsets;
    offsets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float length = static_cast<float>(count - i) / static_cast<float>(count);
        // With count 4 and back 0.5 the factors are 1, -0.375, 0.5 and -0.125.
        offsets.push_back(punch * length * (i % 2 == 0 ? 1.0f : -back));
    }
    return offsets;
}

Vec3 ShakePath::at(const std::vector<Vec3>& offsets, float progress) {
    const int segments = static_cast<int>(offsets.size()) + 1;
    const float position = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
    // At progress 1 the min keeps the last segment, with `within` at 1, which yields the closing
    // zero. Three offsets at progress 0.375 give position 1.5, halfway between offsets[0] and
    // offsets[1].
    const int segment = std::min(static_cast<int>(position), segments - 1);
    const float within = position - static_cast<float>(segment);
    const auto point = [&](int index) {
        return index <= 0 || index >= segments ? Vec3(0.0f) : offsets[static_cast<std::size_t>(index - 1)];
    };
    return glm::mix(point(segment), point(segment + 1), within);
}

} // namespace engine
