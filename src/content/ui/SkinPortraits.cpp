/*
 * Turns a skin into a picture in three steps: its name picks a look, its materials fill a palette,
 * and the parts are painted onto a distance canvas as shapes whose value is negative inside. Later
 * fills cover earlier ones, so the painting order is part of the drawing: disc, shoulders, neck,
 * head, face, headwear. Positions are measured from the disc's centre with y upwards, and the
 * inked rim ends at 0.95. Finished bitmaps are kept in one cache keyed by everything that shapes
 * them, and sprites are filled from its copies.
 */
#include "content/ui/SkinPortraits.h"

#include "content/art/DistanceCanvas.h"
#include "content/art/DistanceShapes.h"
#include "content/fighter/FighterSkins.h"
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace ka::content {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using namespace shapes;

// Each value needs its own case in drawPortrait, which decides how much of the face is painted
// under it.
enum class Headwear { StrawHat, Helmet, GoalieMask, Sunglasses, SpiderMask };
// Each value needs a case in both paletteOf (the disc's colour) and bust (the chest).
enum class Kit { OpenVest, Jersey, Suit, SpiderSuit };

// How each skin is dressed; the colours come from its materials.
struct Look {
    Headwear headwear;
    Kit kit;
};

// Hockey02 is the one hockey skin with a look of its own. The others break out to the shared
// return at the end, which also catches a value that has no case. Without a default label,
// compilers that check switches can point out a newly added skin.
Look lookOf(SkinName name) {
    switch (name) {
    case SkinName::Luffy:
        return {Headwear::StrawHat, Kit::OpenVest};
    case SkinName::Hockey02:
        return {Headwear::GoalieMask, Kit::Jersey};
    case SkinName::Hitman:
        return {Headwear::Sunglasses, Kit::Suit};
    case SkinName::Spiderman:
        return {Headwear::SpiderMask, Kit::SpiderSuit};
    case SkinName::Hockey:
    case SkinName::Hockey01:
    case SkinName::Hockey03:
    case SkinName::Hockey_Shoes:
        break;
    }
    return {Headwear::Helmet, Kit::Jersey};
}

// Material i of the part on `slot`, or `fallback` when the skin has none there.
Color colourOf(const SkinInfo& skin, FighterSlot slot, std::size_t i, const Color& fallback) {
    const auto s = static_cast<std::size_t>(slot);
    // Slots index the skin's list directly, so a list too short to reach this slot counts as
    // having no part there.
    if (s >= skin.Skins.size()) {
        return fallback;
    }
    const auto& materials = skin.Skins[s].Materials;
    // Must come before the clamp below: size() - 1 on an empty list would wrap round to a huge
    // index.
    if (materials.empty()) {
        return fallback;
    }
    // Too high an index takes the last material instead of the fallback. A head with a single
    // material therefore gives face, hat and hat detail the same colour.
    const auto& material = materials[std::min(i, materials.size() - 1)];
    // Alpha is forced to 1 so that a translucent material still paints a solid part.
    return material ? engine::withAlpha(material->baseColor, 1.0f) : fallback;
}

// Rec. 709 weights. They add up to 1, so black gives 0, white gives 1 and a grey gives its own
// level.
float luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// An amount of 0 keeps the colour and 1 gives black. Alpha is set again afterwards because the
// result has to be opaque.
Color shadeOf(const Color& c, float amount) {
    return engine::withAlpha(glm::mix(c, engine::kBlack, amount), 1.0f);
}

Color tintOf(const Color& c, float amount) {
    return engine::withAlpha(glm::mix(c, engine::kWhite, amount), 1.0f);
}

// The skin's colours as the bust uses them.
struct Palette {
    // Materials 0, 1 and 2 of the head part, in this order.
    Color face, hat, hatDetail;
    // Materials 0, 1 and 2 of the torso part, in this order.
    Color kit, panel, kitDetail;
    // Not a material of its own: paletteOf copies it from one of the colours above.
    Color disc;
};

// Disc starts as grey and is then replaced according to the kit, so the kit must be known before
// the palette is built.
Palette paletteOf(const SkinInfo& skin, const Look& look) {
    const Color grey = engine::hexColor(0x9098A6);
    Palette p{colourOf(skin, FighterSlot::Head, 0, grey),
              colourOf(skin, FighterSlot::Head, 1, grey),
              colourOf(skin, FighterSlot::Head, 2, grey),
              colourOf(skin, FighterSlot::Torso, 0, grey),
              colourOf(skin, FighterSlot::Torso, 1, grey),
              colourOf(skin, FighterSlot::Torso, 2, grey),
              grey};
    // The signature colour: what a player would name the skin by.
    switch (look.kit) {
    case Kit::OpenVest:
        p.disc = p.hat;
        break;
    case Kit::Jersey: {
        // A black or white jersey is named by its stripes.
        const float l = luminance(p.kit);
        // The conditional covers both tests. A pure red kit (0.2126) just keeps its own colour,
        // while pure blue (0.0722) counts as dark and pure yellow (0.9278) as light, so both of
        // those take the panel's colour.
        p.disc = l > 0.8f || l < 0.2f ? p.panel : p.kit;
        break;
    }
    case Kit::Suit:
    case Kit::SpiderSuit:
        p.disc = p.panel;
        break;
    }
    return p;
}

const Color kInk = engine::hexColor(0x1E1A24);
const Color kEyeWhite = engine::hexColor(0xFFFFFF);
constexpr float kDisc = 0.9f;
// Added outside a shape's edge, so the disc's ink reaches 0.9 + 0.05 = 0.95.
constexpr float kOutline = 0.05f;
// Face and headwear parts are placed relative to this point, so moving it moves them together. The
// neck and shoulders have fixed positions and would stay behind.
const Vec2 kHeadCentre{0.0f, 0.1f};
// The head spans y from -0.32 to 0.52. Headwear and face sizes are separate numbers that do not
// follow a change here.
constexpr float kHeadRadius = 0.42f;

// Every part of the bust is cut to the disc, so the shoulders end at its rim.
template <typename Shape>
auto inDisc(Shape shape) {
    // The shape is captured by value because the returned function outlives this call's parameter.
    return [shape](Vec2 p) { return intersect(shape(p), circle(p, Vec2(0.0f), kDisc)); };
}

// A shape with a dark outline under it.
template <typename Shape>
void outlined(DistanceCanvas& canvas, Shape shape, const Color& color) {
    // Subtracting from a distance grows the shape by that much on every side. The grown copy goes
    // down in ink first and the colour covers all but the outer ring. Clipping happens after the
    // growth, so the ink stops at the disc's edge too.
    canvas.fill(inDisc([shape](Vec2 p) { return shape(p) - kOutline; }), kInk);
    canvas.fill(inDisc(shape), color);
}

// Gives p relative to `centre` in axes turned counterclockwise by `radians`, so a shape tested at
// the origin with the result appears turned that way. With a quarter turn, a point one unit above
// the centre becomes (1, 0): the shape's x axis now points up.
Vec2 rotated(Vec2 p, Vec2 centre, float radians) {
    const Vec2 q = p - centre;
    const float c = std::cos(radians), s = std::sin(radians);
    return Vec2(c * q.x + s * q.y, -s * q.x + c * q.y);
}

void disc(DistanceCanvas& canvas, const Palette& pal) {
    // Filled without inDisc, which would cut away the very 0.05 that forms the rim.
    canvas.fill([](Vec2 p) { return circle(p, Vec2(0.0f), kDisc + kOutline); }, kInk);
    const Color top = tintOf(pal.disc, 0.45f);
    const Color bottom = shadeOf(pal.disc, 0.15f);
    // Height is mapped to the blend as y * 0.5 + 0.5: the disc's lowest point gets 0.05 of the top
    // colour, its middle 0.5 and its highest point 0.95.
    canvas.shade(
        [](Vec2 p) { return circle(p, Vec2(0.0f), kDisc); },
        [top, bottom](Vec2 p) { return glm::mix(bottom, top, std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f)); });
    // A soft ring inside the rim keeps the disc round against a disc of the same colour.
    canvas.fill([](Vec2 p) { return std::abs(circle(p, Vec2(0.0f), kDisc - 0.05f)) - 0.018f; },
                engine::withAlpha(engine::kWhite, 0.3f));
}

