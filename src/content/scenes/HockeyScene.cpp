#include "content/scenes/HockeyScene.h"

#include "content/Layers.h"
#include "content/scenes/ArenaBuilder.h"
#include "content/scenes/ArenaHazards.h"
#include "content/scenes/ArenaMeshes.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/ArenaTextures.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <random>
#include <string>

namespace ka::content {

using engine::Color;
using engine::GameObject;
using engine::hexColor;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// The ice spans x -13..13 and z -7..7 with its surface at y = 0.
constexpr Vec2 kRinkSize{26.0f, 14.0f};
constexpr float kCornerRadius = 3.5f;
// Steps of the ice's rounded corners.
constexpr int kIceCornerSegments = 8;
constexpr float kBoardHeight = 0.9f;
// The near and end boards are low, below the hips, so a fighter knocked against them tips over
// into the pit.
constexpr float kLowBoardHeight = 0.45f;
constexpr float kGlassTop = 2.4f;
constexpr float kBoardThickness = 0.25f;
// Ice lets bodies slide on after a hit.
constexpr float kIceFriction = 0.02f;
// The pit between the boards and the stands.
constexpr float kPitWidth = 3.5f;
constexpr float kPitFloor = -9.0f;
// The two bench doors in the near boards, open to the pit.
constexpr float kDoorWidth = 4.4f;
const float kDoorCentres[2] = {-6.0f, 6.0f};

// Bumpers on the boards throw whoever slides into them back across the ice.
BumperPlacement bumperAt(const Vec3& position) {
    BumperPlacement bumper;
    bumper.position = position;
    bumper.force = 300.0f;
    bumper.restDuration = 0.5f;
    return bumper;
}
const std::vector<BumperPlacement> kBumpers{
    bumperAt({-6.0f, 0.0f, 6.45f}), bumperAt({6.0f, 0.0f, 6.45f}),  bumperAt({-12.45f, 0.0f, -2.8f}),
    bumperAt({12.45f, 0.0f, 2.8f}), bumperAt({0.0f, 0.0f, -6.45f}),
};
// A giant puck gliding along the centre line from end to end, shoving whoever stands in its way.
const MovingPlatformPlacement kPuck{{0.0f, 0.28f, 0.8f},
                                    {3.2f, 0.28f, 3.2f},
                                    {{{7.0f, 0.0f, 0.0f}, 3.5f, engine::Ease::InOutSine},
                                     {{-7.0f, 0.0f, 0.0f}, 7.0f, engine::Ease::InOutSine},
                                     {{0.0f, 0.0f, 0.0f}, 3.5f, engine::Ease::InOutSine}}};
const KillZonePlacement kPit{{0.0f, -6.5f, 0.0f}, {110.0f, 3.0f, 90.0f}};

ArenaPlan plan() {
    ArenaPlan p;
    p.map = Scene::Hockey;
    p.look.skyTop = hexColor(0x10141F);
    p.look.skyHorizon = hexColor(0x27324A);
    p.look.skyBottom = hexColor(0x0A0C12);
    p.look.fogColor = hexColor(0x1A2132);
    p.look.fogStart = 35.0f;
    p.look.fogEnd = 120.0f;
    p.look.ambient = hexColor(0x7C869C);
    p.look.sunColor = hexColor(0xF4F8FF);
    p.look.sunIntensity = 0.95f;
    p.look.sunPitch = 68.0f;
    p.look.sunYaw = 20.0f;
    p.look.shadowStrength = 0.5f;
    p.delayEndGame = 2.0f;
    p.forceUpPlayer = false;
    p.forceUpBot = true;
    p.botCount = 5;
    // In a row along the near boards, where the bench doors open onto the pit, so the fights start
    // close to it; clear of the puck's lane along the centre line.
    p.spawns = {{{0.0f, 0.0f, -2.2f}, 0.0f},   {{-4.2f, 0.0f, -4.6f}, 60.0f}, {{4.2f, 0.0f, -4.6f}, -60.0f},
                {{-9.0f, 0.0f, -3.8f}, 90.0f}, {{9.0f, 0.0f, -3.8f}, -90.0f}, {{0.0f, 0.0f, 4.6f}, 180.0f}};
    return p;
}

std::shared_ptr<Material> textured(std::shared_ptr<engine::Texture> texture,
                                   Material::Shading shading = Material::Shading::Toon) {
    auto material = Material::create(engine::kWhite, shading);
    material->texture = std::move(texture);
    return material;
}

// The outline of the boards' inner face, in pieces no longer than a metre and a half so that the
// bench doors can be left out.
std::vector<std::pair<Vec2, Vec2>> boardPieces() {
    const std::vector<Vec2> outline = ArenaMeshes::roundedRect(kRinkSize.x, kRinkSize.y, kCornerRadius, 5);
    std::vector<std::pair<Vec2, Vec2>> pieces;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const int parts = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / 1.3f)));
        for (int k = 0; k < parts; ++k) {
            pieces.emplace_back(glm::mix(a, b, static_cast<float>(k) / parts),
                                glm::mix(a, b, static_cast<float>(k + 1) / parts));
        }
    }
    return pieces;
}

