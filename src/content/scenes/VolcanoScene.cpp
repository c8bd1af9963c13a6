/*
 * Assembles a lava arena from fixed tables of rocks, causeways, flames and stun traps. The build
 * makes an ArenaScene from the plan, adds the ground and surroundings under its world parent, then
 * the flames, traps and lava kill zone under hazards, and calls finish last. Outlines, boulders,
 * cracks and spires are generated from fixed seeds, so the random shapes come out alike on each
 * load. The walking surface is at y = 0 and the lava's height is one shared constant, from which
 * the kill zone, the lake and the scenery standing in it are placed.
 */
#include "content/scenes/VolcanoScene.h"

#include "content/scenes/ArenaBuilder.h"
#include "content/scenes/ArenaHazards.h"
#include "content/scenes/ArenaMeshes.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/ArenaTextures.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleEmitter.h"

#include <cmath>
#include <random>
#include <string>

namespace ka::content {

using engine::Color;
using engine::hexColor;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;

namespace {

// Moves the lake, kill zone, catch floor, spires, volcano and embers together. The rocks do not
// follow: they reach down to -4.0, so 1.4 of each is submerged now, and lava lower than that would
// show their undersides.
constexpr float kLavaLevel = -2.6f;
// Islands reach down into the lava, so their sides glow where they meet it.
constexpr float kIslandDepth = 4.0f;

// A rock island: a rough outline of `radius` round `centre` (its top at centre.y).
struct Island {
    const char* name;
    // The outline is made round the origin and moved here. Flames, traps, boulders and spawns have
    // absolute positions, so they must be moved along with an island.
    Vec3 centre;
    // A mean, not a limit: the rough outline varies between 0.86 and 1.14 times this, or about 7.6
    // to 10.0 for the main rock.
    float radius;
    // Fixes the outline's shape. Another seed moves the rim, so check whatever stands near it and
    // the causeway joins.
    std::uint32_t seed;
};
const Island kIslands[] = {
    {"MainRock", {0.0f, 0.0f, 0.0f}, 8.8f, 3},
    {"EastRock", {15.2f, 0.0f, 2.5f}, 3.6f, 5},
    {"SouthWestRock", {-12.0f, 0.0f, -8.5f}, 3.3f, 8},
};
// Rock causeways between the islands: centre, size, turn about the vertical.
const struct {
    // Placed so that both ends stay inside the rocks even where the outline is at its narrowest.
    // The first causeway is centred 10.1 from the middle and 5.6 long, so it runs from 7.3 to
    // 12.9, while the main rock reaches at least 7.4 and the east rock begins at 12.3 or nearer.
    Vec3 centre;
    Vec3 size;
    // In degrees, and negative because a positive turn about the up axis carries x towards -z. The
    // south-west rock lies at (-12, -8.5), a slope of 35.3 degrees, so -35.3 lines the causeway up
    // with it.
    float yaw;
} kCauseways[] = {
    {{10.0f, -0.25f, 1.65f}, {5.6f, 0.5f, 2.4f}, -9.5f},
    {{-8.0f, -0.25f, -5.7f}, {5.6f, 0.5f, 2.3f}, -35.3f},
};

const std::vector<FlamePlacement> kFlames{
    {{-5.6f, 0.0f, 4.2f}, 1.0f}, {{6.0f, 0.0f, 4.8f}, 0.9f},    {{5.2f, 0.0f, -5.6f}, 1.1f},
    {{16.2f, 0.0f, 4.4f}, 0.8f}, {{-12.8f, 0.0f, -9.8f}, 0.9f},
};

// Three stun traps: one with two rocks, one with a lava bomb that is put back after every burst, and
// one on the east rock with a rock and a bomb that stay where they fall.
const std::vector<StunTrapPlacement> kStunTraps{
    {{-2.8f, 0.0f, 2.8f},
     {2.0f, 0.5f, 2.0f},
     4.0f,
     false,
     0.0f,
     {{StunSourcePlacement::Kind::Normal, {-2.4f, 7.5f, 3.3f}, {0.0f, -20.0f, 0.0f}},
      {StunSourcePlacement::Kind::Normal, {-3.3f, 8.0f, 2.2f}, {0.0f, -20.0f, 0.0f}}}},
    {{4.6f, 0.0f, -4.4f},
     {2.0f, 0.5f, 2.0f},
     5.0f,
     true,
     1.0f,
     {{StunSourcePlacement::Kind::Explosion, {4.6f, 8.0f, -4.4f}, {0.0f, -10.0f, 0.0f}, 2.5f, 450.0f}}},
    {{15.0f, 0.0f, 2.2f},
     {2.0f, 0.5f, 2.0f},
     4.0f,
     false,
     0.0f,
     {{StunSourcePlacement::Kind::Normal, {15.4f, 7.5f, 2.6f}, {0.0f, -20.0f, 0.0f}},
      {StunSourcePlacement::Kind::Explosion, {14.6f, 8.0f, 1.8f}, {0.0f, -10.0f, 0.0f}, 2.5f, 450.0f}}},
};
// Spans y from -4.5 to -2.5, so its top is 0.1 above the lava surface and a body is caught as it
// touches the lake. The catch floor is centred at -5.1 and 1 thick, so its top at -4.6 lies just
// beneath this zone and a body passes through the zone before landing.
const KillZonePlacement kLava{{0.0f, kLavaLevel - 0.9f, 0.0f}, {240.0f, 2.0f, 240.0f}};

// Holds the settings that ArenaScene is constructed from. Each spawn is a position and a yaw in
// degrees facing inward: the one at (0, 0, -3.4) looks along +z with yaw 0, and the one on the
// east rock looks along -x with yaw -90.
ArenaPlan plan() {
    ArenaPlan p;
    p.map = Scene::Volcano;
    p.look.skyTop = hexColor(0x2A0E0B);
    p.look.skyHorizon = hexColor(0xB0441E);
    p.look.skyBottom = hexColor(0x3A0E06);
    p.look.fogColor = hexColor(0x5E2014);
    p.look.fogStart = 30.0f;
    p.look.fogEnd = 150.0f;
    p.look.ambient = hexColor(0x7A4A40);
    p.look.sunColor = hexColor(0xFFB48A);
    p.look.sunIntensity = 0.9f;
    p.look.sunPitch = 55.0f;
    p.look.sunYaw = 25.0f;
    p.look.overviewPoint = Vec3(1.0f, 0.0f, -1.0f);
    p.look.overviewDistance = 27.0f;
    p.delayEndGame = 2.0f;
    p.forceUpPlayer = true;
    p.forceUpBot = true;
    // Keep the spawn list in mind when raising this; it has six places.
    p.botCount = 4;
    // Round the rim of the main rock and on the east rock: the fights start close to the lava.
    p.spawns = {{{0.0f, 0.0f, -3.4f}, 0.0f},  {{-6.2f, 0.0f, 1.2f}, 100.0f}, {{6.2f, 0.0f, -1.2f}, -80.0f},
                {{1.0f, 0.0f, 6.4f}, 180.0f}, {{15.6f, 0.0f, 3.0f}, -90.0f}, {{-12.0f, 0.0f, -8.5f}, 45.0f}};
    return p;
}

// Returns 16 corners round the origin, 22.5 degrees apart and in order of rising angle. Keep that
// order: the causeway outlines run the same way round.
std::vector<Vec2> roughOutline(const Island& island) {
    std::mt19937 random(island.seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vec2> outline;
    constexpr int kCorners = 16;
    // Drawn before the loop, so one phase holds for the whole outline and turns its three broad
    // bulges differently for each seed.
    const float phase = unit(random) * 3.0f;
    for (int i = 0; i < kCorners; ++i) {
        const float angle = engine::kPi * 2.0f * static_cast<float>(i) / kCorners;
        // Two kinds of roughness add up: a smooth wave of 9 percent with three bulges, and up to 5
        // percent of separate jitter per corner. Together they stay far below the radius, so the
        // outline cannot cross itself.
        const float r =
            island.radius * (1.0f + 0.09f * std::sin(angle * 3.0f + phase) + 0.05f * unit(random));
        outline.emplace_back(std::cos(angle) * r, std::sin(angle) * r);
    }
    return outline;
}

// Colours the island's sides from dark rock at the top to a lava-lit glow where they meet it.
std::shared_ptr<Mesh> glowingSides(const Mesh& slab) {
    // Works on a copy, since the slab is const; the result is a new mesh with the same triangles.
    std::vector<Mesh::Vertex> vertices = slab.vertices();
    for (Mesh::Vertex& v : vertices) {
        // Picks the side walls by their nearly level normals. Top and bottom faces point up or
        // down and keep their colour, so the glow never spreads over the walking surface.
        if (std::abs(v.normal.y) < 0.5f) {
            // Depth as a share of the island's height, relying on the slab having its top at y =
            // 0. At the lava line this is 2.6 / 4 = 0.65, and squaring it gives 0.42, so the upper
            // part of the wall stays dark for longer. The clamp keeps the mix between its two
            // colours.
            const float t = std::clamp(-v.position.y / kIslandDepth, 0.0f, 1.0f);
            // The factor 1.6 takes the hot end above full brightness.
            v.color = glm::mix(hexColor(0x6A5E58), hexColor(0xFF8A4A) * 1.6f, t * t);
        }
    }
    return Mesh::create(std::move(vertices), slab.indices());
}

void buildIslands(engine::Transform& world) {
    auto basalt = Material::create(engine::kWhite);
    basalt->texture = engine::Texture::noise(128, hexColor(0x24201F), hexColor(0x3A3432), 12, 10);
    basalt->rimColor = hexColor(0xFF7A3A);
    basalt->rimStrength = 0.3f;
    for (const Island& island : kIslands) {
        const std::vector<Vec2> outline = roughOutline(island);
        // The depth given here must be the same constant that glowingSides divides by, or the glow
        // would end too early or never reach full strength.
        auto slab = ArenaMeshes::slab(outline, kIslandDepth, 3.0f);
        ArenaBuilder::groundOutline(island.name, world, island.centre, outline, glowingSides(*slab),
                                    {basalt});
    }
    // Causeways flare out where they meet the rocks, so the joins leave no narrow notch for a body
    // to wedge in.
    int index = 0;
    for (const auto& causeway : kCauseways) {
        // The first causeway has half = 2.8, narrow = 1.2 and wide = 2.2. It is 4.4 across at each
        // end, tapers over 1.4 and is 2.4 across along the middle.
        const float half = causeway.size.x * 0.5f, narrow = causeway.size.z * 0.5f, wide = narrow + 1.0f;
        const std::vector<Vec2> outline{
            {-half, -wide}, {-half + 1.4f, -narrow}, {half - 1.4f, -narrow}, {half, -wide},
            {half, wide},   {half - 1.4f, narrow},   {-half + 1.4f, narrow}, {-half, wide}};
        // Uses the full island depth, so the causeway's sides also run down into the lava and get
        // the same glow.
        auto slab = ArenaMeshes::slab(outline, kIslandDepth, 3.0f);
        // The slab's top is its local zero, so the object is placed at y = 0 to be level with the
        // islands.
        ArenaBuilder::groundOutline(
            "Causeway" + std::to_string(index++), world, Vec3(causeway.centre.x, 0.0f, causeway.centre.z),
            outline, glowingSides(*slab), {basalt}, engine::eulerDegrees(0.0f, causeway.yaw, 0.0f));
    }

    // Boulders round the rims and a few on the main rock to dodge behind; cracks of glowing rock.
    const struct {
        Vec3 at;
        Vec3 size;
        bool solid;
    } boulders[] = {
        {{-1.5f, 0.3f, -0.2f}, {1.6f, 1.3f, 1.4f}, true},  {{6.6f, 0.2f, 1.8f}, {1.2f, 1.0f, 1.1f}, false},
        {{-7.6f, 0.1f, 1.2f}, {1.4f, 0.9f, 1.6f}, false},  {{1.5f, 0.4f, 7.6f}, {2.0f, 1.6f, 1.3f}, false},
        {{-4.8f, 0.1f, 6.4f}, {1.2f, 0.8f, 1.0f}, false},  {{7.2f, 0.1f, -4.2f}, {1.1f, 0.7f, 1.3f}, false},
        {{17.8f, 0.2f, 1.8f}, {1.3f, 1.2f, 1.1f}, false},  {{-14.4f, 0.2f, -7.5f}, {1.2f, 1.0f, 1.2f}, false},
        {{-0.6f, 0.3f, -7.8f}, {1.1f, 0.7f, 0.9f}, false},
    };
    auto rockLook = Material::create(hexColor(0x3A3431));
    std::uint32_t seed = 60;
    for (const auto& boulder : boulders) {
        // The seed advances for each boulder, solid or not. Inserting an entry in the middle of
        // the table therefore changes the shape of those after it, including the collider of a
        // solid one.
        auto mesh = ArenaMeshes::rock(boulder.size, seed++);
        if (boulder.solid) {
            // The collision hull comes from the drawn mesh, so a boulder's shape and what fighters
            // bump into stay the same.
            ArenaBuilder::groundHull("Boulder", world, boulder.at, mesh, {rockLook});
        } else {
            // Rim stones sit low enough to step over; drawn only, so nobody snags on them.
            ArenaBuilder::decoration("RimStone", world, mesh, {rockLook},
                                     boulder.at - Vec3(0.0f, boulder.size.y * 0.35f, 0.0f));
        }
    }
    MeshBuilder cracks;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 14; ++i) {
        // Half the thickness of a crack, 0.01, so each piece rests exactly on the ground and does
        // not flicker against it.
        const Vec3 at(unit(random) * 6.0f, 0.005f, unit(random) * 6.0f);
        const float yaw = unit(random) * 180.0f;
        // Each crack is three short pieces, each turned 25 degrees further and set 0.35 further
        // from the start. They are 0.5 to 0.8 long, so neighbours run into each other and read as
        // one bent line.
        for (int k = 0; k < 3; ++k) {
            cracks.add(*MeshBuilder::box(Vec3(0.06f, 0.01f, 0.5f + 0.3f * std::abs(unit(random)))),
                       at + engine::eulerDegrees(0.0f, yaw + 25.0f * static_cast<float>(k), 0.0f) *
                                Vec3(0.0f, 0.0f, 0.35f * static_cast<float>(k)),
                       engine::eulerDegrees(0.0f, yaw + 25.0f * static_cast<float>(k), 0.0f));
        }
    }
    ArenaBuilder::decoration("Cracks", world, cracks.build("cracks"),
                             {Material::create(hexColor(0xFF7A2A), Material::Shading::Unlit)}, Vec3(0.0f),
                             engine::identityQuat(), Vec3(1.0f), false);
}

// The lava lake, rock spires standing in it, the volcano on the horizon and embers in the air.
void buildSurroundings(engine::Transform& world) {
    // Used for the lake and again for the volcano's glow, so both show the same lava. A change
    // made here affects the two.
    auto lava = Material::create(engine::kWhite, Material::Shading::Unlit);
    lava->texture = ArenaTextures::lava(4);
    lava->textureScale = Vec2(9.0f);
    ArenaBuilder::decoration("Lava", world, MeshBuilder::plane(Vec2(300.0f), 8, 8), {lava},
                             Vec3(0.0f, kLavaLevel, 0.0f), engine::identityQuat(), Vec3(1.0f), false);
    // Deep enough that what sinks is out of sight under the opaque lava.
    ArenaBuilder::catchFloor(world, Vec3(0.0f, kLavaLevel - 2.5f, 0.0f), Vec3(300.0f, 1.0f, 300.0f));

    // One generator feeds all the spires in turn, so an extra draw inside the loop changes those
    // that follow.
    std::mt19937 random(33);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    MeshBuilder spires;
    for (int i = 0; i < 26; ++i) {
        const float angle = unit(random) * engine::kPi * 2.0f;
        // From 20 to 60 out. The east rock, the farthest, reaches at most 15.4 + 4.1 = 19.5, so no
        // spire is centred on walkable ground.
        const float distance = 20.0f + unit(random) * 40.0f;
        const float height = 4.0f + unit(random) * 10.0f;
        const float radius = 1.2f + unit(random) * 2.2f;
        // Half the height lifts the cone's base to the lava, and the last 0.5 sinks it, so a tilt
        // of up to 8 degrees each way does not easily lift an edge clear. A spire 10 high runs
        // from about -3.1 to 6.9.
        const Vec3 at(std::cos(angle) * distance, kLavaLevel + height * 0.5f - 0.5f,
                      std::sin(angle) * distance);
        const auto tilt = engine::eulerDegrees((unit(random) - 0.5f) * 16.0f, unit(random) * 360.0f,
                                               (unit(random) - 0.5f) * 16.0f);
        spires.add(*ArenaMeshes::faceted(*MeshBuilder::cone(radius, height, MeshBuilder::Axis::Y, 6)), at,
                   tilt);
        // A low rock round the foot covers the line where the cone enters the lava. It is about
        // 2.5 radii across, so it shows on all sides of the cone.
        spires.add(*ArenaMeshes::rock(Vec3(radius * 2.6f, 1.6f, radius * 2.4f),
                                      200u + static_cast<std::uint32_t>(i)),
                   Vec3(at.x, kLavaLevel, at.z));
    }
    auto spireLook = Material::create(hexColor(0x3A322F));
    spireLook->rimColor = hexColor(0xFF6A2A);
    spireLook->rimStrength = 0.5f;
    ArenaBuilder::decoration("Spires", world, spires.build("spires"), {spireLook}, Vec3(0.0f),
                             engine::identityQuat(), Vec3(1.0f), false);

    // The volcano: a broad dark cone with a glowing crater, lava runs down its side, smoke above.
    const Vec3 volcano(-12.0f, kLavaLevel, 64.0f);
    MeshBuilder cone;
    // Raised by half of its 42 height, so the base rests at the object's origin, which is at lava
    // level.
    cone.add(*ArenaMeshes::faceted(*MeshBuilder::cone(40.0f, 42.0f, MeshBuilder::Axis::Y, 14)),
             Vec3(0.0f, 21.0f, 0.0f), engine::identityQuat(), Vec3(1.0f), hexColor(0x2E2422));
    ArenaBuilder::decoration("Volcano", world, cone.build("volcano"), {Material::create(engine::kWhite)},
                             volcano, engine::identityQuat(), Vec3(1.0f), false);
    MeshBuilder glow;
    // At this height the cone's radius is 40 * 8.5 / 42 = 8.1, so a disc of 8.5 shows as a glowing
    // band round it.
    glow.add(*MeshBuilder::cylinder(8.5f, 1.0f, MeshBuilder::Axis::Y, 14), Vec3(0.0f, 33.5f, 0.0f));
    for (int run = 0; run < 4; ++run) {
        const float yaw = -160.0f + 35.0f * static_cast<float>(run);
        glow.add(*MeshBuilder::box(Vec3(1.4f, 0.6f, 42.0f)),
                 engine::eulerDegrees(0.0f, yaw, 0.0f) * Vec3(0.0f, 17.0f, 22.0f),
                 engine::eulerDegrees(0.0f, yaw, 0.0f) * engine::eulerDegrees(-46.0f, 0.0f, 0.0f));
    }
    ArenaBuilder::decoration("CraterGlow", world, glow.build("crater glow"), {lava}, volcano,
                             engine::identityQuat(), Vec3(1.0f), false);
    engine::GameObject* smoke = engine::GameObject::create("VolcanoSmoke", &world);
    // The -90 turn about x points the emitter's local z axis upward.
    smoke->transform().setPositionAndRotation(volcano + Vec3(0.0f, 35.0f, 0.0f),
                                              engine::eulerDegrees(-90.0f, 0.0f, 0.0f));
    auto* plume = smoke->addComponent<engine::ParticleEmitter>();
    plume->emissionRate = 6.0f;
    plume->lifetime = {8.0f, 12.0f};
    plume->speed = {3.0f, 5.0f};
    plume->size = {10.0f, 16.0f};
    plume->endSize = 3.0f;
    plume->coneAngle = 20.0f;
    plume->radius = 6.0f;
    // At 6 particles a unit of time, each living 8 to 12, about 48 to 72 are alive at once, so
    // this cap leaves room. Raise it if the rate or lifetime grows much, or the plume would thin
    // out.
    plume->maxParticles = 120;
    plume->colorA = engine::Color(0.25f, 0.2f, 0.2f, 0.7f);
    plume->colorB = engine::Color(0.4f, 0.3f, 0.28f, 0.6f);
    // Multiplies in a warm tint at birth, as if lit from below, gives the plain smoke colour by 30
    // percent of the lifetime and then fades to nothing.
    plume->colorOverLifetime = {{0.0f, engine::Color(1.6f, 0.9f, 0.6f, 1.0f)},
                                {0.3f, engine::Color(1.0f)},
                                {1.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.0f)}};