// The centre lies below the disc's lowest point at -0.9, so only the upper part of the box can
// show. A plain function, because bust uses it both as the silhouette and to cut the kit's
// details.
float shoulders(Vec2 p) {
    return roundedBox(p, Vec2(0.0f, -1.0f), Vec2(0.74f, 0.44f), 0.38f);
}

void bust(DistanceCanvas& canvas, const Palette& pal, Kit kit) {
    // An open vest swaps the roles: the panel colour covers the shoulders and the kit colour fills
    // the strip down the middle.
    const Color base = kit == Kit::OpenVest ? pal.panel : pal.kit;
    outlined(canvas, shoulders, base);
    // Details are cut to the shoulders' own edge as well as the disc, so they never paint over the
    // ink around them.
    const auto onShoulders = [&canvas](auto shape, const Color& color) {
        canvas.fill(inDisc([shape](Vec2 p) { return intersect(shape(p), shoulders(p)); }), color);
    };
    switch (kit) {
    case Kit::OpenVest:
        onShoulders([](Vec2 p) { return roundedBox(p, Vec2(0.0f, -0.9f), Vec2(0.17f, 0.4f), 0.08f); },
                    pal.kit);
        break;
    case Kit::Jersey:
        // A level stripe 0.1 high, from y -0.79 to -0.69.
        onShoulders([](Vec2 p) { return std::abs(p.y + 0.74f) - 0.05f; }, pal.panel);
        canvas.fill(inDisc([](Vec2 p) { return ellipse(p, Vec2(0.0f, -0.6f), Vec2(0.2f, 0.07f)); }),
                    pal.kitDetail);
        break;
    case Kit::Suit:
        // The V's half-width is (y + 1.05) * 0.35, cut off above y -0.52. It is about 0.19 at that
        // top edge, 0.05 at y -0.9, and would close at -1.05, outside the disc.
        onShoulders(
            [](Vec2 p) {
                return intersect(std::abs(p.x) - (p.y + 1.05f) * 0.35f, p.y + 0.52f); // the shirt's V
            },
            pal.panel);
        onShoulders([](Vec2 p) { return roundedBox(p, Vec2(0.0f, -0.8f), Vec2(0.045f, 0.22f), 0.03f); },
                    pal.kitDetail);
        break;
    case Kit::SpiderSuit:
        // Negative where |x| is over 0.5, so this colours the two outer sides and leaves the
        // middle in the kit's colour.
        onShoulders([](Vec2 p) { return 0.5f - std::abs(p.x); }, pal.panel);
        canvas.fill(inDisc([](Vec2 p) { return ellipse(p, Vec2(0.0f, -0.78f), Vec2(0.05f, 0.08f)); }),
                    pal.kitDetail);
        for (const float side : {-1.0f, 1.0f}) {
            for (const float tilt : {0.45f, 0.15f, -0.15f, -0.45f}) {
                // The four tilts fan the line ends out on each side, from y -0.681 down to -0.879,
                // all starting at the emblem's centre.
                const Vec2 end(side * 0.17f, -0.78f + tilt * 0.22f);
                canvas.fill(inDisc([end](Vec2 p) { return segment(p, Vec2(0.0f, -0.78f), end, 0.015f); }),
                            pal.kitDetail);
            }
        }
        break;
    }
    // The neck, in the face's colour a shade darker, under the head.
    outlined(
        canvas, [](Vec2 p) { return roundedBox(p, Vec2(0.0f, -0.42f), Vec2(0.13f, 0.16f), 0.05f); },
        shadeOf(pal.face, 0.15f));
}

