#include "content/fighter/FighterSkins.h"

#include "platform/render/Color.h"
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace ka::content {

namespace {

using engine::Color;
using engine::hexColor;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;
using Axis = MeshBuilder::Axis;

using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<Mesh>;

MaterialPtr toon(std::uint32_t rgb) {
    return Material::create(hexColor(rgb));
}

// Shiny surfaces (visors, blades, patent shoes) take the smooth lit shading with a highlight.
MaterialPtr lit(std::uint32_t rgb) {
    return Material::create(hexColor(rgb), Material::Shading::Lit);
}

// Limb geometry in the limb's own frame: the joint at the origin, arms and legs hanging along -Y,
// torso and head rising along +Y. A touch larger than the colliders so no collider pokes through.
constexpr float kUpperArmLength = 0.32f;
constexpr float kLowerArmLength = 0.32f;
constexpr float kUpperLegLength = 0.45f;
constexpr float kLowerLegLength = 0.44f;
const Vec3 kTorsoSize{0.40f, 0.48f, 0.25f};
constexpr float kTorsoCentre = 0.23f;
constexpr float kHeadRadius = 0.14f;
constexpr float kHeadCentre = 0.16f;

// A limb of `radius` hanging `length` below its joint, optionally with rings (stripes, cuffs) at the
// given fractions of its length as a second submesh.
MeshPtr limbMesh(float radius, float length, std::initializer_list<float> rings, float ringWidth = 0.012f) {
    MeshBuilder b;
    b.add(*MeshBuilder::capsule(radius, length), Vec3(0.0f, -length * 0.5f, 0.0f));
    if (rings.size() > 0) {
        b.nextSubmesh();
        for (const float at : rings) {
            b.add(*MeshBuilder::torus(radius, ringWidth), Vec3(0.0f, -length * at, 0.0f));
        }
    }
    return b.build("limb");
}

MeshPtr pelvisMesh(bool belt) {
    MeshBuilder b;
    b.add(*MeshBuilder::bevelledBox(Vec3(0.38f, 0.24f, 0.25f), 0.06f), Vec3(0.0f, -0.02f, 0.0f));
    if (belt) {
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(0.39f, 0.05f, 0.26f)), Vec3(0.0f, 0.07f, 0.0f));
    }
    return b.build("pelvis");
}

enum class TorsoStyle { Jersey, OpenVest, Suit, SpiderSuit };