bool inDoorway(const Vec2& middle) {
    if (middle.y > -kRinkSize.y * 0.5f + 0.5f) {
        return false;
    }
    for (const float door : kDoorCentres) {
        if (std::abs(middle.x - door) < kDoorWidth * 0.5f) {
            return true;
        }
    }
    return false;
}

// The far side carries glass above full-height boards, where the crowd sits close.
bool hasGlass(const Vec2& middle) {
    return middle.y > 1.0f;
}

void buildRink(engine::Transform& world) {
    // The ice sheet: a rounded slab, its top mapped once over the whole rink for the markings.
    const auto slab = ArenaMeshes::slab(
        ArenaMeshes::roundedRect(kRinkSize.x, kRinkSize.y, kCornerRadius, kIceCornerSegments), 1.2f, 1.0f);
    std::vector<Mesh::Vertex> vertices = slab->vertices();
    for (Mesh::Vertex& v : vertices) {
        v.uv = Vec2(v.position.x / kRinkSize.x + 0.5f, v.position.z / kRinkSize.y + 0.5f);
        if (v.normal.y < 0.5f) {
            v.color = hexColor(0x6F7B8C); // the concrete deck under the ice, seen from the pit
        }
    }
    auto iceMesh = Mesh::create(std::move(vertices), slab->indices());
    auto ice = textured(ArenaTextures::rinkMarkings(kRinkSize), Material::Shading::Lit);
    ice->rimStrength = 0.1f;
    engine::GameObject* rink = ArenaBuilder::groundRoundedSlab(
        "Ice", world, Vec3(0.0f), kRinkSize, kCornerRadius, kIceCornerSegments, iceMesh, {ice});
    for (engine::Collider* collider : rink->getComponentsInChildren<engine::Collider>()) {
        collider->setFriction(kIceFriction);
    }

    // The boards: white panels on a yellow kick strip under a blue cap, with adverts on the far
    // side, and glass above them where the crowd sits close.
    MeshBuilder boards, glass;
    const Color adverts[] = {hexColor(0x2D6CDF), hexColor(0xE23B3B), hexColor(0xF5C232), hexColor(0x23A36B)};
    engine::GameObject* colliders = ArenaBuilder::group("BoardColliders", &world);
    int index = 0;
    for (const auto& [a, b] : boardPieces()) {
        const Vec2 middle = (a + b) * 0.5f;
        if (inDoorway(middle)) {
            continue;
        }
        const Vec2 along = b - a;
        const float length = glm::length(along) + 0.04f;
        // The outline runs counter-clockwise seen from above, so its right-hand side is outside:
        // the board stands just outside the ice, its local +Z facing the rink.
        const Vec2 outward = glm::normalize(Vec2(along.y, -along.x)) * (kBoardThickness * 0.5f);
        const Vec2 centre = middle + outward;
        const Quat turn = glm::angleAxis(std::atan2(-along.y, along.x), engine::kUp);
        const bool glassed = hasGlass(middle);
        const float boardHeight = glassed ? kBoardHeight : kLowBoardHeight;
        const float height = glassed ? kGlassTop : boardHeight;
        engine::GameObject* piece =
            GameObject::create("Board" + std::to_string(index++), &colliders->transform());
        piece->transform().setPositionAndRotation(Vec3(centre.x, height * 0.5f, centre.y), turn);
        piece->setLayer(Layers::Ground);
        piece->setTag(ArenaBuilder::kGroundTag);
        piece->addComponent<engine::BoxCollider>(Vec3(length, height, kBoardThickness));

        const Vec3 base(centre.x, 0.0f, centre.y);
        boards.add(*MeshBuilder::box(Vec3(length, boardHeight - 0.2f, kBoardThickness)),
                   base + Vec3(0.0f, 0.2f + (boardHeight - 0.2f) * 0.5f, 0.0f), turn, Vec3(1.0f),
                   hexColor(0xF4F6F8));
        boards.add(*MeshBuilder::box(Vec3(length, 0.2f, kBoardThickness + 0.02f)),
                   base + Vec3(0.0f, 0.1f, 0.0f), turn, Vec3(1.0f), hexColor(0xF2C530));
        boards.add(*MeshBuilder::box(Vec3(length, 0.08f, kBoardThickness + 0.08f)),
                   base + Vec3(0.0f, boardHeight, 0.0f), turn, Vec3(1.0f), hexColor(0x1F4FA8));
        if (middle.y > 0.0f && std::abs(middle.x) < 9.0f) {
            boards.add(*MeshBuilder::box(Vec3(length - 0.02f, 0.34f, 0.02f)),
                       base + Vec3(0.0f, 0.5f, 0.0f) +
                           turn * Vec3(0.0f, 0.0f, kBoardThickness * 0.5f + 0.01f),
                       turn, Vec3(1.0f), adverts[(index / 3) % 4]);
        }
        if (glassed) {
            glass.add(*MeshBuilder::box(Vec3(length - 0.03f, kGlassTop - kBoardHeight - 0.08f, 0.05f)),
                      base + Vec3(0.0f, (kGlassTop + kBoardHeight + 0.08f) * 0.5f, 0.0f), turn);
        }
    }
    ArenaBuilder::decoration("Boards", world, boards.build("boards"), {Material::create(engine::kWhite)},
                             Vec3(0.0f));
    auto pane = Material::create(engine::Color(0.75f, 0.9f, 1.0f, 0.18f), Material::Shading::Lit);
    pane->transparent = true;
    pane->rimStrength = 0.5f;
    pane->rimColor = hexColor(0xDDF2FF);
    ArenaBuilder::decoration("Glass", world, glass.build("glass"), {pane}, Vec3(0.0f), engine::identityQuat(),
                             Vec3(1.0f), false);
}

