/*
 * Builds the hazards of a map scene from placement records: jump pads, bumpers, moving platforms,
 * kill zones, smoke vents, flames and stun traps. Each builder makes an object under the given
 * parent, adds colliders, meshes and emitters in code, then attaches the behaviour component that
 * runs it and copies the placement's numbers into that component's fields. Traps share one arming
 * step, which looks up the trigger collider on the trap's own object, so the collider has to be
 * added first. Stun sources and the stun plate are filled in while switched off and switched on
 * last, because they read their fields when they wake.
 */
#include "content/scenes/ArenaHazards.h"

#include "content/Layers.h"
#include "content/scenes/ArenaBuilder.h"
#include "content/scenes/ArenaMeshes.h"
#include "content/scenes/ArenaTextures.h"
#include "hazards/DeathTrigger.h"
#include "hazards/FlameControl.h"
#include "hazards/JumpTrap.h"
#include "hazards/RubberTrap.h"
#include "hazards/SmokeControl.h"
#include "hazards/StunSource.h"
#include "hazards/StunTrap.h"
#include "hazards/TrapMovement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleEmitter.h"

namespace ka::content {

using engine::Color;
using engine::GameObject;
using engine::hexColor;
using engine::Material;
using engine::MeshBuilder;
using engine::ParticleEmitter;
using engine::Vec2;
using engine::Vec3;

namespace {

std::shared_ptr<Material> glowing(const Color& color, const Color& glow) {
    auto material = Material::create(color);
    material->emissive = glow;
    return material;
}

// The object gets a renderer and no collider, so it can be moved, wobbled or hidden without
// changing what the physics sees. The position is local, so the part follows its parent's place,
// turn and scale. The material may be null when the caller sets a list of materials straight
// afterwards, as the stun plate does.
GameObject* drawn(const char* name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<Material> material, const Vec3& localPosition) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setLocalPosition(localPosition);
    object->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return object;
}

// An emitter below `parent` whose forward points straight up.
ParticleEmitter* upwardEmitter(const char* name, engine::Transform& parent, const Vec3& localPosition) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setLocalPosition(localPosition);
    // Positive pitch tilts forward downwards, as with the sun's angle, so minus 90 turns +Z to +Y.
    // The turn is local: a tilted parent tilts the jet with it.
    object->transform().setLocalRotation(engine::eulerDegrees(-90.0f, 0.0f, 0.0f));
    return object->addComponent<ParticleEmitter>();
}

// The one mask given to the traps, kill zones and stun sources as the layer they detect, so other
// layers are not among their targets.
const int kFighters = Layers::mask(Layers::Fighter);
// Roughly where a standing fighter's hips are above the floor.
constexpr float kHipHeight = 0.9f;

// The trap's arming on the trigger collider of its own object.
void arm(BaseTrap& trap, float restDuration) {
    // The collider must already be on this object. For a bumper that is the widened trigger on the
    // child, not the solid capsule of the post, which is why the trap sits on the child.
    trap.m_Collider = trap.getComponent<engine::Collider>();
    trap.DetectLayer = kFighters;
    trap.DeactiveDuration = restDuration;
}

// The legs become paths in the order given, so the order of the list is the order of the route. An
// empty list adds the component with no path from here.
void followLegs(GameObject& object, const std::vector<PlatformLeg>& legs) {
    auto* movement = object.addComponent<TrapMovement>();
    for (const PlatformLeg& leg : legs) {
        movement->paths.push_back({leg.end, leg.duration, leg.ease});
    }
}

