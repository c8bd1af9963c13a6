/*
 * Builds the rooftop battle map: a 20 by 18 m roof with its props, the city around it, and its
 * jump pads, smoke vents and kill zone. Registering stores a builder; running it makes an arena
 * from the plan, then hands the arena's world parent to one function per part and its hazards
 * parent to the dangers, and finishes the arena last. Positions are in metres with the roof
 * surface at y = 0, +z north and +x east, and the parts are fitted to each other by plain numbers,
 * so moving one often means moving its neighbours. Most scenery is gathered into a few merged
 * meshes, whose submeshes must follow the order of the material list given with them.
 */
#include "content/scenes/RooftopScene.h"

#include "content/scenes/ArenaBuilder.h"
#include "content/scenes/ArenaHazards.h"
#include "content/scenes/ArenaMeshes.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/ArenaTextures.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshBuilder.h"

#include <random>
#include <string>

namespace ka::content {

using engine::Color;
using engine::hexColor;
using engine::Material;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// The roof spans x -10..10 and z -9..9 with its surface at y = 0; the street is 40 m below.
constexpr Vec2 kRoofSize{20.0f, 18.0f};
constexpr float kStreetLevel = -40.0f;
constexpr float kParapetHeight = 0.55f;
// The street texture, the tower grid and the car lanes all use this spacing, but the road and
// pavement widths, tower footprints and lane offsets are fixed metres chosen for 32, so changing
// it alone leaves them out of proportion.
constexpr float kBlockSpacing = 32.0f;

// Each throw direction points up and towards negative z, the side where the roof has no parapet.
// Turning a pad towards the north or east would throw fighters at a wall instead of over the edge.
const std::vector<JumpPadPlacement> kJumpPads{
    // By the open south-west corner: a shove off the roof.
    {{-7.6f, 0.0f, -5.2f}, -125.0f, {-0.7f, 1.0f, -0.55f}, 180.0f, 1.5f, 3.0f},
    // Near the open south edge: over it, into the street.
    {{3.0f, 0.0f, -6.7f}, 175.0f, {0.1f, 1.0f, -1.0f}, 160.0f, 1.5f, 3.0f},
    // In the middle of the roof, where the fights meet: a long throw south, across the roof and
    // over its open edge.
    {{-1.5f, 0.0f, 1.8f}, 175.0f, {0.15f, 1.0f, -1.1f}, 200.0f, 1.5f, 3.0f},
};
// All three stand near the rim, away from the middle where the fights meet. The second, at x =
// 1.2, is in front of the opening between the two north parapet runs.
const std::vector<SmokeVentPlacement> kVents{
    {{-8.4f, 0.0f, -7.4f}, 0.22f, 2.2f},
    {{1.2f, 0.0f, 8.2f}, 0.25f, 1.8f},
    {{8.6f, 0.0f, -6.2f}, 0.2f, 2.6f},
};
// The street: far enough below that nobody lands on anything before it.
const KillZonePlacement kStreet{{0.0f, -14.0f, 0.0f}, {220.0f, 8.0f, 220.0f}};

// Gathers the map's look, rules and start points for the arena. Six start points are listed for
// four bots, which leaves one spare beside the player's.
ArenaPlan plan() {
    ArenaPlan p;
    p.map = Scene::Rooftop;
    p.look.skyTop = hexColor(0x3565B8);
    p.look.skyHorizon = hexColor(0xF3B58A);
    p.look.skyBottom = hexColor(0x5B4A55);
    p.look.fogColor = hexColor(0xE2B49A);
    p.look.fogStart = 55.0f;
    p.look.fogEnd = 230.0f;
    p.look.ambient = hexColor(0x6E6C84);
    p.look.sunColor = hexColor(0xFFD9AE);
    p.look.sunIntensity = 1.05f;
    p.look.sunPitch = 42.0f;
    p.look.sunYaw = 35.0f;
    p.delayEndGame = 2.0f;
    p.forceUpPlayer = false;
    p.forceUpBot = true;
    p.botCount = 4;
    // Two bots start by the open south edge, so the first fights are near the drop and the pads.
    p.spawns = {{{0.0f, 0.0f, -2.6f}, 0.0f},   {{-3.2f, 0.0f, -6.8f}, 40.0f}, {{5.8f, 0.0f, -5.6f}, -40.0f},
                {{-3.5f, 0.0f, 3.0f}, 150.0f}, {{4.0f, 0.0f, 0.6f}, -150.0f}, {{1.0f, 0.0f, 5.5f}, 180.0f}};
    return p;
}

// The base colour is white so that the texture's own colours show untinted. Each call creates a
// new material, so a caller can change the texture scale on its result without touching another
// surface.
std::shared_ptr<Material> textured(std::shared_ptr<engine::Texture> texture,
                                   Material::Shading shading = Material::Shading::Toon) {
    auto material = Material::create(engine::kWhite, shading);
    material->texture = std::move(texture);
    return material;
}

// One 32 m city tile: a block with its kerb and sidewalk in the middle, roads with dashed centre
// lines and crossings along the edges.
std::shared_ptr<engine::Texture> streetTile() {
    constexpr int kSize = 256;
    // 256 pixels over 32 m gives 8 pixels per metre; sampling at pixel centres puts the first
    // column at u = 0.0625 m and the last at 31.9375 m.
    constexpr float kPerMetre = kSize / kBlockSpacing;
    engine::Bitmap pixels(kSize, kSize);
    const Color asphalt = hexColor(0x34363B), sidewalk = hexColor(0x9D9890), lot = hexColor(0x55524E);
    const Color paint = hexColor(0xE8D27A), zebra = hexColor(0xDADAD6);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kPerMetre,
                        v = (static_cast<float>(y) + 0.5f) / kPerMetre;
            // Distance to the nearest tile edge, which makes the tile symmetric: each edge carries
            // half a road, 5 m wide, and the neighbouring tile supplies the other half. The tile
            // has to repeat without a seam for this to work.
            const float du = std::min(u, kBlockSpacing - u), dv = std::min(v, kBlockSpacing - v);
            Color c = asphalt;
            // From 5 to 6.5 m in from the edges is pavement, and beyond that the lot. A pixel with
            // u = 6.3 and v = 16 is therefore pavement, while u = 7 on the same row is lot.
            if (du > 5.0f && dv > 5.0f) {
                c = (du > 6.5f && dv > 6.5f) ? lot : sidewalk;
            } else if (du < 0.12f && dv > 5.0f && static_cast<int>(v / 2.0f) % 2 == 0) {
                c = paint;
            } else if (dv < 0.12f && du > 5.0f && static_cast<int>(u / 2.0f) % 2 == 0) {
                c = paint;
            } else if ((dv > 5.3f && dv < 7.5f && du < 5.0f && static_cast<int>(u * 2.0f) % 2 == 0) ||
                       (du > 5.3f && du < 7.5f && dv < 5.0f && static_cast<int>(v * 2.0f) % 2 == 0)) {
                // Crossings lie across each road just outside the junction, 5.3 to 7.5 m from the
                // tile edge, in half-metre stripes. The centre lines are tested earlier, so they
                // win where the two overlap.
                c = zebra;
            }
            pixels.setPixel(x, y, c);
        }
    }
    return engine::Texture::fromBitmap(std::move(pixels));
}