// Shared by the head's fill and the mask's web, so the web ends exactly where the head does.
float headShape(Vec2 p) {
    return circle(p, kHeadCentre, kHeadRadius);
}

void head(DistanceCanvas& canvas, const Palette& pal, bool ears) {
    // Painted before the head, which covers their inner part: each centre sits almost on the
    // head's edge, so about half an ear stays visible. Headwear that encloses the head asks for
    // none.
    if (ears) {
        for (const float side : {-1.0f, 1.0f}) {
            outlined(
                canvas, [side](Vec2 p) { return circle(p, kHeadCentre + Vec2(side * 0.42f, -0.04f), 0.09f); },
                shadeOf(pal.face, 0.08f));
        }
    }
    outlined(canvas, headShape, pal.face);
    canvas.fill([](Vec2 p) { return ellipse(p, kHeadCentre + Vec2(-0.16f, 0.22f), Vec2(0.14f, 0.08f)); },
                engine::withAlpha(engine::kWhite, 0.3f));
}

// Eyes (dark ovals with a glint), brows, a nose and a grin, like the fighters' heads.
void face(DistanceCanvas& canvas, const Palette& pal, bool eyes, bool brows) {
    // Mirrors eyes and brows about the head's middle. Nose and grin follow unconditionally, so a
    // look that hides them must skip this whole function.
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 eye = kHeadCentre + Vec2(side * 0.15f, 0.0f);
        if (eyes) {
            canvas.fill([eye](Vec2 p) { return ellipse(p, eye, Vec2(0.07f, 0.1f)); }, kInk);
            // The glint's offset is not multiplied by `side`, so both eyes catch the light from
            // the same direction.
            canvas.fill([eye](Vec2 p) { return circle(p, eye + Vec2(-0.022f, 0.035f), 0.027f); }, kEyeWhite);
        }
        if (brows) {
            canvas.fill(
                [side](Vec2 p) {
                    return segment(p, kHeadCentre + Vec2(side * 0.25f, 0.17f),
                                   kHeadCentre + Vec2(side * 0.08f, 0.15f), 0.032f);
                },
                kInk);
        }
    }
    canvas.fill([](Vec2 p) { return circle(p, kHeadCentre + Vec2(0.0f, -0.1f), 0.045f); },
                shadeOf(pal.face, 0.18f));
    canvas.fill([](Vec2 p) { return arc(p, kHeadCentre + Vec2(0.0f, -0.04f), 0.18f, 0.75f, 0.03f, true); },
                kInk);
}