// A puff of dust or smoke that plays once when asked.
ParticleEmitter* puff(GameObject& object, const Color& colour, int count, float spread) {
    // `spread` scales the speed, size and radius but not the count or the lifetime. With 1.4 the
    // speed runs from 0.56 to 1.54, the size from 0.35 to 0.63, and the radius is 0.42.
    auto* smoke = object.addComponent<ParticleEmitter>();
    smoke->playOnAwake = false;
    smoke->loop = false;
    smoke->duration = 0.4f;
    // With no steady rate, everything comes from the single burst at time zero, so one play gives
    // exactly one puff of `count` particles.
    smoke->emissionRate = 0.0f;
    smoke->bursts = {{0.0f, count}};
    smoke->lifetime = {1.2f, 2.0f};
    smoke->speed = {0.4f * spread, 1.1f * spread};
    smoke->size = {0.25f * spread, 0.45f * spread};
    smoke->endSize = 4.0f;
    // A negative share of gravity makes the smoke drift slowly upwards.
    smoke->gravityModifier = -0.06f;
    smoke->drag = 0.8f;
    smoke->shape = ParticleEmitter::Shape::Sphere;
    smoke->radius = 0.3f * spread;
    // World space leaves the puff hanging where it was let out while the rock or the vent cap that
    // carries the emitter moves on.
    smoke->space = ParticleEmitter::Space::World;
    smoke->colorA = colour;
    smoke->colorB = colour * 0.85f;
    smoke->colorOverLifetime = {{0.0f, engine::Color(1.0f)}, {1.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.0f)}};
    return smoke;
}

// A source waiting above its trap: a rock or a lava bomb, kinematic, hidden and ready to drop.
StunSource* stunSource(const StunSourcePlacement& placement, engine::Transform& parent,
                       const Core::EffectInfo& hitEffect) {
    const bool bomb = placement.kind == StunSourcePlacement::Kind::Explosion;
    // Configured while inactive: the source takes its waiting state when it wakes.
    GameObject* root = GameObject::create(bomb ? "LavaBomb" : "FallingRock", &parent);
    root->setActive(false);
    // This is a world position, so the source waits at the same spot whatever the parent's own
    // offset is.
    root->transform().setPosition(placement.position);
    auto* body = root->addComponent<engine::Rigidbody>();
    body->setMass(bomb ? 6.0f : 10.0f);
    // Kinematic and without gravity, the body hangs where it was placed until something changes
    // these settings.
    body->setKinematic(true);
    body->setUseGravity(false);
    const float radius = bomb ? 0.45f : 0.55f;
    root->addComponent<engine::SphereCollider>(radius);
    // A second sphere, 0.2 wider than the solid one, is a trigger: 0.65 against 0.45 for a bomb,
    // 0.75 against 0.55 for a rock. A fighter enters it before the solid surface reaches them.
    root->addComponent<engine::SphereCollider>(radius + 0.2f)->setTrigger(true);

    std::shared_ptr<Material> look;
    std::shared_ptr<engine::Mesh> mesh;
    if (bomb) {
        look = glowing(hexColor(0x3A1A10), hexColor(0xE04A0A));
        look->texture = ArenaTextures::lava(7, 64);
        mesh = ArenaMeshes::faceted(*MeshBuilder::sphere(radius, 10, 7));
    } else {
        look = Material::create(hexColor(0x5B514B));
        // Each rock its own shape, fixed by where it waits.
        const auto seed = static_cast<std::uint32_t>(
            91 + static_cast<int>(std::abs(placement.position.x + placement.position.z) * 10.0f));
        // The seed comes from the size of x + z in tenths, so a rebuilt map gets the same rocks.
        // At x = 3 and z = -1.5 the sum is 1.5, which gives 15 and a seed of 106. Positions with
        // the same sum get the same shape.
        mesh = ArenaMeshes::rock(Vec3(radius * 2.2f), seed);
    }
    GameObject* visible = drawn("Mesh", root->transform(), mesh, look, Vec3(0.0f));
    // Waiting sources are out of sight until their trap drops them.
    visible->setActive(false);

    auto* source = root->addComponent<StunSource>();
    source->rb = body;
    source->meshs = {visible->getComponent<engine::MeshRenderer>()};
    source->m_HitEffect = hitEffect;
    source->m_TrapType = bomb ? StunSource::StunTrapType::Explosion : StunSource::StunTrapType::Normal;
    source->m_AmountUse = placement.uses;
    source->detectLayer = kFighters;
    source->m_StartForce = placement.startForce;
    source->m_Radius = placement.radius;
    source->m_Force = placement.force;
    // A puff of dust where it lands.
    puff(*root, bomb ? engine::Color(0.35f, 0.3f, 0.28f, 0.8f) : engine::Color(0.55f, 0.5f, 0.47f, 0.7f), 10,
         1.4f);
    root->addComponent<SmokeControl>();
    // Waking comes last, once the body, both spheres, the mesh, the emitter and the fields are all
    // in place.
    root->setActive(true);
    return source;
}

} // namespace