void buildRoof(engine::Transform& world) {
    auto tar = textured(engine::Texture::noise(128, hexColor(0x45474C), hexColor(0x5C5E63), 3, 16));
    // The slab is 0.6 m thick and centred at -0.3, which puts its top exactly at y = 0, the height
    // the props and hazards are placed from.
    ArenaBuilder::groundSlab("Roof", world, Vec3(0.0f, -0.3f, 0.0f), Vec3(kRoofSize.x, 0.6f, kRoofSize.y),
                             tar, 3.0f);

    auto concrete = textured(engine::Texture::noise(128, hexColor(0xB5AC9F), hexColor(0xCFC7BA), 8, 12));
    // Parapets on the north and east, a short run on the west behind the stair housing; the south
    // edge is open, with only a low kerb to show where the roof ends.
    struct Run {
        Vec3 center;
        Vec3 size;
    };
    // Despite its name, top is half the parapet height: the boxes are placed by their centres, so
    // this stands them on the roof from y = 0 to 0.55.
    const float top = kParapetHeight * 0.5f, t = 0.35f, hx = kRoofSize.x * 0.5f, hz = kRoofSize.y * 0.5f;
    // The north runs cover x -10 to -1.5 and 1.5 to 10, leaving a 3 m opening between them. The
    // east and west runs stop at z = 8.65, the inner face of the north wall, so the boxes meet at
    // the corners without overlapping.
    const Run runs[] = {
        {{-5.75f, top, hz - t * 0.5f}, {8.5f, kParapetHeight, t}},
        {{5.75f, top, hz - t * 0.5f}, {8.5f, kParapetHeight, t}},
        {{hx - t * 0.5f, top, 3.85f}, {t, kParapetHeight, 9.6f}},
        {{-hx + t * 0.5f, top, 4.0f}, {t, kParapetHeight, 9.3f}},
    };
    int index = 0;
    for (const Run& run : runs) {
        ArenaBuilder::groundBox("Parapet" + std::to_string(index++), world, run.center, run.size, concrete,
                                2.0f, 0.04f);
    }
    auto kerb = Material::create(hexColor(0xD6CFC2));
    ArenaBuilder::decoration(
        "Kerb", world,
        MeshBuilder()
            .add(*MeshBuilder::box(Vec3(kRoofSize.x, 0.1f, 0.3f)), Vec3(0.0f, 0.05f, -hz + 0.15f))
            .add(*MeshBuilder::box(Vec3(0.3f, 0.1f, 5.7f)), Vec3(-hx + 0.15f, 0.05f, -6.0f))
            .add(*MeshBuilder::box(Vec3(0.3f, 0.1f, 7.6f)), Vec3(hx - 0.15f, 0.05f, -5.0f))
            .build("kerb"),
        {kerb}, Vec3(0.0f));
    auto trim = Material::create(hexColor(0xCBC3B6));
    // The trim juts out 0.2 m on each side and spans y -0.575 to -0.025. Keeping its top and
    // bottom just inside the slab's 0 and -0.6 avoids faces in the same plane, which would
    // flicker.
    ArenaBuilder::decoration("Cornice", world,
                             MeshBuilder::box(Vec3(kRoofSize.x + 0.4f, 0.55f, kRoofSize.y + 0.4f)), {trim},
                             Vec3(0.0f, -0.3f, 0.0f));

    // The building under the roof, its facade running down to the street.
    auto facade = textured(ArenaTextures::windows(6, 8, hexColor(0x8E5A44), hexColor(0xFFD890), 0.35f, 21));
    // From the slab's underside at -0.6 down to the street at -40 is 39.4 m; centred at -20.3, the
    // facade closes the whole distance.
    const float height = -kStreetLevel - 0.6f;
    ArenaBuilder::decoration(
        "Building", world, ArenaMeshes::tiledBox(Vec3(kRoofSize.x, height, kRoofSize.y), 24.0f), {facade},
        Vec3(0.0f, -0.6f - height * 0.5f, 0.0f), engine::identityQuat(), Vec3(1.0f), false);

    // Pipes along the inside of the north parapet, on low stands.
    MeshBuilder pipes;
    const Color steel = hexColor(0x8D939A);
    pipes.add(*MeshBuilder::cylinder(0.1f, 12.0f, MeshBuilder::Axis::X, 10), Vec3(2.5f, 0.32f, 8.45f),
              engine::identityQuat(), Vec3(1.0f), steel);
    pipes.add(*MeshBuilder::cylinder(0.07f, 12.0f, MeshBuilder::Axis::X, 10), Vec3(2.5f, 0.18f, 8.5f),
              engine::identityQuat(), Vec3(1.0f), hexColor(0xB35A3A));
    // Stands go from x = -3 to 8 in steps of 2.2, six in all, under pipes that span -3.5 to 8.5.
    // Each is 0.32 m tall, reaching the centre line of the upper pipe so that no gap shows beneath
    // it.
    for (float x = -3.0f; x <= 8.5f; x += 2.2f) {
        pipes.add(*MeshBuilder::box(Vec3(0.08f, 0.32f, 0.3f)), Vec3(x, 0.16f, 8.45f), engine::identityQuat(),
                  Vec3(1.0f), hexColor(0x4A4E55));
    }
    ArenaBuilder::decoration("Pipes", world, pipes.build("pipes"),
                             {Material::create(engine::kWhite, Material::Shading::Lit)}, Vec3(0.0f));
}

