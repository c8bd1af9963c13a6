/*
 * Paints the cartoon faces from signed distances and hands them out as shared textures. The
 * drawing functions lay shapes on a DistanceCanvas from back to front, so their order matters: a
 * grown ink shape goes down first, and the coloured shape over it leaves only a rim showing.
 * `draw` picks the function for a face and returns a new bitmap, while `texture` runs `draw` once
 * for the whole set and keeps the results for the rest of the program. Shapes are placed in canvas
 * units, so the layout does not depend on the pixel size.
 */
#include "content/effects/EmojiTextures.h"

#include "content/art/DistanceCanvas.h"
#include "content/art/DistanceShapes.h"
#include "platform/math/Math.h"
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace ka::content {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

using namespace shapes;

// A heart `height` tall, centred on `centre`, upside down when `flipped`.
float heart(Vec2 p, Vec2 centre, float height, bool flipped = false) {
    // The unit heart runs from its tip at y = 0 to its lobes' tops at y = 1.1.
    constexpr float kUnitHeight = 1.1f;
    const float scale = height / kUnitHeight;
    Vec2 q = (p - centre) / scale;
    if (flipped) {
        q.y = -q.y;
    }
    // `centre` is the middle of the height, so this moves the origin down to the tip.
    q.y += kUnitHeight * 0.5f;
    q.x = std::abs(q.x);
    float d = 0.0f;
    // Past the diagonal x + y = 1 the nearest outline is the lobe, a circle round (0.25, 0.75) of
    // radius 0.354 that tops out at 1.104. Before it, the nearest is either the notch at (0, 1) or
    // the straight side x = y, and a point is outside when x exceeds y.
    if (q.y + q.x > 1.0f) {
        d = glm::length(q - Vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
    } else {
        const Vec2 toTop = q - Vec2(0.0f, 1.0f);
        const Vec2 toAxis = q - Vec2(0.5f * std::max(q.x + q.y, 0.0f));
        d = std::sqrt(std::min(glm::dot(toTop, toTop), glm::dot(toAxis, toAxis))) *
            (q.x > q.y ? 1.0f : -1.0f);
    }
    // Back in canvas units, so that a caller who subtracts 0.05 gets a rim 0.05 wide.
    return d * scale;
}

// A five-pointed star, point up, reaching `radius`, its inner corners at `inner` of it, its points
// rounded by `rounding`.
float star(Vec2 p, Vec2 centre, float radius, float inner, float rounding) {
    const Vec2 k1(0.809016994f, -0.587785252f);
    const Vec2 k2(-k1.x, k1.y);
    // The sharp star is smaller by `rounding`, which the return adds again: 0.25 with 0.03 is a
    // star of 0.22 grown by 0.03.
    const float r = radius - rounding;
    Vec2 q = p - centre;
    // Fold the plane into one point's wedge.
    q.x = std::abs(q.x);
    // A point beyond the fold line is mirrored across it; the max leaves the others where they
    // are.
    q -= 2.0f * std::max(glm::dot(k1, q), 0.0f) * k1;
    q -= 2.0f * std::max(glm::dot(k2, q), 0.0f) * k2;
    // The folds can leave x negative, and the edge measured below is the one right of the axis.
    q.x = std::abs(q.x);
    q.y -= r;
    const Vec2 ba = inner * Vec2(-k1.y, k1.x) - Vec2(0.0f, 1.0f);
    // `ba` is the edge of a star of radius 1, so `h` runs to r, not to 1: 0 is the tip and r the
    // inner corner.
    const float h = std::clamp(glm::dot(q, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = q.y * ba.x - q.x * ba.y > 0.0f ? 1.0f : -1.0f;
    return glm::length(q - ba * h) * side - rounding;
}

// A stroke winding `turns` times out from `centre` until it reaches `radius`.
float spiral(Vec2 p, Vec2 centre, float radius, float turns, float halfWidth) {
    const Vec2 q = p - centre;
    const float r = glm::length(q);
    const float angle = std::atan2(-q.y, q.x) + engine::kPi; // 0..2 pi
    const float spacing = radius / turns;                    // between neighbouring turns
    // How many turns out the point lies, in the spiral's own count: the arms on either side of it
    // are the whole numbers around this value.
    const float along = (r / spacing) - angle / (2.0f * engine::kPi);
    float nearest = 1e9f;
    for (const float turn : {std::floor(along), std::floor(along) + 1.0f}) {
        // Keeps to turns that exist. For radius 0.25 and 2 turns the spacing is 0.125 and k is 0
        // or 1, so the last arm ends at 0.125 * (1 + 1) = 0.25.
        const float k = std::clamp(turn, 0.0f, std::ceil(turns) - 1.0f);
        nearest = std::min(nearest, std::abs(r - spacing * (angle / (2.0f * engine::kPi) + k)));
    }
    // The second term cuts the stroke off at `radius`, which matters when `turns` is not whole and
    // the last arm would run past it.
    return std::max(nearest - halfWidth, r - radius - halfWidth);
}

// The outline and every dark feature: a warm near-black that reads on pale and dark skies alike.
const Color kInk = engine::hexColor(0x2A1A12);
const Color kWhiteTeeth = engine::hexColor(0xFFFDF5);
const Color kTongue = engine::hexColor(0xFF6B81);
const Color kHeartRed = engine::hexColor(0xFF2E4D);
const Color kStarOrange = engine::hexColor(0xFF6A1F);
constexpr float kFaceRadius = 0.84f;
constexpr float kOutline = 0.075f;

// A vertical gradient from `top` to `bottom` across the face.
auto gradient(Color top, Color bottom) {
    // Height -1 gives `bottom` and 1 gives `top`; the round face spans 0.84 either way, so its mix
    // runs from 0.08 to 0.92.
    return [top, bottom](Vec2 p) { return glm::mix(bottom, top, std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f)); };
}

// The round face: outline, a shaded disc and a soft gloss at the top left.
void head(DistanceCanvas& canvas, Color top, Color bottom) {
    // The ink reaches 0.915, leaving a clear margin of 0.085 before the canvas edge; a wider
    // outline eats into it.
    canvas.fill([](Vec2 p) { return circle(p, Vec2(0.0f), kFaceRadius + kOutline); }, kInk);
    canvas.shade([](Vec2 p) { return circle(p, Vec2(0.0f), kFaceRadius); }, gradient(top, bottom));
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(-0.34f, 0.5f), Vec2(0.26f, 0.15f)); },
                engine::withAlpha(engine::kWhite, 0.35f));
}