// The yaw turns the trigger and everything drawn on it, while `placement.direction` is handed to
// the trap as it stands. When a pad is turned, check that its arrow and its throw still agree.
JumpPadParts ArenaHazards::jumpPad(const JumpPadPlacement& placement, engine::Transform& parent) {
    JumpPadParts parts;
    parts.root = ArenaBuilder::triggerVolume("JumpPad", parent, placement.position, Vec3(1.5f, 0.8f, 1.5f),
                                             engine::eulerDegrees(0.0f, placement.yaw, 0.0f));
    // Raising the box by half its height of 0.8 makes it reach from the pad's origin up to 0.8
    // above it, so the placement gives the floor point and not the middle of the volume.
    parts.root->getComponent<engine::BoxCollider>()->setCenter(Vec3(0.0f, 0.4f, 0.0f));
    engine::Transform& pad = parts.root->transform();

    auto stripes = Material::create(engine::kWhite);
    stripes->texture = ArenaTextures::hazardStripes(hexColor(0xFFC21A), hexColor(0x22252B));
    stripes->textureScale = Vec2(3.0f, 1.0f);
    drawn("Rim", pad, MeshBuilder::cylinder(1.0f, 0.1f, MeshBuilder::Axis::Y, 28), stripes,
          Vec3(0.0f, 0.05f, 0.0f));
    // The rim ends at 0.1 and this darker disc at 0.11, so the disc shows on top of the rim
    // instead of flickering at the same height.
    drawn("Well", pad, MeshBuilder::cylinder(0.82f, 0.11f, MeshBuilder::Axis::Y, 28),
          Material::create(hexColor(0x2A2D33)), Vec3(0.0f, 0.055f, 0.0f));

    // The outline starts at the tip, goes round one barb and the shaft, and comes back up the
    // other side. The tip, 0.5 from the centre, is the farthest point, so the arrow stays inside
    // the plate's radius of 0.7.
    const std::vector<Vec2> arrow{{0.0f, 0.5f},     {0.36f, 0.1f},  {0.14f, 0.1f}, {0.14f, -0.42f},
                                  {-0.14f, -0.42f}, {-0.14f, 0.1f}, {-0.36f, 0.1f}};
    // Plate and arrow are one mesh coloured by its vertices, so a white material shows both
    // colours and the two move as one object.
    auto plateMesh = MeshBuilder()
                         .add(*MeshBuilder::cylinder(0.7f, 0.08f, MeshBuilder::Axis::Y, 28), Vec3(0.0f),
                              engine::identityQuat(), Vec3(1.0f), hexColor(0xFF7A1A))
                         .add(*ArenaMeshes::slab(arrow, 0.03f, 1.0f), Vec3(0.0f, 0.07f, 0.0f),
                              engine::identityQuat(), Vec3(1.0f), hexColor(0xFFF4D6))
                         .build("jump plate");
    // Centred at 0.13 and 0.08 thick, the plate runs from 0.09 to 0.17. Its underside is sunk
    // below the well's top at 0.11, so no gap shows at rest.
    parts.plate =
        drawn("Plate", pad, plateMesh, glowing(engine::kWhite, hexColor(0x401800)), Vec3(0.0f, 0.13f, 0.0f));

    // The ring's inner edge lies at 0.74, just outside the plate's 0.7, so it frames the plate
    // without cutting into it. It starts hidden and is handed to the trap in `Blocks`.
    parts.block = drawn("Cooldown", pad, MeshBuilder::torus(0.8f, 0.06f, 28, 8),
                        glowing(hexColor(0xFF2A2A), hexColor(0xB01010)), Vec3(0.0f, 0.14f, 0.0f));
    parts.block->setActive(false);

    auto* trap = parts.root->addComponent<JumpTrap>();
    arm(*trap, placement.restDuration);
    trap->m_Direction = placement.direction;
    trap->m_Force = placement.force;
    trap->m_FreezeDuration = placement.freezeDuration;
    trap->Blocks = {parts.block};
    // The plate is a child with no collider, so wobbling it leaves the trigger box on the root
    // where it is.
    trap->m_Target = parts.plate;
    // A short springy wobble of the plate, not a quake of the whole pad.
    trap->m_Duration = 0.6f;
    trap->m_Strength = Vec3(0.12f, 0.08f, 0.12f);
    trap->m_Vibrato = 12;
    return parts;
}