// Places the brick stair housing in the north-west corner and the water tank on top of it. The
// footprint, x -9.75 to -5.25 and z 4.8 to 8.8, cuts slightly into both parapets, whose inner
// faces are at -9.65 and 8.65, so there is no slot behind it to get stuck in.
void buildStairHousing(engine::Transform& world) {
    const Vec3 size{4.5f, 3.2f, 4.0f};
    const Vec3 at{-7.5f, 0.0f, 6.8f};
    auto brick = textured(engine::Texture::noise(64, hexColor(0xA86A4E), hexColor(0xBE7E60), 4, 8));
    auto housing =
        MeshBuilder()
            .add(*ArenaMeshes::tiledBox(size, 2.0f, 0.03f), Vec3(0.0f, size.y * 0.5f, 0.0f))
            .add(*MeshBuilder::box(Vec3(size.x + 0.2f, 0.18f, size.z + 0.2f)),
                 Vec3(0.0f, size.y + 0.09f, 0.0f), engine::identityQuat(), Vec3(1.0f), hexColor(0xE0D6C8))
            .add(*MeshBuilder::box(Vec3(1.1f, 2.1f, 0.08f)), Vec3(0.6f, 1.05f, -size.z * 0.5f - 0.03f),
                 engine::identityQuat(), Vec3(1.0f), hexColor(0x3C5A6E))
            .add(*MeshBuilder::sphere(0.05f), Vec3(0.2f, 1.05f, -size.z * 0.5f - 0.09f),
                 engine::identityQuat(), Vec3(1.0f), hexColor(0xE8C050))
            .add(*MeshBuilder::box(Vec3(0.5f, 0.06f, 0.25f)), Vec3(0.6f, 2.35f, -size.z * 0.5f - 0.12f),
                 engine::identityQuat(), Vec3(1.0f), hexColor(0xFFF2C8))
            .build("stair housing");
    // The size and centre given last describe the brick body alone; the lid's overhang, the door,
    // its handle and the lamp lie outside that box.
    ArenaBuilder::solidProp("StairHousing", world, at, housing, {brick}, size,
                            Vec3(0.0f, size.y * 0.5f, 0.0f));

    // The water tank on its steel stand above the housing.
    MeshBuilder tank;
    // Heights stack up from here: the lid's top at 3.38, the platform centred at 4.68, the barrel
    // from 4.74 to 7.04 and the cone resting on it. Changing one of these lengths moves what
    // stands above it, apart from the rings, whose offsets are fixed and must stay within the
    // barrel's height.
    const float base = size.y + 0.18f, legs = 1.3f, tankHeight = 2.3f, radius = 1.25f;
    const Color steel = hexColor(0x3C4148);
    for (const Vec2& leg : {Vec2(0.9f, 0.9f), Vec2(-0.9f, 0.9f), Vec2(0.9f, -0.9f), Vec2(-0.9f, -0.9f)}) {
        tank.add(*MeshBuilder::box(Vec3(0.14f, legs, 0.14f)), Vec3(leg.x, base + legs * 0.5f, leg.y),
                 engine::identityQuat(), Vec3(1.0f), steel);
    }
    tank.add(*MeshBuilder::box(Vec3(2.2f, 0.12f, 2.2f)), Vec3(0.0f, base + legs, 0.0f),
             engine::identityQuat(), Vec3(1.0f), steel);
    for (float ring : {0.35f, 1.15f, 1.95f}) {
        tank.add(*MeshBuilder::torus(radius + 0.02f, 0.035f, 24, 6), Vec3(0.0f, base + legs + ring, 0.0f),
                 engine::identityQuat(), Vec3(1.0f), steel);
    }
    // Steel is submesh 0, the barrel 1 and the cone 2, matching the three materials passed below.
    // A part added after the wrong call would take another part's material.
    tank.nextSubmesh();
    tank.add(*MeshBuilder::cylinder(radius, tankHeight, MeshBuilder::Axis::Y, 24),
             Vec3(0.0f, base + legs + tankHeight * 0.5f + 0.06f, 0.0f));
    tank.nextSubmesh();
    tank.add(*MeshBuilder::cone(radius + 0.12f, 0.8f, MeshBuilder::Axis::Y, 24),
             Vec3(0.0f, base + legs + tankHeight + 0.46f, 0.0f));
    auto wood = textured(engine::Texture::stripes(64, 16, hexColor(0x7A4B2C), hexColor(0x8C5B37), true));
    wood->textureScale = Vec2(3.0f, 1.0f);
    ArenaBuilder::decoration("WaterTank", world, tank.build("water tank"),
                             {Material::create(engine::kWhite, Material::Shading::Lit), wood,
                              Material::create(hexColor(0x5A3A26))},
                             at + Vec3(-0.2f, 0.0f, 0.3f));
}