// A white net with see-through holes.
std::shared_ptr<engine::Texture> netTexture() {
    constexpr int kSize = 64;
    engine::Bitmap pixels(kSize, kSize, engine::Color(1.0f, 1.0f, 1.0f, 0.08f));
    for (int i = 0; i < kSize; ++i) {
        for (int line = 0; line < kSize; line += 8) {
            pixels.setPixel(line, i, engine::kWhite);
            pixels.setPixel(i, line, engine::kWhite);
        }
    }
    return engine::Texture::fromBitmap(std::move(pixels));
}

void buildGoals(engine::Transform& world) {
    const float width = 1.9f, height = 1.2f, depth = 1.1f;
    const Color red = hexColor(0xD8262E);
    MeshBuilder frame;
    frame.add(*MeshBuilder::cylinder(0.05f, height, MeshBuilder::Axis::Y, 10),
              Vec3(0.0f, height * 0.5f, width * 0.5f), engine::identityQuat(), Vec3(1.0f), red);
    frame.add(*MeshBuilder::cylinder(0.05f, height, MeshBuilder::Axis::Y, 10),
              Vec3(0.0f, height * 0.5f, -width * 0.5f), engine::identityQuat(), Vec3(1.0f), red);
    frame.add(*MeshBuilder::cylinder(0.05f, width, MeshBuilder::Axis::Z, 10), Vec3(0.0f, height, 0.0f),
              engine::identityQuat(), Vec3(1.0f), red);
    frame.add(*MeshBuilder::cylinder(0.04f, width, MeshBuilder::Axis::Z, 10), Vec3(depth, 0.04f, 0.0f),
              engine::identityQuat(), Vec3(1.0f), hexColor(0xEEEEEE));
    auto net =
        MeshBuilder()
            .add(*MeshBuilder::box(Vec3(depth, height, width)), Vec3(depth * 0.5f, height * 0.5f, 0.0f))
            .build("net");
    auto netLook = textured(netTexture(), Material::Shading::Lit);
    netLook->transparent = true;
    netLook->doubleSided = true;
    netLook->textureScale = Vec2(3.0f);
    const float goalLine = kRinkSize.x * 0.5f - 1.6f;
    for (const float side : {-1.0f, 1.0f}) {
        const Quat turn = engine::eulerDegrees(0.0f, side > 0.0f ? 0.0f : 180.0f, 0.0f);
        const Vec3 at(side * goalLine, 0.0f, 0.0f);
        // The goal collides as a block reaching back to the end boards: no slot behind the net for
        // a fallen fighter to wedge in.
        const float back = kRinkSize.x * 0.5f - goalLine;
        ArenaBuilder::solidProp(side > 0.0f ? "GoalEast" : "GoalWest", world, at, frame.build("goal frame"),
                                {Material::create(engine::kWhite, Material::Shading::Lit)},
                                Vec3(back, height, width), Vec3(back * 0.5f, height * 0.5f, 0.0f), turn);
        ArenaBuilder::decoration("Net", world, net, {netLook}, at, turn, Vec3(1.0f), false);
    }
}