// Brim, then crown, then band: the crown overlaps the brim, and the band is slightly wider than
// the crown so that it covers the crown's side edges.
void strawHat(DistanceCanvas& canvas, const Palette& pal) {
    outlined(
        canvas, [](Vec2 p) { return ellipse(p, kHeadCentre + Vec2(0.0f, 0.32f), Vec2(0.74f, 0.12f)); },
        pal.hat);
    outlined(
        canvas,
        [](Vec2 p) { return roundedBox(p, kHeadCentre + Vec2(0.0f, 0.52f), Vec2(0.3f, 0.18f), 0.12f); },
        pal.hat);
    canvas.fill(inDisc([](Vec2 p) {
                    return roundedBox(p, kHeadCentre + Vec2(0.0f, 0.4f), Vec2(0.305f, 0.055f), 0.02f);
                }),
                pal.hatDetail);
}

void helmet(DistanceCanvas& canvas, const Palette& pal) {
    // The circle contains the whole head (0.05 offset + 0.42 radius is less than 0.49), so the
    // face shows only through the box cut out of it. That is why the face must be painted first.
    const auto shell = [](Vec2 p) {
        return subtract(circle(p, kHeadCentre + Vec2(0.0f, 0.05f), 0.49f),
                        roundedBox(p, kHeadCentre + Vec2(0.0f, -0.12f), Vec2(0.32f, 0.34f), 0.2f));
    };
    outlined(canvas, shell, pal.hat);
    canvas.fill([](Vec2 p) { return ellipse(p, kHeadCentre + Vec2(-0.2f, 0.4f), Vec2(0.12f, 0.06f)); },
                engine::withAlpha(engine::kWhite, 0.4f));
    // The cage over the mouth.
    for (const float y : {-0.14f, -0.26f}) {
        canvas.fill(
            [y](Vec2 p) {
                return segment(p, kHeadCentre + Vec2(-0.33f, y), kHeadCentre + Vec2(0.33f, y), 0.02f);
            },
            pal.hatDetail);
    }
    // The upright runs from -0.1 to -0.3 and so passes the crossbars at -0.14 and -0.26 by 0.04 at
    // each end.
    canvas.fill(
        [](Vec2 p) {
            return segment(p, kHeadCentre + Vec2(0.0f, -0.1f), kHeadCentre + Vec2(0.0f, -0.3f), 0.02f);
        },
        pal.hatDetail);
}