// Builds the mast in the north-east corner: a solid base, a lattice in one merged mesh, and a
// beacon at the tip. The base reaches x = 9.65 and z = 8.65, exactly the inner faces of the
// parapets, so its position and size depend on theirs.
void buildAntenna(engine::Transform& world) {
    // In the corner, against both parapets: no gap for a fallen fighter to wedge in.
    const Vec3 at{9.0f, 0.0f, 8.0f};
    const float mast = 9.0f;
    auto base = MeshBuilder()
                    .add(*ArenaMeshes::tiledBox(Vec3(1.3f, 0.4f, 1.3f), 1.0f, 0.05f), Vec3(0.0f, 0.2f, 0.0f))
                    .build("mast base");
    ArenaBuilder::solidProp("AntennaBase", world, at, base, {Material::create(hexColor(0xBDB6AA))},
                            Vec3(1.3f, 0.4f, 1.3f), Vec3(0.0f, 0.2f, 0.0f));
    MeshBuilder lattice;
    const Color red = hexColor(0xD83A30), white = hexColor(0xF0F0F0);
    const int sections = 6;
    for (int s = 0; s < sections; ++s) {
        // Six sections of 1.5 m start at 0.4, the top of the base, and end at 9.4. Section 2, for
        // example, begins at 3.4 and is red, as the even ones are.
        const float y0 = 0.4f + mast * static_cast<float>(s) / sections;
        const float length = mast / sections;
        const Color band = s % 2 == 0 ? red : white;
        for (const Vec2& corner :
             {Vec2(0.22f, 0.22f), Vec2(-0.22f, 0.22f), Vec2(0.22f, -0.22f), Vec2(-0.22f, -0.22f)}) {
            lattice.add(*MeshBuilder::box(Vec3(0.06f, length, 0.06f)),
                        Vec3(corner.x, y0 + length * 0.5f, corner.y), engine::identityQuat(), Vec3(1.0f),
                        band);
        }
        for (int side = 0; side < 4; ++side) {
            // One brace is reused on the four faces: its offset is turned about the mast's axis,
            // and its 40 degree tilt is applied before that turn, so it leans within whichever
            // face it lands on.
            const Quat turn = engine::eulerDegrees(0.0f, 90.0f * static_cast<float>(side), 0.0f);
            lattice.add(*MeshBuilder::box(Vec3(0.03f, length * 1.1f, 0.03f)),
                        turn * Vec3(0.0f, 0.0f, 0.22f) + Vec3(0.0f, y0 + length * 0.5f, 0.0f),
                        turn * engine::eulerDegrees(0.0f, 0.0f, 40.0f), Vec3(1.0f), band);
        }
    }
    // The rod runs from the lattice's top at 9.4 to 11.9, and the beacon's centre at 11.95 puts
    // the ball over its tip. Both are derived from the mast height, so they follow if it changes.
    lattice.add(*MeshBuilder::cylinder(0.03f, 2.5f), Vec3(0.0f, mast + 1.65f, 0.0f), engine::identityQuat(),
                Vec3(1.0f), white);
    lattice.add(*MeshBuilder::box(Vec3(1.4f, 0.04f, 0.04f)), Vec3(0.0f, mast + 0.9f, 0.0f),
                engine::identityQuat(), Vec3(1.0f), white);
    lattice.add(*MeshBuilder::cylinder(0.25f, 0.5f, MeshBuilder::Axis::Z), Vec3(0.3f, mast * 0.7f, -0.3f),
                engine::eulerDegrees(0.0f, -30.0f, 0.0f), Vec3(1.0f), white);
    ArenaBuilder::decoration("Antenna", world, lattice.build("antenna"),
                             {Material::create(engine::kWhite, Material::Shading::Lit)}, at);
    // Unlit, so the lamp keeps its full red whatever the sun and ambient light do.
    auto beacon = Material::create(hexColor(0xFF3020), Material::Shading::Unlit);
    ArenaBuilder::decoration("Beacon", world, MeshBuilder::sphere(0.14f), {beacon},
                             at + Vec3(0.0f, mast + 2.95f, 0.0f));
}

