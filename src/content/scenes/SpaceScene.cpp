/*
 * Assembles a floating arena from fixed tables of decks, bridges and hover discs, plus kill zones
 * worked out in code. The build starts an ArenaScene from the plan and uses the two parents it
 * hands out: standing geometry and scenery go under world, platforms and kill zones under hazards,
 * and finish comes after all of them. Decks, bridges and docked discs share a top at y = 0, so
 * moving one means keeping that height and the small overlaps or gaps to its neighbours. The star
 * field uses a fixed seed, so nothing carries over from one load to the next.
 */
#include "content/scenes/SpaceScene.h"

#include "content/scenes/ArenaBuilder.h"
#include "content/scenes/ArenaHazards.h"
#include "content/scenes/ArenaMeshes.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/ArenaTextures.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleEmitter.h"

#include <random>
#include <string>

namespace ka::content {

using engine::Color;
using engine::hexColor;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Shared by the deck slab and by everything hung beneath it. Hull, drive and flame offsets all
// start from minus this value, so changing it moves them together and opens no gap under the slab.
constexpr float kDeckThickness = 0.8f;
const Color kEdgeGlow = hexColor(0x3FE3FF);

// A floating deck: a flat polygon outline with its top at y = 0 at `centre`.
struct Deck {
    const char* name;
    // Keep y at 0: the bridges, crates and emblem use absolute heights and would not follow a
    // raised deck.
    Vec3 centre;
    // Also sets the number of sides of the hull cone, so the underside has the same count of faces
    // as the top.
    int corners;
    float radius;
    // Turns the polygon so that a flat side, not a corner, meets a bridge. The main deck's corners
    // are 45 degrees apart, so starting at 22.5 puts its flat sides 9 * cos(22.5) = 8.3 from the
    // centre.
    float startDegrees;
};
// The main octagon, with its flat sides facing the four axes, and two satellites.
const Deck kDecks[] = {
    {"MainDeck", {0.0f, 0.0f, 0.0f}, 8, 9.0f, 22.5f},
    {"NorthDeck", {0.0f, 0.0f, 14.3f}, 6, 3.4f, 0.0f},
    {"WestDeck", {-14.1f, 0.0f, -1.5f}, 6, 3.2f, 30.0f},
};
// Bridges: centre and size of each walkway between decks.
const struct {
    // y is minus half the thickness, -0.2 for a slab 0.4 thick, which brings the top to 0. The
    // first bridge covers z from 8.2 to 11.6 while the main deck ends at 8.3, so its end tucks
    // into the deck and leaves no gap to fall through.
    Vec3 centre;
    // The longer of x and z is taken as the walking direction when the edge lights are laid.
    Vec3 size;
} kBridges[] = {
    {{0.0f, -0.2f, 9.9f}, {2.2f, 0.4f, 3.4f}},
    {{-9.8f, -0.2f, -0.8f}, {3.6f, 0.4f, 2.2f}},
};

// Two hover discs docked at the main deck's open sides, ferrying riders out into space and back.
const std::vector<MovingPlatformPlacement> kFerries{
    {{10.4f, 0.0f, 0.0f},
     {3.8f, 0.35f, 3.8f},
     {{{9.0f, 0.0f, 0.0f}, 4.0f, engine::Ease::InOutSine},
      {{9.0f, 0.0f, 0.0f}, 1.5f, engine::Ease::Linear},
      {{0.0f, 0.0f, 0.0f}, 4.0f, engine::Ease::InOutSine},
      {{0.0f, 0.0f, 0.0f}, 2.0f, engine::Ease::Linear}}},
    {{-7.3f, 0.0f, -7.3f},
     {3.8f, 0.35f, 3.8f},
     {{{0.0f, 0.0f, 0.0f}, 3.0f, engine::Ease::Linear},
      {{-6.0f, 1.5f, -6.0f}, 4.0f, engine::Ease::InOutSine},
      {{-6.0f, 1.5f, -6.0f}, 1.5f, engine::Ease::Linear},
      {{0.0f, 0.0f, 0.0f}, 4.0f, engine::Ease::InOutSine}}},
};

// The void below the decks, in four quarters that each push a victim out and away from the middle
// with its gravity off, so it drifts off among the stars.
std::vector<KillZonePlacement> voidZones() {
    std::vector<KillZonePlacement> zones;
    const Vec3 outward[4] = {
        {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
    for (const Vec3& out : outward) {
        KillZonePlacement zone;
        // Swapping x and z gives the axis across the push. The abs matters for the two negative
        // directions, because the result is used as a size.
        const Vec3 across = glm::abs(Vec3(out.z, 0.0f, out.x));
        zone.center = out * 40.0f + Vec3(0.0f, -7.0f, 0.0f);
        // For out = (1, 0, 0) the centre is (40, -7, 0) and the size (80, 6, 160): x from 0 to 80,
        // z from -80 to 80, y from -10 to -4. The four boxes together cover 80 units each way from
        // the middle, and neighbouring ones overlap away from the axes.
        zone.size = glm::abs(out) * 80.0f + across * 160.0f + Vec3(0.0f, 6.0f, 0.0f);
        zone.disableGravity = true;
        zone.addForce = true;
        // For +x this is (60, 15, 0): mostly outward, with a quarter as much lift so the body also
        // rises slowly while it leaves.
        zone.force = (out * 1.0f + Vec3(0.0f, 0.25f, 0.0f)) * 60.0f;
        zones.push_back(zone);
    }
    return zones;
}

// Holds the settings that ArenaScene is constructed from. Each spawn is a position and a yaw in
// degrees that turns the fighter inward: 180 on the north deck looks back along -z, and 90 on the
// west deck looks along +x, both towards the main deck.
ArenaPlan plan() {
    ArenaPlan p;
    p.map = Scene::Space;
    p.look.skyTop = hexColor(0x070816);
    p.look.skyHorizon = hexColor(0x2A1856);
    p.look.skyBottom = hexColor(0x04050C);
    p.look.fog = true;
    p.look.fogColor = hexColor(0x140E2C);
    // Starts beyond the walkable area and ends past the star sphere, whose radius is 300.
    p.look.fogStart = 60.0f;
    p.look.fogEnd = 420.0f;
    p.look.ambient = hexColor(0x4A4F78);
    p.look.sunColor = hexColor(0xE4ECFF);
    p.look.sunIntensity = 1.1f;
    p.look.sunPitch = 48.0f;
    p.look.sunYaw = -35.0f;
    p.look.shadowStrength = 0.7f;
    p.look.overviewPoint = Vec3(-2.0f, 0.0f, 3.0f);
    p.look.overviewDistance = 31.0f;
    p.delayEndGame = 2.0f;
    p.forceUpPlayer = true;
    p.forceUpBot = true;
    // Raising this calls for a look at the spawn list as well, which has five places.
    p.botCount = 3;
    // Near the rim of the main deck and on the north deck: the fights start close to the void.
    p.spawns = {{{0.0f, 0.0f, -4.6f}, 0.0f},
                {{-5.0f, 0.0f, 2.0f}, 120.0f},
                {{5.0f, 0.0f, 2.6f}, -120.0f},
                {{0.0f, 0.0f, 14.0f}, 180.0f},
                {{-14.0f, 0.0f, -1.5f}, 90.0f}};
    return p;
}

// Returns a new material on each call, so decks and discs can have their own tint over the same
// panel pattern and rim light.
std::shared_ptr<Material> metal(const Color& tint) {
    auto material = Material::create(tint, Material::Shading::Lit);
    material->texture = ArenaTextures::metalPanels(hexColor(0x8C96A6), hexColor(0x353B47));
    material->rimColor = hexColor(0x9FD8FF);
    material->rimStrength = 0.35f;
    return material;
}

// Builds one deck with its hull, drive, flame and edge lights. The outline and meshes are made
// round the origin and then placed at deck.centre, so the same code serves any position. The three
// materials belong to the caller and are shared between decks.
void buildDeck(const Deck& deck, engine::Transform& world, const std::shared_ptr<Material>& plates,
               const std::shared_ptr<Material>& hull, const std::shared_ptr<Material>& glow) {
    const std::vector<Vec2> outline = ArenaMeshes::circle(deck.corners, deck.radius, deck.startDegrees);
    ArenaBuilder::groundOutline(deck.name, world, deck.centre, outline,
                                ArenaMeshes::slab(outline, kDeckThickness, 4.0f), {plates});

    // The underside: a tapering hull with a glowing drive at its tip.
    MeshBuilder under;
    // The cone is 1.1 radii high and centred on its middle, so dropping it by the slab thickness
    // plus 0.55 radii puts its base against the slab. The 180 degree turn points the tip down. For
    // the main deck it runs from y = -0.8 to -10.7, and the drive is set at -10.25, just above the
    // tip.
    under.add(*MeshBuilder::cone(deck.radius * 0.98f, deck.radius * 1.1f, MeshBuilder::Axis::Y, deck.corners),
              Vec3(0.0f, -kDeckThickness - deck.radius * 0.55f, 0.0f),
              engine::eulerDegrees(180.0f, deck.startDegrees + 90.0f, 0.0f));
    ArenaBuilder::decoration("Hull", world, under.build("hull"), {hull}, deck.centre, engine::identityQuat(),
                             Vec3(1.0f), false);
    ArenaBuilder::decoration("Drive", world, MeshBuilder::cylinder(deck.radius * 0.16f, 0.5f), {glow},
                             deck.centre + Vec3(0.0f, -kDeckThickness - deck.radius * 1.05f, 0.0f),
                             engine::identityQuat(), Vec3(1.0f), false);
    engine::GameObject* exhaust = engine::GameObject::create("DriveGlow", &world);
    // A 90 degree turn about x points the emitter's local z axis straight down, away from the
    // deck. The smoke and embers of the volcano map use -90 to point up.
    exhaust->transform().setPositionAndRotation(deck.centre +
                                                    Vec3(0.0f, -kDeckThickness - deck.radius * 1.15f, 0.0f),
                                                engine::eulerDegrees(90.0f, 0.0f, 0.0f));
    auto* flame = exhaust->addComponent<engine::ParticleEmitter>();
    flame->emissionRate = 30.0f;
    flame->lifetime = {0.4f, 0.7f};
    flame->speed = {3.0f, 4.5f};
    // Scales with the deck, so the flame fits its drive: 1.8 to 2.7 on the main deck, 0.68 to 1.02
    // on the north deck.
    flame->size = {deck.radius * 0.2f, deck.radius * 0.3f};
    flame->endSize = 0.2f;
    flame->coneAngle = 8.0f;
    flame->radius = deck.radius * 0.1f;
    flame->additive = true;
    flame->colorA = hexColor(0x6FE8FF);
    flame->colorB = hexColor(0x3A7BFF);
    // Ends at zero alpha, so particles fade out and do not vanish at full brightness.
    flame->colorOverLifetime = {{0.0f, engine::Color(1.0f)}, {1.0f, engine::Color(0.3f, 0.2f, 1.0f, 0.0f)}};

    // Light strips along every edge of the top.
    MeshBuilder strips;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last corner back to the first; without it the closing edge would
        // read past the end of the outline.
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec2 along = b - a;
        // Pulls the midpoint slightly towards the centre, so the strip lies on the deck and does
        // not hang over its edge. On the main deck that is 8.19 against an edge at 8.31.
        const Vec2 middle = (a + b) * 0.5f * 0.985f;
        // The box is built along x and then turned along the edge. A positive turn about the up
        // axis carries x towards -z, hence the minus: an edge running along +z gives -90 degrees.
        // The 0.96 leaves a small break between strips at the corners.
        strips.add(*MeshBuilder::box(Vec3(glm::length(along) * 0.96f, 0.06f, 0.14f)),
                   Vec3(middle.x, 0.02f, middle.y),
                   glm::angleAxis(std::atan2(-along.y, along.x), engine::kUp));
        strips.add(*MeshBuilder::box(Vec3(glm::length(along) * 0.97f, 0.08f, 0.05f)),
                   Vec3(middle.x * 1.01f, -kDeckThickness * 0.5f, middle.y * 1.01f),
                   glm::angleAxis(std::atan2(-along.y, along.x), engine::kUp));
    }
    ArenaBuilder::decoration("EdgeLights", world, strips.build("edge lights"), {glow}, deck.centre,
                             engine::identityQuat(), Vec3(1.0f), false);
}

void buildDecks(engine::Transform& world) {
    // One set of materials is made here and handed to all decks, and the bridges reuse the plates
    // and glow.
    auto plates = metal(engine::kWhite);
    auto hull = Material::create(hexColor(0x3A4150), Material::Shading::Lit);
    hull->rimColor = hexColor(0x7FB8FF);
    hull->rimStrength = 0.5f;
    auto glow = Material::create(kEdgeGlow, Material::Shading::Unlit);
    for (const Deck& deck : kDecks) {
        buildDeck(deck, world, plates, hull, glow);
    }
    int index = 0;
    for (const auto& bridge : kBridges) {
        ArenaBuilder::groundSlab("Bridge" + std::to_string(index++), world, bridge.centre, bridge.size,
                                 plates, 4.0f, 0.05f);
        MeshBuilder rails;
        // The first bridge is 2.2 by 3.4, so its lights run along z at x = -1.1 and 1.1. The
        // second is 3.6 by 2.2, so its lights run along x.
        const bool alongZ = bridge.size.z > bridge.size.x;
        for (const float side : {-1.0f, 1.0f}) {
            // The offset is from the bridge centre at -0.2, so 0.22 puts the strip's middle at y =
            // 0.02, just proud of the walking surface.
            const Vec3 offset = alongZ ? Vec3(side * bridge.size.x * 0.5f, 0.22f, 0.0f)
                                       : Vec3(0.0f, 0.22f, side * bridge.size.z * 0.5f);
            rails.add(*MeshBuilder::box(alongZ ? Vec3(0.06f, 0.05f, bridge.size.z)
                                               : Vec3(bridge.size.x, 0.05f, 0.06f)),
                      offset);
        }
        ArenaBuilder::decoration("BridgeLights", world, rails.build("bridge lights"), {glow}, bridge.centre,
                                 engine::identityQuat(), Vec3(1.0f), false);
    }

    // Cargo on the main deck: low crates to duck behind and a beacon pylon.
    auto crate = Material::create(engine::kWhite, Material::Shading::Lit);
    crate->texture = ArenaTextures::hazardStripes(hexColor(0xF2A33A), hexColor(0x3A3F4A));
    const std::pair<Vec3, float> crates[] = {
        {{-3.2f, 0.0f, -1.0f}, 15.0f}, {{3.6f, 0.0f, -1.6f}, -20.0f}, {{0.2f, 0.0f, 4.6f}, 45.0f}};
    int crateIndex = 0;
    for (const auto& [at, yaw] : crates) {
        const Vec3 size(1.3f, 1.0f, 1.3f);
        // The box is centred on its origin, so it is raised by half its height to stand on the
        // deck. The collider is given the same offset below; the two have to change together or
        // the crate would be solid where it is not drawn.
        auto mesh = MeshBuilder()
                        .add(*ArenaMeshes::tiledBox(size, 1.3f, 0.08f), Vec3(0.0f, size.y * 0.5f, 0.0f))
                        .build("crate");
        ArenaBuilder::solidProp("Crate" + std::to_string(crateIndex++), world, at, mesh, {crate}, size,
                                Vec3(0.0f, size.y * 0.5f, 0.0f), engine::eulerDegrees(0.0f, yaw, 0.0f));
    }
    // The emblem in the middle of the main deck: a ring of light.
    ArenaBuilder::decoration("Emblem", world, MeshBuilder::torus(2.0f, 0.08f, 40, 6), {glow},
                             Vec3(0.0f, 0.01f, 0.0f), engine::identityQuat(), Vec3(1.0f, 0.2f, 1.0f), false);
}

// Makes a disc whose origin is the centre of its top, so a placement at y = 0 docks level with the
// deck. The body and the cone beneath it form the first submesh and the two light rings the
// second, so the caller must pass metal first and glow second. The radius comes from size.x alone,
// so the disc matches its placement only while size.x and size.z are equal.
std::shared_ptr<Mesh> discMesh(const MovingPlatformPlacement& placement) {
    const float radius = placement.size.x * 0.5f, height = placement.size.y;
    return MeshBuilder()
        .add(*MeshBuilder::cylinder(radius, height, MeshBuilder::Axis::Y, 24),
             Vec3(0.0f, -height * 0.5f, 0.0f))
        .add(*MeshBuilder::cone(radius * 0.8f, 0.7f, MeshBuilder::Axis::Y, 24),
             Vec3(0.0f, -height - 0.35f, 0.0f), engine::eulerDegrees(180.0f, 0.0f, 0.0f), Vec3(1.0f),
             hexColor(0x5A6478))
        .nextSubmesh()
        .add(*MeshBuilder::torus(radius - 0.12f, 0.06f, 24, 6), Vec3(0.0f, 0.0f, 0.0f),
             engine::identityQuat(), Vec3(1.0f, 0.5f, 1.0f))
        .add(*MeshBuilder::torus(radius * 0.7f, 0.08f, 24, 6), Vec3(0.0f, -height - 0.2f, 0.0f))
        .build("hover disc");
}

// Stars on a far sphere, a ringed planet with its moon and pale nebula clouds: all unlit scenery.
void buildSky(engine::Transform& world) {
    // A fixed seed gives the same sky on each load. Adding or removing a draw inside the loop
    // changes the stars that follow.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    MeshBuilder stars;
    auto point = MeshBuilder::sphere(1.0f, 4, 2);
    const Color tints[] = {hexColor(0xFFFFFF), hexColor(0xCFE0FF), hexColor(0xFFE8C8), hexColor(0xBFD4FF)};
    for (int i = 0; i < 1600; ++i) {
        Vec3 direction(unit(random), unit(random), unit(random));
        // A vector this close to zero has no dependable direction and would divide by almost
        // nothing when normalized. Skipped draws are not repeated, so 1600 is the upper limit on
        // stars.
        if (glm::length(direction) < 0.1f) {
            continue;
        }
        direction = glm::normalize(direction);
        // The sixth power keeps most stars small with a few large ones: a draw of 0.5 gives 0.37,
        // while a draw of 1 gives 1.55.
        const float size = 0.35f + 1.2f * std::pow(std::abs(unit(random)), 6.0f);
        // Stars are merged into one mesh with their tint stored in it, so the whole sky needs one
        // object and one white material.
        stars.add(*point, direction * 300.0f, engine::identityQuat(), Vec3(size), tints[i % 4]);
    }
    ArenaBuilder::decoration("Stars", world, stars.build("stars"),
                             {Material::create(engine::kWhite, Material::Shading::Unlit)}, Vec3(0.0f),
                             engine::identityQuat(), Vec3(1.0f), false);

    auto bands = Material::create(engine::kWhite, Material::Shading::Lit);
    bands->texture = ArenaTextures::planetBands(hexColor(0xB4643C), hexColor(0xF0D2A0), 3);
    bands->rimColor = hexColor(0xFFB070);
    bands->rimStrength = 0.6f;
    // Shared by the planet and its rings, which also use the same tilt, so the rings stay centred
    // on it and in its equatorial plane.
    const Vec3 planet(70.0f, -55.0f, 150.0f);
    ArenaBuilder::decoration("Planet", world, MeshBuilder::sphere(38.0f, 48, 32), {bands}, planet,
                             engine::eulerDegrees(15.0f, 0.0f, 20.0f), Vec3(1.0f), false);
    auto ring = Material::create(engine::Color(0.95f, 0.85f, 0.7f, 0.55f), Material::Shading::Unlit);
    ring->transparent = true;
    // The flattened ring is thin and may be seen from either face, so both are drawn.
    ring->doubleSided = true;
    ArenaBuilder::decoration("Rings", world, MeshBuilder::torus(62.0f, 10.0f, 64, 4), {ring}, planet,
                             engine::eulerDegrees(15.0f, 0.0f, 20.0f), Vec3(1.0f, 0.03f, 1.0f), false);
    auto moon = Material::create(hexColor(0xA9B4C8));
    moon->texture = engine::Texture::noise(64, hexColor(0x8C96A8), hexColor(0xC8D0DC), 9, 6);
    ArenaBuilder::decoration("Moon", world, MeshBuilder::sphere(9.0f, 24, 16), {moon},
                             Vec3(-70.0f, -30.0f, 110.0f));
}

} // namespace

void SpaceScene::build(engine::Scene& /*scene*/, const MapOptions& options) {
    ArenaScene arena(plan(), options);
    buildDecks(arena.world());
    buildSky(arena.world());

    auto discMetal = metal(hexColor(0xD6DEEA));
    auto glow = Material::create(kEdgeGlow, Material::Shading::Unlit);
    // Each route starts and ends at zero offset, and two equal points in a row make the disc wait.
    // The first disc is docked at x = 10.4 with radius 1.9, so its near edge at 8.5 stops about
    // 0.2 short of the deck. The two loops last 11.5 and 12.5, so the discs do not stay in step.
    for (const MovingPlatformPlacement& ferry : kFerries) {
        ArenaHazards::movingPlatform(ferry, arena.hazards(), discMesh(ferry), {discMetal, glow});
    }
    for (const KillZonePlacement& zone : voidZones()) {
        ArenaHazards::killZone(zone, arena.hazards());
    }
    // Called last, once the geometry and hazards are in place.
    arena.finish();
}

void SpaceScene::registerWith(engine::SceneManager& scenes, MapOptions options) {
    // The lambda keeps its own copy of the options, because it runs when the scene is loaded,
    // after this function's parameter is gone.
    scenes.registerScene(std::string(kName), [options](engine::Scene& scene) { build(scene, options); });
}

} // namespace ka::content