    engine::GameObject* air = engine::GameObject::create("Embers", &world);
    // Starts 1 above the lava, at y = -1.6. With speeds of 0.8 to 1.8 over 3 to 5 units of time,
    // embers climb roughly 2.4 to 9, which carries them past the walking surface.
    air->transform().setPositionAndRotation(Vec3(0.0f, kLavaLevel + 1.0f, 0.0f),
                                            engine::eulerDegrees(-90.0f, 0.0f, 0.0f));
    auto* embers = air->addComponent<engine::ParticleEmitter>();
    embers->emissionRate = 30.0f;
    embers->lifetime = {3.0f, 5.0f};
    embers->speed = {0.8f, 1.8f};
    embers->size = {0.06f, 0.14f};
    embers->shape = engine::ParticleEmitter::Shape::Box;
    // Measured in the emitter's own axes. After the -90 turn the 40 stays along x, the 30 lies
    // along z and the thin 0.5 is vertical, which makes a flat sheet over the arena.
    embers->boxSize = Vec3(40.0f, 30.0f, 0.5f);
    embers->look = engine::ParticleEmitter::Look::Star;
    embers->additive = true;
    embers->space = engine::ParticleEmitter::Space::World;
    embers->colorA = hexColor(0xFFD27A);
    embers->colorB = hexColor(0xFF7A2A);
    // Starts and ends at zero alpha, so embers neither pop in nor cut off; they are brightest a
    // fifth of the way through and redden as they fade.
    embers->colorOverLifetime = {{0.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.0f)},
                                 {0.2f, engine::Color(1.0f)},
                                 {1.0f, engine::Color(1.0f, 0.3f, 0.1f, 0.0f)}};
}

} // namespace

void VolcanoScene::build(engine::Scene& /*scene*/, const MapOptions& options) {
    // Comes first, because the parents and effects used below are taken from this object.
    ArenaScene arena(plan(), options);
    buildIslands(arena.world());
    buildSurroundings(arena.world());

    for (const FlamePlacement& flame : kFlames) {
        ArenaHazards::flame(flame, arena.hazards());
    }
    for (const StunTrapPlacement& trap : kStunTraps) {
        // Passes on the arena's stun burst effect, which the traps need in addition to their
        // placement; flames take only a placement and the parent.
        ArenaHazards::stunTrap(trap, arena.hazards(), arena.effects().stunBurst);
    }
    // A single box is enough here: it is centred under the arena and reaches 120 out each way,
    // well past the rocks. Its remaining settings keep their defaults, so unlike the Space map it
    // asks for no extra push.
    ArenaHazards::killZone(kLava, arena.hazards());
    arena.finish();
}

void VolcanoScene::registerWith(engine::SceneManager& scenes, MapOptions options) {
    // Captures the options by value, since the builder runs later, when the scene is loaded.
    scenes.registerScene(std::string(kName), [options](engine::Scene& scene) { build(scene, options); });
}

} // namespace ka::content