// Submeshes: 0 the base, 1 the stripes or panels, 2 a detail (sash, tie, emblem), as the style has.
MeshPtr torsoMesh(TorsoStyle style) {
    MeshBuilder b;
    const Vec3 centre(0.0f, kTorsoCentre, 0.0f);
    b.add(*MeshBuilder::bevelledBox(kTorsoSize, 0.07f), centre);
    b.nextSubmesh();
    const Vec3 wrap = kTorsoSize + Vec3(0.012f, 0.0f, 0.012f);
    switch (style) {
    case TorsoStyle::Jersey:
        // Two bands round the chest and a shoulder yoke, as hockey jerseys have.
        b.add(*MeshBuilder::box(Vec3(wrap.x, 0.045f, wrap.z)), Vec3(0.0f, 0.10f, 0.0f));
        b.add(*MeshBuilder::box(Vec3(wrap.x, 0.045f, wrap.z)), Vec3(0.0f, 0.18f, 0.0f));
        b.add(*MeshBuilder::box(Vec3(wrap.x, 0.06f, wrap.z)), Vec3(0.0f, 0.42f, 0.0f));
        b.nextSubmesh();
        b.add(*MeshBuilder::torus(0.07f, 0.018f), Vec3(0.0f, 0.47f, 0.0f)); // collar
        break;
    case TorsoStyle::OpenVest:
        // The vest covers the sides and back, leaving the chest bare down the middle.
        b.add(*MeshBuilder::box(Vec3(0.13f, 0.46f, wrap.z)), Vec3(-0.14f, kTorsoCentre, 0.0f));
        b.add(*MeshBuilder::box(Vec3(0.13f, 0.46f, wrap.z)), Vec3(0.14f, kTorsoCentre, 0.0f));
        b.add(*MeshBuilder::box(Vec3(0.16f, 0.46f, 0.02f)), Vec3(0.0f, kTorsoCentre, -0.12f));
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(wrap.x + 0.01f, 0.07f, wrap.z + 0.01f)),
              Vec3(0.0f, 0.03f, 0.0f)); // sash
        break;
    case TorsoStyle::Suit:
        // A white shirt showing in a V under the jacket, and a tie down it.
        b.add(*MeshBuilder::box(Vec3(0.12f, 0.22f, 0.02f)), Vec3(0.0f, 0.36f, 0.12f));
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(0.04f, 0.26f, 0.02f)), Vec3(0.0f, 0.30f, 0.135f));
        break;
    case TorsoStyle::SpiderSuit:
        b.add(*MeshBuilder::box(Vec3(0.07f, 0.40f, wrap.z)), Vec3(-0.175f, 0.20f, 0.0f));
        b.add(*MeshBuilder::box(Vec3(0.07f, 0.40f, wrap.z)), Vec3(0.175f, 0.20f, 0.0f));
        b.nextSubmesh();
        // A spider: a body and four legs a side, drawn on the chest.
        b.add(*MeshBuilder::sphere(0.035f), Vec3(0.0f, 0.32f, 0.125f), engine::identityQuat(),
              Vec3(0.8f, 1.3f, 0.3f));
        for (int side = -1; side <= 1; side += 2) {
            for (int leg = 0; leg < 4; ++leg) {
                const float tilt = (static_cast<float>(leg) - 1.5f) * 30.0f * static_cast<float>(side);
                b.add(*MeshBuilder::box(Vec3(0.09f, 0.008f, 0.008f)),
                      Vec3(0.045f * static_cast<float>(side), 0.32f, 0.128f),
                      engine::eulerDegrees(0, 0, tilt));
            }
        }
        break;
    }
    return b.build("torso");
}

enum class Headwear { StrawHat, Helmet, GoalieMask, Bald, SpiderMask };

// Near-black, so that it stays dark whatever colour of material multiplies it.
const Color kFeatureInk = hexColor(0x141010);

// A point on a sphere of `radius` round `centre`, seen `right` and `up` from its front pole.
Vec3 onSphere(const Vec3& centre, float radius, float right, float up) {
    const float forward = std::sqrt(std::max(radius * radius - right * right - up * up, 0.0f));
    return centre + Vec3(right, up, forward);
}

// Big dark oval eyes (the glint comes from the material's rim light), brows and a small mouth,
// tinted dark so that they share the face's submesh and material: a face costs no extra draw. Sized
// for the game camera 14 m away, where anything finer than the eyes disappears.
void addFace(MeshBuilder& b, const Vec3& centre, float radius, bool eyes, bool brows, bool mouth) {
    const auto stick = [&](const engine::Mesh& mesh, float right, float up, const Vec3& scale, float roll) {
        const Vec3 at = onSphere(centre, radius, right, up);
        const Quat facing = engine::lookRotation(glm::normalize(at - centre));
        b.add(mesh, at, facing * engine::eulerDegrees(0.0f, 0.0f, roll), scale, kFeatureInk);
    };
    const auto dot = MeshBuilder::sphere(1.0f, 12, 8);
    const auto bar = MeshBuilder::bevelledBox(Vec3(1.0f), 0.3f, 1);
    for (const float side : {-1.0f, 1.0f}) {
        if (eyes) {
            stick(*dot, side * 0.052f, 0.022f, Vec3(0.024f, 0.034f, 0.014f), 0.0f);
        }
        if (brows) {
            stick(*bar, side * 0.056f, 0.075f, Vec3(0.055f, 0.014f, 0.02f), side * -12.0f);
        }
    }
    if (mouth) {
        stick(*bar, 0.0f, -0.062f, Vec3(0.05f, 0.012f, 0.02f), 0.0f);
    }
}