void goalieMask(DistanceCanvas& canvas, const Palette& pal) {
    outlined(
        canvas, [](Vec2 p) { return ellipse(p, kHeadCentre + Vec2(0.0f, 0.02f), Vec2(0.44f, 0.5f)); },
        pal.hat);
    for (const float side : {-1.0f, 1.0f}) {
        // The holes are plain ink, since no eyes are painted under this mask.
        canvas.fill(
            [side](Vec2 p) { return ellipse(p, kHeadCentre + Vec2(side * 0.16f, 0.04f), Vec2(0.1f, 0.08f)); },
            kInk);
    }
    for (const float x : {-0.12f, 0.0f, 0.12f}) {
        canvas.fill(
            [x](Vec2 p) {
                return segment(p, kHeadCentre + Vec2(x, -0.1f), kHeadCentre + Vec2(x, -0.36f), 0.022f);
            },
            pal.hatDetail);
    }
    canvas.fill(
        [](Vec2 p) {
            return segment(p, kHeadCentre + Vec2(-0.2f, -0.22f), kHeadCentre + Vec2(0.2f, -0.22f), 0.022f);
        },
        pal.hatDetail);
}

void sunglasses(DistanceCanvas& canvas, const Palette& pal) {
    for (const float side : {-1.0f, 1.0f}) {
        canvas.fill(
            [side](Vec2 p) {
                return roundedBox(p, kHeadCentre + Vec2(side * 0.16f, 0.01f), Vec2(0.13f, 0.075f), 0.05f);
            },
            pal.hat);
        // Offset the same way on both lenses, like the glints of bare eyes, instead of mirrored.
        canvas.fill(
            [side](Vec2 p) {
                return segment(p, kHeadCentre + Vec2(side * 0.16f - 0.07f, 0.04f),
                               kHeadCentre + Vec2(side * 0.16f - 0.02f, 0.04f), 0.013f);
            },
            engine::withAlpha(engine::kWhite, 0.6f));
    }
    // Painted after both lenses so that it joins them across the nose.
    canvas.fill(
        [](Vec2 p) {
            return segment(p, kHeadCentre + Vec2(-0.05f, 0.03f), kHeadCentre + Vec2(0.05f, 0.03f), 0.02f);
        },
        pal.hat);
}

