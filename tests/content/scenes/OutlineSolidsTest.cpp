/*
 * Checks how splitOutline divides a polygon into a rectangular core and convex rim pieces. The
 * helpers measure how deep a point lies in a convex piece and in the outline itself, by two
 * independent methods. expectCoversOnce compares the two over a grid of points, which reveals
 * gaps, overlaps and spills. The tests feed it outlines that leave room for a core and a star that
 * does not.
 */
#include "content/scenes/OutlineSolids.h"

#include "content/scenes/ArenaMeshes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace ka::content;
using engine::Vec2;

namespace {

// Positive when b points counter-clockwise of a, negative when clockwise, zero when they are
// parallel.
float cross(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// How far `point` lies inside the convex counter-clockwise polygon (negative outside).
float insideConvex(const std::vector<Vec2>& polygon, const Vec2& point) {
    float least = INFINITY;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 edge = polygon[(i + 1) % polygon.size()] - a;
        // Dividing by the edge's length turns the cross product into a distance from the edge's
        // line. In a square from 0 to 2, the point (0.5, 1) is 1, 1.5, 1 and 0.5 from the four
        // sides, so the result is 0.5. One negative distance is enough to put the point outside.
        least = std::min(least, cross(edge, point - a) / glm::length(edge));
    }
    return least;
}

// How far `point` lies inside the outline (negative outside), by its distance to the nearest edge.
float insideOutline(const std::vector<Vec2>& outline, const Vec2& point) {
    bool inside = false;
    float nearest = INFINITY;
    // j trails i by one and begins at the last point, so the closing edge is included. Counting
    // crossings works for concave outlines and for either winding.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[j];
        // Comparing both ends with the same strict test counts a corner shared by two edges
        // consistently. It also rules out level edges, for which the division below would be by
        // zero.
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
        // The clamp keeps the nearest point on the edge itself and not on its extension.
        const float t = glm::clamp(glm::dot(point - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(point - (a + (b - a) * t)));
    }
    return inside ? nearest : -nearest;
}

std::vector<Vec2> roughCircle(float radius, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vec2> outline;
    for (int i = 0; i < 16; ++i) {
        const float angle = engine::kPi * 2.0f * static_cast<float>(i) / 16.0f;
        const float r = radius * (1.0f + 0.09f * std::sin(angle * 3.0f + 1.0f) + 0.12f * unit(random));
        outline.emplace_back(std::cos(angle) * r, std::sin(angle) * r);
    }
    return outline;
}

// Every point well inside the outline lies in exactly one of the solids, every point well outside
// in none; and every rim piece is convex and counter-clockwise.
void expectCoversOnce(const std::vector<Vec2>& outline, const OutlineSolids& solids) {
    std::vector<std::vector<Vec2>> all = solids.rim;
    if (solids.hasCore()) {
        // The core's corners are listed counter-clockwise, as insideConvex needs.
        all.push_back({solids.coreMin,
                       {solids.coreMax.x, solids.coreMin.y},
                       solids.coreMax,
                       {solids.coreMin.x, solids.coreMax.y}});
    }
    for (const std::vector<Vec2>& piece : solids.rim) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
            // Each corner must turn left. The small tolerance admits points in a straight line and
            // rounding.
            EXPECT_GE(cross(b - a, d - b), -1e-4f) << "convex and counter-clockwise";
        }
    }
    int sampled = 0;
    for (float x = -10.0f; x <= 10.0f; x += 0.13f) {
        for (float z = -10.0f; z <= 10.0f; z += 0.13f) {
            const Vec2 point(x, z);
            const float depth = insideOutline(outline, point);
            int holders = 0;
            // Points within 0.001 of an edge are left out, since rounding could place them on
            // either side of a seam or on both.
            bool onASeam = std::abs(depth) < 1e-3f;
            for (const std::vector<Vec2>& solid : all) {
                const float in = insideConvex(solid, point);
                holders += in > 1e-3f ? 1 : 0;
                onASeam = onASeam || std::abs(in) <= 1e-3f;
            }
            if (!onASeam) {
                EXPECT_EQ(holders, depth > 0.0f ? 1 : 0) << x << ", " << z;
                ++sampled;
            }
        }
    }
    // The grid has 154 by 154 points, 23716 in all, so this fails if too many were dropped as
    // lying on seams.
    EXPECT_GT(sampled, 20000);
}

TEST(OutlineSolidsTest, TheCoreAndTheRimCoverTheOutlineOnceWithConvexPieces) {
    const struct {
        std::string name;
        std::vector<Vec2> outline;
        // The least part of the outline's area that the core must take up.
        float leastCoreShare;
    } cases[] = {
        {"octagon", ArenaMeshes::circle(8, 9.0f, 22.5f), 0.55f},
        {"hexagon", ArenaMeshes::circle(6, 3.4f, 0.0f), 0.5f},
        {"clockwise hexagon",
         {{3.0f, 0.0f}, {1.5f, -2.6f}, {-1.5f, -2.6f}, {-3.0f, 0.0f}, {-1.5f, 2.6f}, {1.5f, 2.6f}},
         0.5f},
        {"notched square",
         {{-3.0f, -3.0f},
          {3.0f, -3.0f},
          {3.0f, 3.0f},
          {1.0f, 3.0f},
          {0.0f, 1.0f},
          {-1.0f, 3.0f},
          {-3.0f, 3.0f}},
         0.3f},
        {"rough island", roughCircle(6.0f, 7), 0.4f},
        {"rounded rectangle", ArenaMeshes::roundedRect(26.0f, 14.0f, 3.5f, 8), 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OutlineSolids solids = splitOutline(c.outline);
        ASSERT_TRUE(solids.hasCore());
        float outlineArea = 0.0f;
        for (std::size_t i = 0; i < c.outline.size(); ++i) {
            // The shoelace sum is negative for a clockwise outline, hence the abs below. The
            // notched square comes to 36 - 2 = 34, so its core must be larger than 0.3 * 34 =
            // 10.2.
            outlineArea += 0.5f * cross(c.outline[i], c.outline[(i + 1) % c.outline.size()]);
        }
        const Vec2 size = solids.coreMax - solids.coreMin;
        EXPECT_GT(size.x * size.y, c.leastCoreShare * std::abs(outlineArea)) << "a core worth having";
        expectCoversOnce(c.outline, solids);
    }
}

TEST(OutlineSolidsTest, AnOutlineWithNoRoomForACoreIsCutIntoFans) {
    // A five-pointed star with thin points: no rectangle round its middle reaches into them.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float angle = engine::kPi * 2.0f * static_cast<float>(i) / 10.0f;
        // Tips at radius 8 alternate with inner corners at radius 1, so ten points make five
        // spikes.
        const float r = i % 2 == 0 ? 8.0f : 1.0f;
        star.emplace_back(std::cos(angle) * r, std::sin(angle) * r);
    }
    const OutlineSolids solids = splitOutline(star);
    EXPECT_FALSE(solids.hasCore());
    EXPECT_EQ(solids.rim.size(), 5u) << "one fan round each point";
    expectCoversOnce(star, solids);
    EXPECT_TRUE(splitOutline({{0.0f, 0.0f}, {1.0f, 0.0f}}).rim.empty()) << "too few points to fill";
}

} // namespace