// Submeshes: 0 the face, 1 the headwear, 2 its detail (hat band, cage, eyes, barcode).
MeshPtr headMesh(Headwear wear) {
    MeshBuilder b;
    const Vec3 centre(0.0f, kHeadCentre, 0.0f);
    b.add(*MeshBuilder::sphere(kHeadRadius), centre);
    b.add(*MeshBuilder::sphere(0.025f), centre + Vec3(0.0f, -0.01f, kHeadRadius)); // nose
    // The goalie's mask and the spider mask cover the face and draw their own eyes; the hitman's
    // sunglasses hide his.
    const bool faceShows = wear != Headwear::GoalieMask && wear != Headwear::SpiderMask;
    if (faceShows) {
        addFace(b, centre, kHeadRadius, wear != Headwear::Bald, true, true);
    }
    b.nextSubmesh();
    switch (wear) {
    case Headwear::StrawHat:
        b.add(*MeshBuilder::cylinder(0.25f, 0.015f), centre + Vec3(0.0f, 0.09f, 0.0f));
        b.add(*MeshBuilder::cylinder(0.13f, 0.10f), centre + Vec3(0.0f, 0.14f, 0.0f));
        b.nextSubmesh();
        b.add(*MeshBuilder::cylinder(0.133f, 0.03f), centre + Vec3(0.0f, 0.11f, 0.0f));
        break;
    case Headwear::Helmet:
        // A shell over the top and back, pushed back far enough to leave the eyes showing, and a cage
        // over the face.
        b.add(*MeshBuilder::sphere(kHeadRadius + 0.02f), centre + Vec3(0.0f, 0.03f, -0.04f),
              engine::identityQuat(), Vec3(1.0f, 0.9f, 1.0f));
        b.nextSubmesh();
        for (const float y : {-0.06f, -0.01f, 0.04f}) {
            b.add(*MeshBuilder::cylinder(0.006f, 0.2f, Axis::X), centre + Vec3(0.0f, y, kHeadRadius + 0.03f));
        }
        break;
    case Headwear::GoalieMask:
        b.add(*MeshBuilder::sphere(kHeadRadius + 0.015f), centre + Vec3(0.0f, 0.0f, 0.01f),
              engine::identityQuat(), Vec3(1.0f, 1.1f, 1.02f));
        b.nextSubmesh();
        for (const float x : {-0.05f, 0.0f, 0.05f}) {
            b.add(*MeshBuilder::cylinder(0.006f, 0.16f), centre + Vec3(x, -0.02f, kHeadRadius + 0.035f));
        }
        b.add(*MeshBuilder::cylinder(0.006f, 0.16f, Axis::X), centre + Vec3(0.0f, 0.0f, kHeadRadius + 0.04f));
        // The eye holes, in the cage's dark material.
        addFace(b, centre + Vec3(0.0f, 0.0f, 0.01f), kHeadRadius + 0.02f, true, false, false);
        break;
    case Headwear::Bald:
        // Sunglasses in front, the barcode on the back of the head.
        b.add(*MeshBuilder::box(Vec3(0.2f, 0.04f, 0.02f)), centre + Vec3(0.0f, 0.03f, kHeadRadius - 0.01f));
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(0.07f, 0.03f, 0.01f)), centre + Vec3(0.0f, 0.02f, -kHeadRadius));
        break;
    case Headwear::SpiderMask:
        b.add(*MeshBuilder::sphere(kHeadRadius + 0.006f), centre);
        b.nextSubmesh();
        for (int side = -1; side <= 1; side += 2) {
            b.add(*MeshBuilder::sphere(0.04f), centre + Vec3(0.05f * static_cast<float>(side), 0.03f, 0.12f),
                  engine::eulerDegrees(0, 0, 25.0f * static_cast<float>(side)), Vec3(1.0f, 0.6f, 0.3f));
        }
        break;
    }
    return b.build("head");
}

MeshPtr handMesh() {
    return MeshBuilder::sphere(0.06f, 16, 10);
}

enum class Footwear { Sandal, Skate, Sneaker, Shoe, Boot };