// The post is a solid on the ground layer, and the trap sits on a child with a trigger of its own.
// The child is what is returned; the post is its parent.
GameObject* ArenaHazards::bumper(const BumperPlacement& placement, engine::Transform& parent) {
    GameObject* post = GameObject::create("Bumper", &parent);
    post->transform().setPosition(placement.position);
    post->setLayer(Layers::Ground);
    post->setTag(ArenaBuilder::kGroundTag);
    // A capsule can't be shorter than its two round ends, so the height is at least twice the
    // radius. With radius 0.5 and height 0.8 it becomes 1.0, centred at 0.4, and reaches from 0.1
    // below the post's foot to 0.9 above it.
    post->addComponent<engine::CapsuleCollider>(placement.radius,
                                                std::max(placement.height, 2.0f * placement.radius))
        ->setCenter(Vec3(0.0f, placement.height * 0.5f, 0.0f));
    auto rubber = Material::create(engine::kWhite, Material::Shading::Lit);
    rubber->rimStrength = 0.4f;
    // The body, the two rings at 62 and 38 percent of the height and the flattened dome are
    // coloured by vertex, so one white material serves them all. The dome is slightly narrower
    // than the post, which keeps its edge from poking through the side.
    auto mesh =
        MeshBuilder()
            .add(*MeshBuilder::cylinder(placement.radius, placement.height, MeshBuilder::Axis::Y, 24),
                 Vec3(0.0f, placement.height * 0.5f, 0.0f), engine::identityQuat(), Vec3(1.0f),
                 hexColor(0x24252B))
            .add(*MeshBuilder::torus(placement.radius, 0.07f, 24, 8),
                 Vec3(0.0f, placement.height * 0.62f, 0.0f), engine::identityQuat(), Vec3(1.0f),
                 hexColor(0xE8343A))
            .add(*MeshBuilder::torus(placement.radius, 0.07f, 24, 8),
                 Vec3(0.0f, placement.height * 0.38f, 0.0f), engine::identityQuat(), Vec3(1.0f),
                 hexColor(0xF2F2F2))
            .add(*MeshBuilder::sphere(placement.radius * 0.98f, 20, 8), Vec3(0.0f, placement.height, 0.0f),
                 engine::identityQuat(), Vec3(1.0f, 0.35f, 1.0f), hexColor(0x24252B))
            .build("bumper");
    post->addComponent<engine::MeshRenderer>(mesh, rubber);

    // The trap reacts a little before the solid is touched, so a fighter sliding along the boards
    // is caught by it rather than grazing past.
    const float reach = placement.radius + 0.3f;
    // A separate object is needed because the layer belongs to the object: the post stays on the
    // ground layer while its trigger is on the trap layer.
    GameObject* trigger = GameObject::create("BumperTrigger", &post->transform());
    trigger->setLayer(Layers::Trap);
    // The trigger reaches 0.3 past the post on every side. With radius 0.5 and height 1.2 the
    // reach is 0.8 and the height 1.8, centred at 0.6, so it spans -0.3 to 1.5. A short, wide post
    // falls back to twice the reach.
    auto* volume = trigger->addComponent<engine::CapsuleCollider>(
        reach, std::max(placement.height + 0.6f, 2.0f * reach));
    volume->setTrigger(true);
    volume->setCenter(Vec3(0.0f, placement.height * 0.5f, 0.0f));
    // Pushing from hip height sends the fighter back across the floor rather than up into the air.
    GameObject* pushFrom = GameObject::create("PushFrom", &trigger->transform());
    // The height counts from the foot of the post, because the trigger has no offset of its own.
    // It matches a fighter's hips only when the post is placed at floor level.
    pushFrom->transform().setLocalPosition(Vec3(0.0f, kHipHeight, 0.0f));
    auto* trap = trigger->addComponent<RubberTrap>();
    arm(*trap, placement.restDuration);
    trap->m_Source = &pushFrom->transform();
    trap->force = placement.force;
    return trigger;
}