void spiderMask(DistanceCanvas& canvas, const Palette& pal) {
    // The web: rings round the nose and lines out from it, faint over the mask's colour.
    const Color web = engine::withAlpha(kInk, 0.45f);
    const Vec2 hub = kHeadCentre + Vec2(0.0f, -0.06f);
    for (const float r : {0.16f, 0.3f}) {
        // Taking the absolute distance to the circle and subtracting 0.01 leaves a ring 0.02 wide,
        // which is then cut to the head.
        canvas.fill([hub, r](Vec2 p) { return intersect(std::abs(circle(p, hub, r)) - 0.01f, headShape(p)); },
                    web);
    }
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * engine::kPi / 4.0f;
        // Eight spokes, 45 degrees apart. The head's farthest edge is 0.42 + 0.06 = 0.48 from the
        // hub, so a length of 0.6 always reaches it and the cut to the head trims the rest.
        const Vec2 end = hub + Vec2(std::cos(a), std::sin(a)) * 0.6f;
        canvas.fill([hub, end](Vec2 p) { return intersect(segment(p, hub, end, 0.01f), headShape(p)); }, web);
    }
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 eye = kHeadCentre + Vec2(side * 0.17f, 0.04f);
        // The sign follows the side, so the eyes mirror each other with their outer corners
        // raised, by about 26 degrees.
        const float tilt = side * 0.45f;
        canvas.fill(
            [eye, tilt](Vec2 p) {
                // Grown by 0.035 for a rim finer than kOutline. Both fills come after the web so
                // that no thread crosses the eyes.
                return ellipse(rotated(p, eye, tilt), Vec2(0.0f), Vec2(0.15f, 0.09f)) - 0.035f;
            },
            kInk);
        canvas.fill(
            [eye, tilt](Vec2 p) { return ellipse(rotated(p, eye, tilt), Vec2(0.0f), Vec2(0.15f, 0.09f)); },
            pal.hatDetail);
    }
}

engine::Bitmap drawPortrait(const Look& look, const Palette& pal, int size) {
    DistanceCanvas canvas(std::clamp(size, 16, 1024));
    disc(canvas, pal);
    bust(canvas, pal, look.kit);
    // The head always precedes the face, and headwear comes last to cover what it hides. Full
    // masks leave the face out, and sunglasses leave out only the eyes.
    switch (look.headwear) {
    case Headwear::StrawHat:
        head(canvas, pal, true);
        face(canvas, pal, true, true);
        strawHat(canvas, pal);
        break;
    case Headwear::Helmet:
        head(canvas, pal, false);
        face(canvas, pal, true, true);
        helmet(canvas, pal);
        break;
    case Headwear::GoalieMask:
        head(canvas, pal, false);
        goalieMask(canvas, pal);
        break;
    case Headwear::Sunglasses:
        head(canvas, pal, true);
        face(canvas, pal, false, true);
        sunglasses(canvas, pal);
        break;
    case Headwear::SpiderMask:
        head(canvas, pal, false);
        spiderMask(canvas, pal);
        break;
    }
    return canvas.bitmap(kInk);
}

} // namespace

engine::Bitmap SkinPortraits::draw(const SkinInfo& skin, int size) {
    const Look look = lookOf(skin.Name);
    const Palette pal = paletteOf(skin, look);
    // Every lobby shows the same portraits, each some hundredths of a second to draw: each is drawn
    // once for its look, colours and size and copied after that.
    std::vector<float> key{static_cast<float>(skin.Name), static_cast<float>(size)};
    // The key holds 2 + 7 * 4 = 30 numbers. The look needs no entry because it follows from the
    // name; anything else that comes to influence the drawing must be added, or a stale picture
    // would be returned.
    for (const Color& c : {pal.face, pal.hat, pal.hatDetail, pal.kit, pal.panel, pal.kitDetail, pal.disc}) {
        key.insert(key.end(), {c.r, c.g, c.b, c.a});
    }
    static std::map<std::vector<float>, engine::Bitmap> drawn;
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        // Drawing happens only on a miss. The key is moved here, so it must not be read
        // afterwards.
        found = drawn.emplace(std::move(key), drawPortrait(look, pal, size)).first;
    }
    return found->second;
}

// Only the bitmap comes from the cache: each call makes a new sprite with its own name and pixels.
engine::SpriteRef SkinPortraits::sprite(const SkinInfo& skin) {
    const engine::Bitmap picture = draw(skin);
    auto made = std::make_shared<engine::Sprite>();
    made->name = "Portrait_" + std::string(toString(skin.Name));
    made->width = picture.width();
    made->height = picture.height();
    made->rgba = picture.bytes();
    return made;
}

} // namespace ka::content