// A giant black puck with a white logo ring: the moving platform.
std::shared_ptr<Mesh> puckMesh(const MovingPlatformPlacement& placement) {
    const float radius = placement.size.x * 0.5f, height = placement.size.y;
    return MeshBuilder()
        .add(*MeshBuilder::cylinder(radius, height, MeshBuilder::Axis::Y, 32),
             Vec3(0.0f, -height * 0.5f, 0.0f), engine::identityQuat(), Vec3(1.0f), hexColor(0x1B1C20))
        .add(*MeshBuilder::torus(radius * 0.62f, 0.08f, 32, 6), Vec3(0.0f, 0.0f, 0.0f),
             engine::identityQuat(), Vec3(1.0f, 0.3f, 1.0f), hexColor(0xE8EEF4))
        .add(*MeshBuilder::cylinder(radius + 0.02f, 0.05f, MeshBuilder::Axis::Y, 32),
             Vec3(0.0f, -height * 0.5f, 0.0f), engine::identityQuat(), Vec3(1.0f), hexColor(0x3A3C44))
        .build("puck");
}

// The pit round the rink, the glass at its far edge and the stands with their crowd.
void buildArena(engine::Transform& world) {
    const Vec2 pitOuter = kRinkSize + Vec2(2.0f * (kPitWidth + kBoardThickness));
    ArenaBuilder::decoration("PitFloor", world, MeshBuilder::plane(Vec2(120.0f, 100.0f)),
                             {Material::create(hexColor(0x20242E))}, Vec3(0.0f, kPitFloor, 0.0f),
                             engine::identityQuat(), Vec3(1.0f), false);
    ArenaBuilder::catchFloor(world, Vec3(0.0f, kPitFloor - 0.5f, 0.0f), Vec3(120.0f, 1.0f, 100.0f));
    // Glass round the pit keeps flying fighters out of the crowd: they drop into the pit instead.
    engine::GameObject* barrier = ArenaBuilder::group("PitGlass", &world);
    MeshBuilder panes, rails;
    const float top = 3.0f, bottom = -1.0f;
    const struct {
        Vec3 centre;
        Vec3 size;
    } walls[] = {
        {{0.0f, 0.0f, pitOuter.y * 0.5f}, {pitOuter.x, 0.0f, 0.1f}},
        {{0.0f, 0.0f, -pitOuter.y * 0.5f}, {pitOuter.x, 0.0f, 0.1f}},
        {{pitOuter.x * 0.5f, 0.0f, 0.0f}, {0.1f, 0.0f, pitOuter.y}},
        {{-pitOuter.x * 0.5f, 0.0f, 0.0f}, {0.1f, 0.0f, pitOuter.y}},
    };
    for (const auto& wall : walls) {
        const Vec3 size(wall.size.x, top - bottom, wall.size.z);
        const Vec3 centre = wall.centre + Vec3(0.0f, (top + bottom) * 0.5f, 0.0f);
        engine::GameObject* pane = GameObject::create("Pane", &barrier->transform());
        pane->transform().setPosition(centre);
        pane->addComponent<engine::BoxCollider>(size);
        panes.add(*MeshBuilder::box(size), centre);
        rails.add(*MeshBuilder::box(Vec3(std::max(size.x, 0.2f), 0.12f, std::max(size.z, 0.2f))),
                  Vec3(centre.x, top, centre.z));
        rails.add(*MeshBuilder::box(Vec3(std::max(size.x, 0.3f), 1.0f, std::max(size.z, 0.3f))),
                  Vec3(centre.x, bottom - 0.5f, centre.z), engine::identityQuat(), Vec3(1.0f),
                  hexColor(0x2A3142));
    }
    auto pane = Material::create(engine::Color(0.7f, 0.85f, 1.0f, 0.14f), Material::Shading::Lit);
    pane->transparent = true;
    pane->rimStrength = 0.4f;
    ArenaBuilder::decoration("PitGlassPanes", world, panes.build("pit glass"), {pane}, Vec3(0.0f),
                             engine::identityQuat(), Vec3(1.0f), false);
    ArenaBuilder::decoration("PitRails", world, rails.build("pit rails"),
                             {Material::create(hexColor(0xB8C2D0), Material::Shading::Lit)}, Vec3(0.0f),
                             engine::identityQuat(), Vec3(1.0f), false);

    // Stands: rows of seats in the home colours rising away from the pit, most of them taken.
    std::mt19937 random(64);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    MeshBuilder stands, crowd;
    const Color seats[2] = {hexColor(0x1F4FA8), hexColor(0xC8303A)};
    const Color shirts[] = {hexColor(0x1F4FA8), hexColor(0xE8E8E8), hexColor(0xC8303A), hexColor(0xF2C530),
                            hexColor(0x2B2B30)};
    const Color skins[] = {hexColor(0xF1C9A5), hexColor(0xC68E62), hexColor(0x8A5A3B), hexColor(0xE8B48C)};
    auto torso = MeshBuilder::bevelledBox(Vec3(0.45f, 0.55f, 0.3f), 0.1f, 1);
    auto head = MeshBuilder::sphere(0.15f, 8, 5);
    constexpr int kRows = 10;
    constexpr float kRowDepth = 0.95f, kRowRise = 0.6f;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = side % 2 == 0 ? 1.0f : -1.0f;
        const float halfLength = (alongX ? pitOuter.x : pitOuter.y) * 0.5f + (alongX ? 0.0f : 0.0f);
        const float start = (alongX ? pitOuter.y : pitOuter.x) * 0.5f + 0.6f;
        for (int row = 0; row < kRows; ++row) {
            const float across = start + kRowDepth * (static_cast<float>(row) + 0.5f);
            const float y = bottom + kRowRise * static_cast<float>(row);
            const float length = 2.0f * (halfLength + kRowDepth * static_cast<float>(row));
            const Vec3 centre =
                alongX ? Vec3(0.0f, y - 0.5f, sign * across) : Vec3(sign * across, y - 0.5f, 0.0f);
            const Vec3 size = alongX ? Vec3(length, 1.0f, kRowDepth) : Vec3(kRowDepth, 1.0f, length);
            stands.add(*MeshBuilder::box(size), centre, engine::identityQuat(), Vec3(1.0f),
                       row % 2 == 0 ? hexColor(0x3A4254) : hexColor(0x333A4A));
            const int seatsInRow = static_cast<int>(length / 0.6f);
            for (int s = 0; s < seatsInRow; ++s) {
                const float t = (static_cast<float>(s) + 0.5f) / static_cast<float>(seatsInRow) - 0.5f;
                const Vec3 at =
                    alongX ? Vec3(t * length, y, sign * across) : Vec3(sign * across, y, t * length);
                const Color seat = seats[(std::abs(static_cast<int>(t * 8.0f)) + row / 4) % 2];
                stands.add(*MeshBuilder::box(Vec3(0.45f, 0.12f, 0.45f)), at + Vec3(0.0f, 0.06f, 0.0f),
                           engine::identityQuat(), Vec3(1.0f), seat);
                if (unit(random) < 0.7f) {
                    crowd.add(*torso, at + Vec3(0.0f, 0.4f, 0.0f), engine::identityQuat(), Vec3(1.0f),
                              shirts[static_cast<int>(unit(random) * 4.999f)]);
                    crowd.add(*head, at + Vec3(0.0f, 0.82f, 0.0f), engine::identityQuat(), Vec3(1.0f),
                              skins[static_cast<int>(unit(random) * 3.999f)]);
                }
            }
        }
    }
    ArenaBuilder::decoration("Stands", world, stands.build("stands"), {Material::create(engine::kWhite)},
                             Vec3(0.0f), engine::identityQuat(), Vec3(1.0f), false);
    ArenaBuilder::decoration("Crowd", world, crowd.build("crowd"), {Material::create(engine::kWhite)},
                             Vec3(0.0f), engine::identityQuat(), Vec3(1.0f), false);
}

} // namespace

void HockeyScene::build(engine::Scene& /*scene*/, const MapOptions& options) {
    ArenaScene arena(plan(), options);
    buildRink(arena.world());
    buildGoals(arena.world());
    buildArena(arena.world());

    for (const BumperPlacement& bumper : kBumpers) {
        ArenaHazards::bumper(bumper, arena.hazards());
    }
    ArenaHazards::movingPlatform(kPuck, arena.hazards(), puckMesh(kPuck),
                                 {Material::create(engine::kWhite, Material::Shading::Lit)});
    ArenaHazards::killZone(kPit, arena.hazards());
    arena.finish();
}

void HockeyScene::registerWith(engine::SceneManager& scenes, MapOptions options) {
    scenes.registerScene(std::string(kName), [options](engine::Scene& scene) { build(scene, options); });
}

} // namespace ka::content
