#include "content/scenes/OutlineSolids.h"

#include "platform/math/Polygon.h"

#include <algorithm>
#include <cmath>

namespace ka::content {
namespace {

using engine::cross2;
using engine::signedArea;
using engine::Vec2;
using Polygon = std::vector<Vec2>;

// Below this a piece is a seam between two others rather than a solid.
constexpr float kLeastArea = 1e-6f;
// A core smaller than this share of the outline saves too little to be worth the extra seams.
constexpr float kLeastCoreShare = 0.2f;

bool isConvex(const Polygon& counterClockwise) {
    const std::size_t n = counterClockwise.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& a = counterClockwise[i];
        const Vec2& b = counterClockwise[(i + 1) % n];
        const Vec2& c = counterClockwise[(i + 2) % n];
        if (cross2(b - a, c - b) < -1e-6f) {
            return false;
        }
    }
    return true;
}

bool contains(const Polygon& polygon, const Vec2& point) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Whether the segment a-b passes through the inside of the rectangle lo-hi (Liang-Barsky).
bool entersRectangle(const Vec2& a, const Vec2& b, const Vec2& lo, const Vec2& hi) {
    float enter = 0.0f;
    float leave = 1.0f;
    const Vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (a[axis] <= lo[axis] || a[axis] >= hi[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - a[axis]) / d[axis];
        float t1 = (hi[axis] - a[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter >= leave) {
            return false;
        }
    }
    return true;
}

bool rectangleInside(const Polygon& outline, const Vec2& half) {
    for (const Vec2& corner :
         {Vec2(half.x, half.y), Vec2(-half.x, half.y), Vec2(-half.x, -half.y), Vec2(half.x, -half.y)}) {
        if (!contains(outline, corner)) {
            return false;
        }
    }
    // A notch can reach into the rectangle between its corners.
    const Vec2 shrunk = half * (1.0f - 1e-5f);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (entersRectangle(outline[i], outline[(i + 1) % outline.size()], -shrunk, shrunk)) {
            return false;
        }
    }
    return true;
}

// The half-extents of the largest rectangle centred on the origin that fits in the outline, over a
// fan of shapes from wide to tall. A rectangle that fits still fits shrunk towards the origin
// (the outline is star-shaped round it), so each shape's size is found by halving.
Vec2 largestCentredRectangle(const Polygon& outline) {
    float reach = 0.0f;
    for (const Vec2& point : outline) {
        reach = std::max(reach, glm::length(point));
    }
    constexpr int kShapes = 45;
    Vec2 best(0.0f);
    for (int k = 1; k < kShapes; ++k) {
        const float angle = engine::kPi * 0.5f * static_cast<float>(k) / kShapes;
        const Vec2 direction(std::cos(angle), std::sin(angle));
        float fits = 0.0f;
        float fails = reach;
        for (int step = 0; step < 24; ++step) {
            const float middle = (fits + fails) * 0.5f;
            (rectangleInside(outline, direction * middle) ? fits : fails) = middle;
        }
        const Vec2 half = direction * fits;
        if (half.x * half.y > best.x * best.y) {
            best = half;
        }
    }
    return best;
}

// A dented outline as fans of wedges from the origin, each fan as wide as stays convex. A single
// wedge is always convex (the outline is star-shaped round the origin); fans start at a dent, where
// one has to end anyway.
std::vector<Polygon> convexFans(const Polygon& counterClockwise) {
    const std::size_t n = counterClockwise.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& before = counterClockwise[(i + n - 1) % n];
        const Vec2& corner = counterClockwise[i];
        if (cross2(corner - before, counterClockwise[(i + 1) % n] - corner) < 0.0f) {
            start = i;
            break;
        }
    }
    std::vector<Polygon> fans;
    Polygon fan{Vec2(0.0f), counterClockwise[start]};
    for (std::size_t k = 1; k <= n; ++k) {
        const Vec2& next = counterClockwise[(start + k) % n];
        fan.push_back(next);
        if (fan.size() > 3 && !isConvex(fan)) {
            fan.pop_back();
            fans.push_back(fan);
            fan = {Vec2(0.0f), fan.back(), next};
        }
    }
    fans.push_back(std::move(fan));
    return fans;
}

// The part of a convex polygon where dot(normal, p) <= offset.
Polygon clipped(const Polygon& polygon, const Vec2& normal, float offset) {
    Polygon kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        const float da = glm::dot(normal, a) - offset;
        const float db = glm::dot(normal, b) - offset;
        if (da <= 0.0f) {
            kept.push_back(a);
        }
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            kept.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    return kept;
}

struct HalfPlane {
    Vec2 normal;
    float offset;
};

// The plane outside the rectangle lo-hi in four convex regions that do not overlap: right of it;
// above it and not right; left of it and neither; below it, between its sides.
std::vector<std::vector<HalfPlane>> regionsAround(const Vec2& lo, const Vec2& hi) {
    const HalfPlane right{{-1.0f, 0.0f}, -hi.x};
    const HalfPlane notRight{{1.0f, 0.0f}, hi.x};
    const HalfPlane above{{0.0f, -1.0f}, -hi.y};
    const HalfPlane notAbove{{0.0f, 1.0f}, hi.y};
    const HalfPlane left{{1.0f, 0.0f}, lo.x};
    const HalfPlane notLeft{{-1.0f, 0.0f}, -lo.x};
    const HalfPlane below{{0.0f, 1.0f}, lo.y};
    return {{right}, {notRight, above}, {notRight, notAbove, left}, {notRight, notLeft, below}};
}

} // namespace

OutlineSolids splitOutline(const std::vector<engine::Vec2>& outline) {
    OutlineSolids solids;
    if (outline.size() < 3) {
        return solids;
    }
    Polygon counterClockwise = outline;
    if (signedArea(counterClockwise) < 0.0f) {
        std::reverse(counterClockwise.begin(), counterClockwise.end());
    }
    // A convex outline is cut as a whole, a dented one fan by fan.
    std::vector<Polygon> convexParts;
    if (isConvex(counterClockwise)) {
        convexParts.push_back(counterClockwise);
    } else {
        convexParts = convexFans(counterClockwise);
    }

    const Vec2 half = largestCentredRectangle(counterClockwise);
    if (4.0f * half.x * half.y < kLeastCoreShare * signedArea(counterClockwise)) {
        for (Polygon& part : convexParts) {
            if (signedArea(part) > kLeastArea) {
                solids.rim.push_back(std::move(part));
            }
        }
        return solids;
    }
    solids.coreMin = -half;
    solids.coreMax = half;
    for (const Polygon& part : convexParts) {
        for (const std::vector<HalfPlane>& region : regionsAround(solids.coreMin, solids.coreMax)) {
            Polygon piece = part;
            for (const HalfPlane& plane : region) {
                piece = clipped(piece, plane.normal, plane.offset);
            }
            if (piece.size() >= 3 && signedArea(piece) > kLeastArea) {
                solids.rim.push_back(std::move(piece));
            }
        }
    }
    return solids;
}

} // namespace ka::content