void yellowHead(DistanceCanvas& canvas) {
    head(canvas, engine::hexColor(0xFFE36B), engine::hexColor(0xFFAE1F));
}

// A wide open mouth: a dark half-moon with a row of upper teeth and a tongue at the bottom.
void openGrin(DistanceCanvas& canvas, float top, float radius) {
    // The half-disc is built smaller by kRound and grown again, which rounds its corners while the
    // flat edge stays at `top` - `inset`. A positive `inset` shrinks the mouth evenly, so teeth
    // and tongue stay clear of the ink lip.
    const auto mouth = [top, radius](Vec2 p, float inset) {
        constexpr float kRound = 0.05f;
        const float shape =
            intersect(circle(p, Vec2(0.0f, top), radius - kRound - inset), p.y - (top - kRound - inset));
        return shape - kRound;
    };
    canvas.fill([&](Vec2 p) { return mouth(p, 0.0f); }, kInk);
    const float lip = 0.045f;
    // For top -0.02 and radius 0.6 the teeth fill from -0.065 down to -0.212, and the tongue's
    // circle rises to -0.38, so the two leave a dark gap between them.
    canvas.fill([&](Vec2 p) { return intersect(mouth(p, lip), (top - radius * 0.32f) - p.y); }, kWhiteTeeth);
    canvas.fill(
        [&](Vec2 p) {
            return intersect(mouth(p, lip), circle(p, Vec2(0.0f, top - radius * 1.05f), radius * 0.45f));
        },
        kTongue);
}

void drawGrin(DistanceCanvas& canvas) {
    yellowHead(canvas);
    for (const float side : {-1.0f, 1.0f}) {
        // Arches bulging upward, 1.15 radians to either side of the top, read as eyes closed in a
        // smile.
        canvas.fill([side](Vec2 p) { return arc(p, Vec2(side * 0.32f, 0.14f), 0.15f, 1.15f, 0.055f); }, kInk);
    }
    openGrin(canvas, -0.02f, 0.6f);
}

void drawHeartEyes(DistanceCanvas& canvas) {
    yellowHead(canvas);
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 at(side * 0.34f, 0.2f);
        canvas.fill([at](Vec2 p) { return heart(p, at, 0.36f) - 0.05f; }, kInk);
        canvas.fill([at](Vec2 p) { return heart(p, at, 0.36f); }, kHeartRed);
        canvas.fill([at](Vec2 p) { return circle(p, at + Vec2(-0.07f, 0.06f), 0.035f); },
                    engine::withAlpha(engine::kWhite, 0.8f));
    }
    // The arc hangs below its centre, so the smile's lowest point is at 0.05 - 0.5 = -0.45.
    canvas.fill([](Vec2 p) { return arc(p, Vec2(0.0f, 0.05f), 0.5f, 0.85f, 0.06f, true); }, kInk);
}

void drawStarEyes(DistanceCanvas& canvas) {
    yellowHead(canvas);
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 at(side * 0.34f, 0.2f);
        canvas.fill([at](Vec2 p) { return star(p, at, 0.25f, 0.5f, 0.03f) - 0.05f; }, kInk);
        canvas.fill([at](Vec2 p) { return star(p, at, 0.25f, 0.5f, 0.03f); }, kStarOrange);
    }
    openGrin(canvas, -0.12f, 0.5f);
}