// Submeshes: 0 the shoe, 1 its sole, strap or blade. The foot's object sits 6 cm above the ground.
MeshPtr footMesh(Footwear wear) {
    MeshBuilder b;
    switch (wear) {
    case Footwear::Sandal:
        b.add(*MeshBuilder::bevelledBox(Vec3(0.1f, 0.06f, 0.22f), 0.025f), Vec3(0.0f, -0.015f, 0.05f));
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(0.12f, 0.02f, 0.24f)), Vec3(0.0f, -0.05f, 0.05f));
        b.add(*MeshBuilder::box(Vec3(0.11f, 0.025f, 0.03f)), Vec3(0.0f, 0.0f, 0.1f));
        break;
    case Footwear::Skate:
        b.add(*MeshBuilder::bevelledBox(Vec3(0.11f, 0.11f, 0.22f), 0.03f), Vec3(0.0f, 0.02f, 0.03f));
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(0.012f, 0.03f, 0.26f)), Vec3(0.0f, -0.05f, 0.03f));
        break;
    case Footwear::Sneaker:
        // Oversized on purpose: the shoes are the point of this kit.
        b.add(*MeshBuilder::bevelledBox(Vec3(0.15f, 0.1f, 0.3f), 0.045f), Vec3(0.0f, 0.0f, 0.07f));
        b.nextSubmesh();
        b.add(*MeshBuilder::bevelledBox(Vec3(0.16f, 0.035f, 0.31f), 0.015f), Vec3(0.0f, -0.045f, 0.07f));
        break;
    case Footwear::Shoe:
        b.add(*MeshBuilder::bevelledBox(Vec3(0.11f, 0.08f, 0.25f), 0.03f), Vec3(0.0f, -0.02f, 0.06f));
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(0.115f, 0.015f, 0.255f)), Vec3(0.0f, -0.055f, 0.06f));
        break;
    case Footwear::Boot:
        b.add(*MeshBuilder::bevelledBox(Vec3(0.12f, 0.14f, 0.24f), 0.04f), Vec3(0.0f, 0.01f, 0.04f));
        b.nextSubmesh();
        b.add(*MeshBuilder::box(Vec3(0.125f, 0.02f, 0.245f)), Vec3(0.0f, -0.055f, 0.04f));
        break;
    }
    return b.build("foot");
}

// The meshes every skin picks from, made once per build.
struct Meshes {
    MeshPtr pelvis = pelvisMesh(false);
    MeshPtr beltedPelvis = pelvisMesh(true);
    MeshPtr jersey = torsoMesh(TorsoStyle::Jersey);
    MeshPtr vest = torsoMesh(TorsoStyle::OpenVest);
    MeshPtr suit = torsoMesh(TorsoStyle::Suit);
    MeshPtr spiderSuit = torsoMesh(TorsoStyle::SpiderSuit);
    MeshPtr strawHat = headMesh(Headwear::StrawHat);
    MeshPtr helmet = headMesh(Headwear::Helmet);
    MeshPtr goalieMask = headMesh(Headwear::GoalieMask);
    MeshPtr bald = headMesh(Headwear::Bald);
    MeshPtr spiderMask = headMesh(Headwear::SpiderMask);
    MeshPtr upperArm = limbMesh(0.06f, kUpperArmLength, {});
    MeshPtr stripedUpperArm = limbMesh(0.06f, kUpperArmLength, {0.55f, 0.7f});
    MeshPtr lowerArm = limbMesh(0.052f, kLowerArmLength, {});
    MeshPtr cuffedLowerArm = limbMesh(0.052f, kLowerArmLength, {0.78f}, 0.016f);
    MeshPtr upperLeg = limbMesh(0.08f, kUpperLegLength, {});
    MeshPtr cuffedUpperLeg = limbMesh(0.08f, kUpperLegLength, {0.85f}, 0.018f);
    MeshPtr lowerLeg = limbMesh(0.068f, kLowerLegLength, {});
    MeshPtr stripedSock = limbMesh(0.068f, kLowerLegLength, {0.3f, 0.42f, 0.54f}, 0.014f);
    MeshPtr hand = handMesh();
    MeshPtr sandal = footMesh(Footwear::Sandal);
    MeshPtr skate = footMesh(Footwear::Skate);
    MeshPtr sneaker = footMesh(Footwear::Sneaker);
    MeshPtr shoe = footMesh(Footwear::Shoe);
    MeshPtr boot = footMesh(Footwear::Boot);
};