// Makes a plain block with a trim band and passes it to the overload below, which does the rest of
// the work.
GameObject* ArenaHazards::movingPlatform(const MovingPlatformPlacement& placement, engine::Transform& parent,
                                         std::shared_ptr<Material> material, std::shared_ptr<Material> trim) {
    // The block is lowered by half its height so that its top lies at the object's origin, and
    // `placement.start` is therefore the middle of the standing surface. With a height of 0.5 the
    // block spans -0.5 to 0 and the trim -0.5 to -0.42, standing out 0.03 on each side.
    auto mesh = MeshBuilder()
                    .add(*ArenaMeshes::tiledBox(placement.size, 2.0f, 0.06f),
                         Vec3(0.0f, -placement.size.y * 0.5f, 0.0f))
                    .nextSubmesh()
                    .add(*MeshBuilder::box(Vec3(placement.size.x + 0.06f, 0.08f, placement.size.z + 0.06f)),
                         Vec3(0.0f, -placement.size.y + 0.04f, 0.0f))
                    .build("platform");
    // The materials must follow the submesh order: first the block, then the trim.
    return movingPlatform(placement, parent, mesh, {std::move(material), std::move(trim)});
}

// Works with a mesh of any shape, but collides as the convex hull of its points, so hollows and
// notches in the mesh are filled in for whoever stands there.
GameObject* ArenaHazards::movingPlatform(const MovingPlatformPlacement& placement, engine::Transform& parent,
                                         std::shared_ptr<engine::Mesh> mesh,
                                         std::vector<std::shared_ptr<Material>> materials) {
    GameObject* platform = GameObject::create("MovingPlatform", &parent);
    platform->transform().setPosition(placement.start);
    platform->setLayer(Layers::Ground);
    platform->setTag(ArenaBuilder::kGroundTag);
    auto* body = platform->addComponent<engine::Rigidbody>();
    // Kinematic, so fighters landing on the platform or pushing against it don't move it off its
    // route.
    body->setKinematic(true);
    body->setUseGravity(false);
    // The hull has to be read before the next statement moves the mesh into the renderer.
    platform->addComponent<engine::MeshCollider>()->setConvexHull(ArenaMeshes::points(*mesh));
    platform->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr)
        ->setSharedMaterials(std::move(materials));
    followLegs(*platform, placement.legs);
    return platform;
}

// The detection mask is set directly instead of through the shared arming step, so a kill zone is
// given no rest time.
GameObject* ArenaHazards::killZone(const KillZonePlacement& placement, engine::Transform& parent) {
    GameObject* zone = ArenaBuilder::triggerVolume("KillZone", parent, placement.center, placement.size);
    auto* death = zone->addComponent<DeathTrigger>();
    death->detectLayer = kFighters;
    death->isDisableGravity = placement.disableGravity;
    death->isAddForce = placement.addForce;
    death->force = placement.force;
    return zone;
}