// Adds three AC units and a skylight as obstacles on the open roof. The units share one mesh and
// one pair of materials, the casing for submesh 0 and a white one that lets the vertex colours of
// the fan and ducting show for submesh 1.
void buildRoofProps(engine::Transform& world) {
    // AC units: a casing with side louvres and a fan grille on top.
    auto casing = textured(engine::Texture::stripes(64, 12, hexColor(0xC9CDD1), hexColor(0xAEB3B8)));
    const Vec3 size{2.0f, 1.25f, 1.4f};
    auto unit =
        MeshBuilder()
            .add(*ArenaMeshes::tiledBox(size, 0.8f, 0.05f), Vec3(0.0f, size.y * 0.5f, 0.0f))
            .nextSubmesh()
            .add(*MeshBuilder::cylinder(0.52f, 0.06f, MeshBuilder::Axis::Y, 20),
                 Vec3(0.45f, size.y + 0.02f, 0.0f), engine::identityQuat(), Vec3(1.0f), hexColor(0x2A2D31))
            .add(*MeshBuilder::box(Vec3(1.0f, 0.05f, 0.06f)), Vec3(0.45f, size.y + 0.06f, 0.0f),
                 engine::identityQuat(), Vec3(1.0f), hexColor(0x6A7078))
            .add(*MeshBuilder::box(Vec3(0.06f, 0.05f, 1.0f)), Vec3(0.45f, size.y + 0.06f, 0.0f),
                 engine::identityQuat(), Vec3(1.0f), hexColor(0x6A7078))
            .add(*MeshBuilder::box(Vec3(0.6f, 0.3f, 0.9f)), Vec3(-0.55f, size.y + 0.15f, 0.0f),
                 engine::identityQuat(), Vec3(1.0f), hexColor(0xB8BDC2))
            .build("ac unit");
    const std::vector<std::shared_ptr<Material>> looks{
        casing, Material::create(engine::kWhite, Material::Shading::Lit)};
    // The first two units are 1.4 m deep and stand 1.4 m apart, so they touch at z = 3.9 and form
    // one block with no gap. The third is turned by 90 degrees, so its 2 m side runs north to
    // south.
    const std::pair<Vec3, float> units[] = {
        {{5.0f, 0.0f, 4.6f}, 0.0f}, {{5.0f, 0.0f, 3.2f}, 0.0f}, {{-2.5f, 0.0f, -6.6f}, 90.0f}};
    int index = 0;
    for (const auto& [at, yaw] : units) {
        ArenaBuilder::solidProp("AcUnit" + std::to_string(index++), world, at, unit, looks, size,
                                Vec3(0.0f, size.y * 0.5f, 0.0f), engine::eulerDegrees(0.0f, yaw, 0.0f));
    }

    // A skylight: a glass box in a steel frame.
    const Vec3 glassSize{2.6f, 0.55f, 1.8f};
    // The frame fills the lowest 0.18 m and the glass the rest up to 0.55, so the two do not
    // overlap. The glass is in its own submesh because it needs a faintly glowing material.
    auto frame = MeshBuilder()
                     .add(*MeshBuilder::box(Vec3(glassSize.x + 0.2f, 0.18f, glassSize.z + 0.2f)),
                          Vec3(0.0f, 0.09f, 0.0f), engine::identityQuat(), Vec3(1.0f), hexColor(0x505660))
                     .add(*MeshBuilder::box(Vec3(0.08f, 0.08f, glassSize.z)), Vec3(0.0f, glassSize.y, 0.0f),
                          engine::identityQuat(), Vec3(1.0f), hexColor(0x505660))
                     .nextSubmesh()
                     .add(*MeshBuilder::box(Vec3(glassSize.x, glassSize.y - 0.18f, glassSize.z)),
                          Vec3(0.0f, 0.18f + (glassSize.y - 0.18f) * 0.5f, 0.0f))
                     .build("skylight");
    auto glass = Material::create(hexColor(0x8CC8E8), Material::Shading::Lit);
    glass->emissive = hexColor(0x1C3448);
    glass->rimStrength = 0.6f;
    ArenaBuilder::solidProp("Skylight", world, Vec3(-1.2f, 0.0f, 4.6f), frame,
                            {Material::create(engine::kWhite, Material::Shading::Lit), glass}, glassSize,
                            Vec3(0.0f, glassSize.y * 0.5f, 0.0f));
}