class SkinMaker {
public:
    explicit SkinMaker(SkinName name) { m_skin.Name = name; }

    SkinMaker& part(FighterSlot slot, const MeshPtr& mesh, std::vector<MaterialPtr> materials) {
        SkinPart& part = m_parts[static_cast<std::size_t>(slot)];
        part.Name = kSlotNames[static_cast<std::size_t>(slot)];
        part.Mesh = mesh;
        part.Materials = std::move(materials);
        return *this;
    }
    // The same mesh and materials on the left and right slot of a pair.
    SkinMaker& pair(FighterSlot left, FighterSlot right, const MeshPtr& mesh,
                    const std::vector<MaterialPtr>& materials) {
        return part(left, mesh, materials).part(right, mesh, materials);
    }
    std::shared_ptr<const SkinInfo> make() {
        m_skin.Skins.assign(m_parts.begin(), m_parts.end());
        return std::make_shared<const SkinInfo>(std::move(m_skin));
    }

private:
    static constexpr std::array<const char*, kFighterSlotCount> kSlotNames{
        "Hips",       "Torso",      "Head",       "UpperArm_L", "LowerArm_L",
        "UpperArm_R", "LowerArm_R", "UpperLeg_L", "LowerLeg_L", "UpperLeg_R",
        "LowerLeg_R", "Hand_L",     "Hand_R",     "Foot_L",     "Foot_R"};
    SkinInfo m_skin;
    std::array<SkinPart, kFighterSlotCount> m_parts;
};

using S = FighterSlot;

// A hockey kit in team colours: striped jersey and socks, dark pants, gloves, a helmet (or the
// goalie's mask) and skates (or sneakers).
struct HockeyKit {
    SkinName name;
    std::uint32_t jersey;
    std::uint32_t stripe;
    std::uint32_t pants;
    std::uint32_t helmet;
    std::uint32_t gloves;
    bool goalie;
    bool sneakers;
};

std::shared_ptr<const SkinInfo> hockeySkin(const Meshes& m, const HockeyKit& kit, const MaterialPtr& skin) {
    const MaterialPtr jersey = toon(kit.jersey);
    const MaterialPtr stripe = toon(kit.stripe);
    const MaterialPtr pants = toon(kit.pants);
    const MaterialPtr helmet = lit(kit.helmet);
    const MaterialPtr gloves = toon(kit.gloves);
    const MaterialPtr cage = lit(kit.goalie ? 0x202020 : 0xB0B8C0);
    SkinMaker maker(kit.name);
    maker.part(S::Hips, m.beltedPelvis, {pants, stripe})
        .part(S::Torso, m.jersey, {jersey, stripe, stripe})
        .part(S::Head, kit.goalie ? m.goalieMask : m.helmet, {skin, helmet, cage})
        .pair(S::UpperArmL, S::UpperArmR, m.stripedUpperArm, {jersey, stripe})
        .pair(S::LowerArmL, S::LowerArmR, m.cuffedLowerArm, {jersey, gloves})
        .pair(S::UpperLegL, S::UpperLegR, m.cuffedUpperLeg, {pants, stripe})
        .pair(S::LowerLegL, S::LowerLegR, m.stripedSock, {jersey, stripe})
        .pair(S::HandL, S::HandR, m.hand, {gloves});
    if (kit.sneakers) {
        maker.pair(S::FootL, S::FootR, m.sneaker, {toon(kit.stripe), toon(0xFFFFFF)});
    } else {
        maker.pair(S::FootL, S::FootR, m.skate, {toon(0x1A1A1A), lit(0xD8DEE4)});
    }
    return maker.make();
}

} // namespace

