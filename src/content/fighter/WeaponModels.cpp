/*
 * Models three weapons out of primitive shapes and gives each a hand-sized trigger collider over
 * the part that strikes. Each weapon function fills a MeshBuilder part by part, starting a new
 * submesh where the material changes, and makeModel turns the result into a drawn object. The
 * collider's numbers are separate from the mesh's, so reshaping a weapon means adjusting both.
 * buildWeaponTemplates collects the three under one holder.
 */
#include "content/fighter/WeaponModels.h"

#include "content/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace ka::content {

namespace {

using engine::hexColor;
using engine::Material;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using Axis = MeshBuilder::Axis;

// The materials pair with the submeshes by position, so a weapon lists one for each stretch
// between nextSubmesh calls, in the same order.
engine::GameObject* makeModel(const char* name, engine::Transform* parent, const MeshBuilder& mesh,
                              std::vector<std::shared_ptr<Material>> materials) {
    engine::GameObject* model = engine::GameObject::create(name, parent);
    model->setLayer(Layers::Weapon);
    auto* renderer = model->addComponent<engine::MeshRenderer>();
    renderer->setSharedMesh(mesh.build(name));
    renderer->setSharedMaterials(std::move(materials));
    return model;
}

WeaponTemplate hockeyStick(engine::Transform* parent) {
    // A long shaft with taped grip and a flat blade bent forward at the far end: the longest reach.
    MeshBuilder b;
    b.add(*MeshBuilder::box(Vec3(0.035f, 1.1f, 0.026f)), Vec3(0.0f, 0.4f, 0.0f));
    b.nextSubmesh();
    // The tape is 5 mm thicker than the shaft each way, so it covers the wood instead of sharing
    // its surface; it runs from -0.15 to 0.01, round the origin where the fist is.
    b.add(*MeshBuilder::box(Vec3(0.04f, 0.16f, 0.031f)), Vec3(0.0f, -0.07f, 0.0f));
    b.add(*MeshBuilder::box(Vec3(0.03f, 0.09f, 0.3f)), Vec3(0.0f, 0.97f, 0.13f),
          engine::eulerDegrees(-8, 0, 0));
    engine::GameObject* model =
        makeModel("Weapon_Hockey", parent, b,
                  {Material::create(hexColor(0xC8A165)), Material::create(hexColor(0x1B1B1B))});
    // Spans 0.70 to 1.06 in height and -0.08 to 0.30 forward, which takes in the tilted blade and
    // the end of the shaft. At 0.12 it is four times as wide as the blade.
    auto* hitBox = model->addComponent<engine::BoxCollider>(Vec3(0.12f, 0.36f, 0.38f));
    hitBox->setCenter(Vec3(0.0f, 0.88f, 0.11f));
    hitBox->setTrigger(true);
    return {{WeaponName::Hockey, model}, model, hitBox};
}

WeaponTemplate sword(engine::Transform* parent) {
    // Leather grip, gilded guard and pommel, a steel blade with a point.
    MeshBuilder b;
    // The parts meet end to end: the grip stops at 0.085, the guard fills 0.085 to 0.115, and the
    // blade starts at 0.115 and ends at 0.895.
    b.add(*MeshBuilder::cylinder(0.018f, 0.17f), Vec3(0.0f, 0.0f, 0.0f));
    b.nextSubmesh();
    b.add(*MeshBuilder::bevelledBox(Vec3(0.22f, 0.03f, 0.045f), 0.01f), Vec3(0.0f, 0.1f, 0.0f));
    b.add(*MeshBuilder::sphere(0.03f), Vec3(0.0f, -0.1f, 0.0f));
    b.nextSubmesh();
    const std::vector<Vec2> blade{
        {-0.032f, 0.0f}, {0.032f, 0.0f}, {0.032f, 0.68f}, {0.0f, 0.78f}, {-0.032f, 0.68f}};
    b.add(*MeshBuilder::extrusion(blade, 0.012f), Vec3(0.0f, 0.115f, 0.0f));
    engine::GameObject* model = makeModel("Weapon_Sword", parent, b,
                                          {Material::create(hexColor(0x5D4037)),
                                           Material::create(hexColor(0xD4A017), Material::Shading::Lit),
                                           Material::create(hexColor(0xCFD8DC), Material::Shading::Lit)});
    // Reaches from 0.1 to 0.9, just past the tip, and is much thicker than the 0.012 blade, so a
    // swing need not line up exactly.
    auto* hitBox = model->addComponent<engine::BoxCollider>(Vec3(0.1f, 0.8f, 0.08f));
    hitBox->setCenter(Vec3(0.0f, 0.5f, 0.0f));
    hitBox->setTrigger(true);
    return {{WeaponName::Sword, model}, model, hitBox};
}

WeaponTemplate mace(engine::Transform* parent) {
    // A short wooden haft and a heavy iron head studded with spikes: short reach, big target area.
    constexpr float kHead = 0.6f;
    MeshBuilder b;
    b.add(*MeshBuilder::cylinder(0.022f, 0.62f), Vec3(0.0f, 0.22f, 0.0f));
    b.nextSubmesh();
    b.add(*MeshBuilder::sphere(0.1f), Vec3(0.0f, kHead, 0.0f));
    b.add(*MeshBuilder::cylinder(0.028f, 0.12f), Vec3(0.0f, -0.02f, 0.0f));
    b.nextSubmesh();
    // No spike points straight down, where the haft enters the head. The diagonal is normalized
    // because the directions are also used as distances: unscaled, its length of 1.73 would put
    // that spike 0.225 out instead of 0.13.
    const std::array<Vec3, 6> spikes{Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                     Vec3(0, 0, 1), Vec3(0, 0, -1), glm::normalize(Vec3(1, 1, 1))};
    for (const Vec3& out : spikes) {
        // Each cone is turned from +Y to point outward. Centred 0.13 out and 0.09 long, it runs
        // from 0.085, sunk inside the 0.1 head, to a tip at 0.175.
        b.add(*MeshBuilder::cone(0.028f, 0.09f), Vec3(0.0f, kHead, 0.0f) + out * 0.13f,
              glm::rotation(engine::kUp, out));
    }
    engine::GameObject* model = makeModel("Weapon_Mace", parent, b,
                                          {Material::create(hexColor(0x795548)),
                                           Material::create(hexColor(0x455A64), Material::Shading::Lit),
                                           Material::create(hexColor(0xB0BEC5), Material::Shading::Lit)});
    // Just beyond the spike tips at 0.175, so they lie inside the trigger.
    auto* hitBox = model->addComponent<engine::SphereCollider>(0.18f);
    hitBox->setCenter(Vec3(0.0f, kHead, 0.0f));
    hitBox->setTrigger(true);
    return {{WeaponName::Mace, model}, model, hitBox};
}

} // namespace

WeaponTemplates buildWeaponTemplates(engine::Transform* parent) {
    WeaponTemplates templates;
    templates.holder = engine::GameObject::create("WeaponModels", parent);
    // Switched off before the weapons are built, so none of them is live in the scene even while
    // its parts are being added.
    templates.holder->setActive(false);
    engine::Transform* holder = &templates.holder->transform();
    templates.weapons = {hockeyStick(holder), sword(holder), mace(holder)};
    return templates;
}

} // namespace ka::content