// The pipe is a fixed solid and the cap a moving trigger beside it under the same parent, so the
// pipe stays put when the cap lifts. The cap is returned, since it carries the movement and the
// smoke.
GameObject* ArenaHazards::smokeVent(const SmokeVentPlacement& placement, engine::Transform& parent) {
    constexpr float kPipeHeight = 0.7f;
    auto metal = Material::create(hexColor(0xA9B0B7), Material::Shading::Lit);
    // The dark disc is centred on the pipe's top edge and stands 0.01 above it, so it reads as an
    // open mouth although the pipe is closed.
    auto pipe =
        MeshBuilder()
            .add(*MeshBuilder::cylinder(0.26f, kPipeHeight, MeshBuilder::Axis::Y, 18),
                 Vec3(0.0f, kPipeHeight * 0.5f, 0.0f))
            .add(*MeshBuilder::cylinder(0.38f, 0.06f, MeshBuilder::Axis::Y, 18), Vec3(0.0f, 0.03f, 0.0f))
            .add(*MeshBuilder::cylinder(0.2f, 0.02f, MeshBuilder::Axis::Y, 18), Vec3(0.0f, kPipeHeight, 0.0f),
                 engine::identityQuat(), Vec3(1.0f), hexColor(0x202226))
            .build("vent pipe");
    // The box is 0.56 wide against a pipe of 0.52, so it covers the shaft but leaves out the outer
    // part of the foot ring, which has a radius of 0.38.
    ArenaBuilder::solidProp("VentPipe", parent, placement.position, pipe, {metal},
                            Vec3(0.56f, kPipeHeight, 0.56f), Vec3(0.0f, kPipeHeight * 0.5f, 0.0f));

    GameObject* cap = GameObject::create("VentCap", &parent);
    cap->transform().setPosition(placement.position + Vec3(0.0f, kPipeHeight + 0.02f, 0.0f));
    auto* body = cap->addComponent<engine::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    // The trigger spans 0.08 below to 0.04 above the cap's origin. With the cap at rest, 0.72 up,
    // its lower face is at 0.64, inside the pipe's box that ends at 0.7. It clears the box once
    // the cap has risen more than 0.06.
    auto* trigger = cap->addComponent<engine::BoxCollider>(Vec3(0.6f, 0.12f, 0.6f));
    trigger->setTrigger(true);
    trigger->setCenter(Vec3(0.0f, -0.02f, 0.0f));
    // The disc spans 0.02 to 0.1 and the cone 0.1 to 0.32, so the cone sits exactly on the disc.
    auto capMesh =
        MeshBuilder()
            .add(*MeshBuilder::cylinder(0.42f, 0.08f, MeshBuilder::Axis::Y, 18), Vec3(0.0f, 0.06f, 0.0f))
            .add(*MeshBuilder::cone(0.44f, 0.22f, MeshBuilder::Axis::Y, 18), Vec3(0.0f, 0.21f, 0.0f))
            .build("vent cap");
    cap->addComponent<engine::MeshRenderer>(capMesh, metal);

    puff(*cap, engine::Color(0.86f, 0.87f, 0.9f, 0.75f), 14, 1.0f);
    cap->addComponent<SmokeControl>();
    // Half the period goes up and half comes down: a period of 3 gives two legs of 1.5. The rise
    // slows towards the top and the fall gathers speed, like something tossed up and dropping
    // back.
    followLegs(*cap, {{Vec3(0.0f, placement.lift, 0.0f), placement.period * 0.5f, engine::Ease::OutQuad},
                      {Vec3(0.0f), placement.period * 0.5f, engine::Ease::InQuad}});
    return cap;
}

// Builds the stones, the glowing disc and two emitters, and adds no collider, so nothing made here
// touches or detects a fighter.
GameObject* ArenaHazards::flame(const FlamePlacement& placement, engine::Transform& parent) {
    GameObject* root = GameObject::create("Flames", &parent);
    root->transform().setPosition(placement.position);
    root->transform().setLocalScale(Vec3(placement.size));
    auto crack = glowing(hexColor(0x1A1210), hexColor(0xFF5A10));
    MeshBuilder fissure;
    for (int i = 0; i < 5; ++i) {
        const float angle = static_cast<float>(i) * 72.0f;
        // Five stones at steps of 72 degrees close the circle. Each offset is turned by the same
        // angle as its stone, so every stone faces away from the middle at 0.55, and the seeds 40
        // to 44 give them different shapes.
        fissure.add(*ArenaMeshes::rock(Vec3(0.5f, 0.3f, 0.4f), 40u + static_cast<std::uint32_t>(i)),
                    engine::eulerDegrees(0.0f, angle, 0.0f) * Vec3(0.0f, 0.05f, 0.55f),
                    engine::eulerDegrees(0.0f, angle, 0.0f), Vec3(1.0f), hexColor(0x2C2623));
    }
    drawn("Stones", root->transform(), fissure.build("fissure stones"), Material::create(engine::kWhite),
          Vec3(0.0f));
    drawn("Glow", root->transform(), MeshBuilder::cylinder(0.45f, 0.04f), crack, Vec3(0.0f, 0.02f, 0.0f));

    ParticleEmitter* fire = upwardEmitter("Fire", root->transform(), Vec3(0.0f, 0.05f, 0.0f));
    fire->playOnAwake = false;
    fire->emissionRate = 45.0f;
    fire->lifetime = {0.45f, 0.8f};
    fire->speed = {2.0f, 3.6f};
    // Particle size and radius are multiplied by the placement's size here: 2 gives flames of 0.9
    // to 1.6 from a radius of 0.6. Speed and lifetime stay the same, as does the size of the
    // embers.
    fire->size = {0.45f * placement.size, 0.8f * placement.size};
    fire->endSize = 0.15f;
    fire->coneAngle = 12.0f;
    fire->radius = 0.3f * placement.size;
    fire->space = ParticleEmitter::Space::World;
    fire->additive = true;
    fire->colorA = hexColor(0xFFD25A);
    fire->colorB = hexColor(0xFF8A1E);
    fire->colorOverLifetime = {{0.0f, engine::Color(1.0f)},
                               {0.5f, hexColor(0xFF6A20)},
                               {1.0f, engine::Color(0.6f, 0.1f, 0.0f, 0.0f)}};

    ParticleEmitter* embers = upwardEmitter("Embers", root->transform(), Vec3(0.0f, 0.1f, 0.0f));
    // Neither emitter plays by itself, so both stay dark until they are told to start.
    embers->playOnAwake = false;
    embers->emissionRate = 10.0f;
    embers->lifetime = {0.9f, 1.6f};
    embers->speed = {2.5f, 4.5f};
    embers->size = {0.06f, 0.12f};
    embers->coneAngle = 30.0f;
    embers->gravityModifier = 0.1f;
    embers->radius = 0.3f * placement.size;
    embers->space = ParticleEmitter::Space::World;
    embers->look = ParticleEmitter::Look::Star;
    embers->additive = true;
    embers->colorA = hexColor(0xFFE08A);
    embers->colorB = hexColor(0xFF9A3A);
    embers->colorOverLifetime = {{0.0f, engine::Color(1.0f)}, {1.0f, engine::Color(1.0f, 0.4f, 0.1f, 0.0f)}};
    root->addComponent<FlameControl>();
    return root;
}