std::vector<std::shared_ptr<const SkinInfo>> buildFighterSkins() {
    const Meshes m;
    const MaterialPtr skin = toon(0xF1C27D);
    const MaterialPtr paleSkin = toon(0xF5D6C6);
    std::vector<std::shared_ptr<const SkinInfo>> skins;

    const MaterialPtr straw = toon(0xF2D16B);
    const MaterialPtr vestRed = toon(0xD32F2F);
    const MaterialPtr shortsBlue = toon(0x2F5DA8);
    skins.push_back(SkinMaker(SkinName::Luffy)
                        .part(S::Hips, m.beltedPelvis, {shortsBlue, toon(0xF9C80E)})
                        .part(S::Torso, m.vest, {skin, vestRed, toon(0xF9C80E)})
                        .part(S::Head, m.strawHat, {skin, straw, toon(0xC62828)})
                        .pair(S::UpperArmL, S::UpperArmR, m.upperArm, {skin})
                        .pair(S::LowerArmL, S::LowerArmR, m.lowerArm, {skin})
                        .pair(S::UpperLegL, S::UpperLegR, m.cuffedUpperLeg, {shortsBlue, toon(0xFFFFFF)})
                        .pair(S::LowerLegL, S::LowerLegR, m.lowerLeg, {skin})
                        .pair(S::HandL, S::HandR, m.hand, {skin})
                        .pair(S::FootL, S::FootR, m.sandal, {skin, toon(0x8D5A2B)})
                        .make());

    const std::array<HockeyKit, 5> kits{{
        {SkinName::Hockey, 0xC62828, 0xFFFFFF, 0x212121, 0x1A237E, 0x8D2020, false, false},
        {SkinName::Hockey01, 0x1565C0, 0xFFD600, 0x0D1B3E, 0xFFD600, 0x1565C0, false, false},
        {SkinName::Hockey02, 0x2E7D32, 0xFFFFFF, 0x1B3D1E, 0xF5F5F5, 0xFFFFFF, true, false},
        {SkinName::Hockey03, 0x212121, 0xFF6D00, 0x111111, 0xFF6D00, 0xFF6D00, false, false},
        {SkinName::Hockey_Shoes, 0xF5F5F5, 0xE53935, 0x616161, 0xE53935, 0xE53935, false, true},
    }};
    for (const HockeyKit& kit : kits) {
        skins.push_back(hockeySkin(m, kit, skin));
    }

    const MaterialPtr suit = toon(0x1C1C1C);
    const MaterialPtr shirt = toon(0xF5F5F5);
    skins.push_back(SkinMaker(SkinName::Hitman)
                        .part(S::Hips, m.pelvis, {suit})
                        .part(S::Torso, m.suit, {suit, shirt, toon(0xB71C1C)})
                        .part(S::Head, m.bald, {paleSkin, lit(0x101010), toon(0x101010)})
                        .pair(S::UpperArmL, S::UpperArmR, m.upperArm, {suit})
                        .pair(S::LowerArmL, S::LowerArmR, m.cuffedLowerArm, {suit, shirt})
                        .pair(S::UpperLegL, S::UpperLegR, m.upperLeg, {suit})
                        .pair(S::LowerLegL, S::LowerLegR, m.lowerLeg, {suit})
                        .pair(S::HandL, S::HandR, m.hand, {paleSkin})
                        .pair(S::FootL, S::FootR, m.shoe, {lit(0x0A0A0A), toon(0x3E2723)})
                        .make());

    const MaterialPtr spiderRed = toon(0xD50000);
    const MaterialPtr spiderBlue = toon(0x1E3A8A);
    skins.push_back(SkinMaker(SkinName::Spiderman)
                        .part(S::Hips, m.pelvis, {spiderBlue})
                        .part(S::Torso, m.spiderSuit, {spiderRed, spiderBlue, toon(0x111111)})
                        .part(S::Head, m.spiderMask, {spiderRed, spiderRed, lit(0xFFFFFF)})
                        .pair(S::UpperArmL, S::UpperArmR, m.stripedUpperArm, {spiderRed, spiderBlue})
                        .pair(S::LowerArmL, S::LowerArmR, m.lowerArm, {spiderRed})
                        .pair(S::UpperLegL, S::UpperLegR, m.upperLeg, {spiderBlue})
                        .pair(S::LowerLegL, S::LowerLegR, m.lowerLeg, {spiderRed})
                        .pair(S::HandL, S::HandR, m.hand, {spiderRed})
                        .pair(S::FootL, S::FootR, m.boot, {spiderRed, toon(0x7F0000)})
                        .make());
    return skins;
}

} // namespace ka::content