void drawDizzy(DistanceCanvas& canvas) {
    head(canvas, engine::hexColor(0xF4E97A), engine::hexColor(0xC9D45A));
    for (const float side : {-1.0f, 1.0f}) {
        // Two turns in 0.25 lie 0.125 apart and the stroke is 0.084 wide, so about 0.04 of face
        // shows between arms; a thicker stroke soon closes the gap.
        canvas.fill([side](Vec2 p) { return spiral(p, Vec2(side * 0.34f, 0.2f), 0.25f, 2.0f, 0.042f); },
                    kInk);
    }
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(0.0f, -0.42f), Vec2(0.15f, 0.19f)); }, kInk);
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(0.0f, -0.48f), Vec2(0.08f, 0.08f)); }, kTongue);
}

void drawSkull(DistanceCanvas& canvas) {
    // Cranium and jaw become one distance, so that the outline and the shaded fill follow the same
    // contour with no ink line across the seam.
    const auto silhouette = [](Vec2 p) {
        return blend(circle(p, Vec2(0.0f, 0.14f), 0.72f),
                     roundedBox(p, Vec2(0.0f, -0.5f), Vec2(0.4f, 0.32f), 0.14f), 0.12f);
    };
    canvas.fill([&](Vec2 p) { return silhouette(p) - kOutline; }, kInk);
    canvas.shade(silhouette, gradient(engine::hexColor(0xFBFAF4), engine::hexColor(0xCFCBBE)));
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(-0.3f, 0.5f), Vec2(0.2f, 0.1f)); },
                engine::withAlpha(engine::kWhite, 0.5f));
    for (const float side : {-1.0f, 1.0f}) {
        canvas.fill([side](Vec2 p) { return ellipse(p, Vec2(side * 0.3f, 0.04f), Vec2(0.21f, 0.24f)); },
                    kInk);
    }
    canvas.fill([](Vec2 p) { return heart(p, Vec2(0.0f, -0.28f), 0.17f, true); }, kInk);
    for (const float x : {-0.2f, 0.0f, 0.2f}) {
        // The slits end at -0.788 with their round caps, just inside the jaw's lower edge at
        // -0.82.
        canvas.fill([x](Vec2 p) { return segment(p, Vec2(x, -0.55f), Vec2(x, -0.76f), 0.028f); }, kInk);
    }
}

void drawAngry(DistanceCanvas& canvas) {
    head(canvas, engine::hexColor(0xE8412F), engine::hexColor(0xFF8A3D));
    for (const float side : {-1.0f, 1.0f}) {
        canvas.fill(
            [side](Vec2 p) {
                // The outer end is higher than the inner one, which slants the brows down toward
                // the nose.
                return segment(p, Vec2(side * 0.56f, 0.44f), Vec2(side * 0.14f, 0.25f), 0.065f);
            },
            kInk);
        canvas.fill([side](Vec2 p) { return ellipse(p, Vec2(side * 0.3f, 0.08f), Vec2(0.09f, 0.12f)); },
                    kInk);
    }
    canvas.fill([](Vec2 p) { return arc(p, Vec2(0.0f, -0.72f), 0.38f, 0.75f, 0.065f); }, kInk);
}

} // namespace

engine::Bitmap EmojiTextures::draw(EmojiFace face, int size) {
    DistanceCanvas canvas(std::clamp(size, 8, 1024));
    switch (face) {
    case EmojiFace::Grin:
        drawGrin(canvas);
        break;
    case EmojiFace::Heart:
        drawHeartEyes(canvas);
        break;
    case EmojiFace::StarEyes:
        drawStarEyes(canvas);
        break;
    case EmojiFace::Dizzy:
        drawDizzy(canvas);
        break;
    case EmojiFace::Skull:
        drawSkull(canvas);
        break;
    case EmojiFace::Angry:
        drawAngry(canvas);
        break;
    }
    return canvas.bitmap(kInk);
}

std::shared_ptr<engine::Texture> EmojiTextures::texture(EmojiFace face) {
    // Drawn together on first use (thread-safe static initialisation); every effect shares them.
    static const std::array<std::shared_ptr<engine::Texture>, kAllFaces.size()> textures = [] {
        std::array<std::shared_ptr<engine::Texture>, kAllFaces.size()> made;
        for (std::size_t i = 0; i < kAllFaces.size(); ++i) {
            // Slot i holds face kAllFaces[i], but the lookup below uses the enum value as the
            // index. The array must therefore list the faces in enum order, and a new face needs
            // an entry there as well as a case in `draw`.
            made[i] = engine::Texture::fromBitmap(
                draw(kAllFaces[i]), {engine::Texture::Filter::Linear, engine::Texture::Wrap::Clamp, true});
        }
        return made;
    }();
    return textures[static_cast<std::size_t>(face)];
}

} // namespace ka::content