// The sources are built and awake before the plate that drops them. They hang under `parent`
// beside the plate, not below it, so switching the plate off further down leaves them active.
GameObject* ArenaHazards::stunTrap(const StunTrapPlacement& placement, engine::Transform& parent,
                                   const Core::EffectInfo& hitEffect) {
    std::vector<engine::Ref<StunSource>> sources;
    for (const StunSourcePlacement& source : placement.sources) {
        sources.emplace_back(stunSource(source, parent, hitEffect));
    }
    GameObject* plate =
        ArenaBuilder::triggerVolume("StunTrap", parent, placement.position, placement.plateSize);
    // Raised by half its height, the trigger stands on the placement's position instead of being
    // half sunk in the floor.
    plate->getComponent<engine::BoxCollider>()->setCenter(Vec3(0.0f, placement.plateSize.y * 0.5f, 0.0f));
    // Half the shorter side keeps the round drawing within the trigger: a plate of 2 by 1.4 gets a
    // radius of 0.7.
    const float radius = 0.5f * std::min(placement.plateSize.x, placement.plateSize.z);
    auto rune =
        MeshBuilder()
            .add(*MeshBuilder::cylinder(radius, 0.06f, MeshBuilder::Axis::Y, 6), Vec3(0.0f, 0.03f, 0.0f))
            .nextSubmesh()
            .add(*MeshBuilder::torus(radius * 0.72f, 0.05f, 6, 4), Vec3(0.0f, 0.06f, 0.0f),
                 engine::eulerDegrees(0.0f, 30.0f, 0.0f))
            .add(*MeshBuilder::sphere(radius * 0.18f, 12, 6), Vec3(0.0f, 0.06f, 0.0f), engine::identityQuat(),
                 Vec3(1.0f, 0.3f, 1.0f))
            .build("stun plate");
    // The rune has two submeshes, so it is drawn with no material at first and given both at once:
    // the dark base, then the unlit ring and boss.
    GameObject* drawnRune = drawn("Rune", plate->transform(), rune, nullptr, Vec3(0.0f));
    drawnRune->getComponent<engine::MeshRenderer>()->setSharedMaterials(
        {Material::create(hexColor(0x2B2421)),
         Material::create(hexColor(0xFFA23A), Material::Shading::Unlit)});
    // Configured while inactive: the trap drops switched-off sources when it wakes.
    plate->setActive(false);
    auto* trap = plate->addComponent<StunTrap>();
    // The box collider came with the trigger volume, so arming finds it even though the plate is
    // switched off.
    arm(*trap, placement.restDuration);
    trap->Sources = std::move(sources);
    trap->reset = placement.reset;
    trap->scaleDuration = placement.scaleDuration;
    trap->ease = engine::Ease::InBack;
    // Switching on comes after the source list is moved in; a trap that woke earlier would find no
    // sources.
    plate->setActive(true);
    return plate;
}

} // namespace ka::content