// The city round the roof: blocks of buildings on a street grid with cars, all scenery.
void buildCity(engine::Transform& world) {
    auto street = textured(streetTile());
    const float span = kBlockSpacing * 19.0f;
    // 19 repeats over 608 m keep one tile to 32 m. The count must be odd: that puts the middle of
    // a tile at the origin, so the arena's building stands on a block; an even count would put it
    // on a junction.
    street->textureScale = Vec2(19.0f);
    ArenaBuilder::decoration("Street", world, MeshBuilder::plane(Vec2(span), 4, 4), {street},
                             Vec3(0.0f, kStreetLevel, 0.0f), engine::identityQuat(), Vec3(1.0f), false);
    // The floor is 1 m thick and centred half a metre down, so its top is level with the street.
    ArenaBuilder::catchFloor(world, Vec3(0.0f, kStreetLevel - 0.5f, 0.0f), Vec3(span, 1.0f, span));

    // The fixed seed gives the same city on each load. Towers and traffic draw from this one
    // sequence, so adding, removing or reordering a draw changes everything generated after it.
    std::mt19937 random(1977);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Color facadeWalls[3] = {hexColor(0x9C6A52), hexColor(0x7C8FA6), hexColor(0xB7B0A3)};
    const Color litWindows[3] = {hexColor(0xFFD48A), hexColor(0xCFE8FF), hexColor(0xFFE6B0)};
    MeshBuilder facades[3];
    MeshBuilder roofs;
    for (int i = -6; i <= 6; ++i) {
        for (int j = -6; j <= 6; ++j) {
            // The middle block belongs to the arena's own building; the other 168 of the 13 by 13
            // grid get towers.
            if (i == 0 && j == 0) {
                continue;
            }
            const Vec2 block(static_cast<float>(i) * kBlockSpacing, static_cast<float>(j) * kBlockSpacing);
            const int towers = unit(random) < 0.35f ? 2 : 1;
            for (int t = 0; t < towers; ++t) {
                // The widest lone tower reaches 10 m from the block's centre and the outermost of
                // a pair 5.2 + 5.25 = 10.45 m, both short of the road edge at 11 m. Larger
                // footprints or offsets would put walls into the traffic.
                const Vec2 footprint = towers == 1
                                           ? Vec2(14.0f + unit(random) * 6.0f, 14.0f + unit(random) * 6.0f)
                                           : Vec2(9.0f + unit(random) * 1.5f, 16.0f + unit(random) * 4.0f);
                const Vec2 offset = towers == 1 ? Vec2(0.0f) : Vec2(t == 0 ? -5.2f : 5.2f, 0.0f);
                const float distance = glm::length(block);
                // Lower near the roof so the arena stays the tallest thing around it; towers rise
                // further out to make the skyline.
                const float tallest = distance < 50.0f ? 24.0f : 30.0f + std::min(distance, 160.0f) * 0.4f;
                // The eight nearest blocks, 32 or about 45 m away, get heights of 10 to 24 m, so
                // their walls end at least 16 m below the roof. At 64 m the limit is already 55.6,
                // which can rise above the arena, and from 160 m on it stays at 94.
                const float height = 10.0f + unit(random) * (tallest - 10.0f);
                const Vec3 size(footprint.x, height, footprint.y);
                const Vec3 centre(block.x + offset.x, kStreetLevel + height * 0.5f, block.y + offset.y);
                // Scaling by slightly less than 3 keeps the index at 0, 1 or 2 even if the draw
                // comes out as exactly 1.
                const int style = static_cast<int>(unit(random) * 2.999f);
                facades[style].add(*MeshBuilder::box(size), centre);
                roofs.add(*MeshBuilder::box(Vec3(size.x + 0.4f, 0.4f, size.z + 0.4f)),
                          centre + Vec3(0.0f, height * 0.5f + 0.2f, 0.0f), engine::identityQuat(), Vec3(1.0f),
                          hexColor(0x6A655F));
                if (unit(random) < 0.6f) {
                    // The hut stands on the 0.4 m cap, hence a centre 1.4 above the wall top for
                    // its 2 m height. Its offset is at most a quarter of the tower's size, so even
                    // on a 9 m wide tower it reaches 3.75 of the 4.5 m to the edge.
                    roofs.add(*MeshBuilder::box(Vec3(3.0f, 2.0f, 3.0f)),
                              centre + Vec3((unit(random) - 0.5f) * size.x * 0.5f, height * 0.5f + 1.4f,
                                            (unit(random) - 0.5f) * size.z * 0.5f),
                              engine::identityQuat(), Vec3(1.0f), hexColor(0x8A847C));
                }
            }
        }
    }
    for (int style = 0; style < 3; ++style) {
        auto material =
            textured(ArenaTextures::windows(6, 8, facadeWalls[style], litWindows[style], 0.3f + 0.1f * style,
                                            static_cast<std::uint32_t>(100 + style)));
        // Tower positions are already baked into the merged meshes, so each is placed at the
        // origin. The tiling length and window grid are the same as for the arena's own building,
        // which keeps the facades to one scale.
        ArenaBuilder::decoration("Skyline" + std::to_string(style), world,
                                 ArenaMeshes::tiled(*facades[style].build(), 24.0f), {material}, Vec3(0.0f),
                                 engine::identityQuat(), Vec3(1.0f), false);
    }
    ArenaBuilder::decoration("SkylineRoofs", world, roofs.build("roofs"), {Material::create(engine::kWhite)},
                             Vec3(0.0f), engine::identityQuat(), Vec3(1.0f), false);

    // Traffic: cars in both lanes of every road.
    const Color paints[] = {hexColor(0xD8342C), hexColor(0xF2C230), hexColor(0x2E6FD0),
                            hexColor(0xEDEDED), hexColor(0x2B2D31), hexColor(0x3E9A5A)};
    MeshBuilder cars;
    auto body = MeshBuilder::bevelledBox(Vec3(1.8f, 0.8f, 4.2f), 0.2f);
    auto cabin = MeshBuilder::bevelledBox(Vec3(1.6f, 0.6f, 2.2f), 0.2f);
    for (int n = 0; n < 160; ++n) {
        const bool alongZ = unit(random) < 0.5f;
        // Roads run midway between blocks, so the whole number from 0 to 11 is shifted by 5.5: 0
        // gives x or z = -176 and 11 gives 176. The 2.2 m lane offset keeps a 1.8 m wide car
        // within its 5 m half of the road.
        const float road = (std::floor(unit(random) * 12.0f) - 5.5f) * kBlockSpacing;
        const float along = (unit(random) - 0.5f) * kBlockSpacing * 12.0f;
        const float lane = unit(random) < 0.5f ? -2.2f : 2.2f;
        const Vec3 at =
            alongZ ? Vec3(road + lane, kStreetLevel, along) : Vec3(along, kStreetLevel, road + lane);
        const Quat turn = engine::eulerDegrees(0.0f, alongZ ? 0.0f : 90.0f, 0.0f);
        const Color paint = paints[static_cast<int>(unit(random) * 5.999f)];
        cars.add(*body, at + Vec3(0.0f, 0.6f, 0.0f), turn, Vec3(1.0f), paint);
        // The cabin's backward shift goes through the turn, so it follows the car's length on
        // roads along x as well; the body is only raised and needs no such step.
        cars.add(*cabin, at + turn * Vec3(0.0f, 1.2f, -0.2f), turn, Vec3(1.0f), hexColor(0x26303A));
    }
    ArenaBuilder::decoration("Traffic", world, cars.build("traffic"), {Material::create(engine::kWhite)},
                             Vec3(0.0f), engine::identityQuat(), Vec3(1.0f), false);
}

} // namespace

// Puts the map together through the arena, which is why the scene parameter goes unused. The arena
// must exist first, since its world and hazards parents are what the other calls fill, and it is
// finished only once everything has been added.
void RooftopScene::build(engine::Scene& /*scene*/, const MapOptions& options) {
    ArenaScene arena(plan(), options);
    buildRoof(arena.world());
    buildStairHousing(arena.world());
    buildAntenna(arena.world());
    buildRoofProps(arena.world());
    buildCity(arena.world());

    for (const JumpPadPlacement& pad : kJumpPads) {
        ArenaHazards::jumpPad(pad, arena.hazards());
    }
    for (const SmokeVentPlacement& vent : kVents) {
        ArenaHazards::smokeVent(vent, arena.hazards());
    }
    ArenaHazards::killZone(kStreet, arena.hazards());
    arena.finish();
}

void RooftopScene::registerWith(engine::SceneManager& scenes, MapOptions options) {
    // The options are captured by value because the stored builder outlives this call and its
    // parameter.
    scenes.registerScene(std::string(kName), [options](engine::Scene& scene) { build(scene, options); });
}

} // namespace ka::content
