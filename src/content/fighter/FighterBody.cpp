#include "content/fighter/FighterBody.h"

#include "platform/log/Log.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <fmt/format.h>

namespace ka::content {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using B = FighterBone;

// The fist sits at the end of the forearm; the weapon hand is turned so that a held weapon's +Y runs
// along the forearm and 30 degrees forward, as a gripped handle does.
const Vec3 kHandOffset{0.0f, -0.30f, 0.0f};
constexpr float kWeaponGripPitch = 150.0f;
// The feet's objects sit 6 cm above the ground in the standing pose; the shoes reach down to it.
const Vec3 kFootOffset{0.0f, -0.40f, 0.0f};

GameObject* child(const char* name, Transform& parent, const Vec3& localPosition, int layer) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setLocalPosition(localPosition);
    object->setLayer(layer);
    return object;
}

GameObject* trigger(const char* name, Transform& parent, float radius, const Vec3& centre) {
    GameObject* object = child(name, parent, Vec3(0.0f), Layers::Detect);
    auto* sphere = object->addComponent<engine::SphereCollider>(radius);
    sphere->setCenter(centre);
    sphere->setTrigger(true);
    return object;
}

void dress(const FighterBody& body, const SkinInfo& skin) {
    for (std::size_t slot = 0; slot < body.renderers.size() && slot < skin.Skins.size(); ++slot) {
        const SkinPart& part = skin.Skins[slot];
        if (part.Mesh) {
            body.renderers[slot]->setSharedMesh(part.Mesh);
            body.renderers[slot]->setSharedMaterials(part.Materials);
        }
    }
}

} // namespace

FighterBody buildFighterBody(Transform* parent, const FighterBodyOptions& options) {
    FighterBody body;
    GameObject* root = GameObject::create(options.name, parent);
    // Everything is authored before any component wakes: the limbs capture their authored drives and
    // the animator binds only when the finished fighter is activated.
    root->setActive(false);
    root->setTag(kFighterTag);
    root->transform().setPosition(options.position + Vec3(0.0f, standingHipHeight(), 0.0f));
    root->transform().setRotation(engine::identityQuat());
    body.root = root;

    body.skeleton = buildFighterSkeleton(&root->transform());
    body.attackStates = body.skeleton.attackStates;

    static_cast<FighterRagdoll&>(body) = buildFighterRagdoll(*root, body.skeleton, options.facingYaw);

    Transform& leftForearm = body.limbs[boneIndex(B::LowerArmL)].object->transform();
    Transform& rightForearm = body.limbs[boneIndex(B::LowerArmR)].object->transform();
    GameObject* leftHand = child("Hand_L", leftForearm, kHandOffset, Layers::Limb);
    body.weaponHand = child("Hand_R", rightForearm, kHandOffset, Layers::Limb);
    body.weaponHand->transform().setLocalRotation(engine::eulerDegrees(kWeaponGripPitch, 0.0f, 0.0f));
    GameObject* leftFoot =
        child("Foot_L", body.limbs[boneIndex(B::LowerLegL)].object->transform(), kFootOffset, Layers::Limb);
    GameObject* rightFoot =
        child("Foot_R", body.limbs[boneIndex(B::LowerLegR)].object->transform(), kFootOffset, Layers::Limb);

    for (const FighterLimb& limb : body.limbs) {
        body.renderers.push_back(limb.object->addComponent<engine::MeshRenderer>());
    }
    for (GameObject* extremity : {leftHand, body.weaponHand, leftFoot, rightFoot}) {
        body.renderers.push_back(extremity->addComponent<engine::MeshRenderer>());
    }
    body.skins = options.skins.empty() ? buildFighterSkins() : options.skins;
    const auto worn = std::find_if(body.skins.begin(), body.skins.end(),
                                   [&](const auto& skin) { return skin && skin->Name == options.skin; });
    if (worn != body.skins.end()) {
        dress(body, **worn);
    } else {
        engine::Log::error(
            fmt::format("Fighter '{}': no skin {} to wear", options.name, static_cast<int>(options.skin)));
    }

    body.weapons = buildWeaponTemplates(&root->transform());
    for (const WeaponTemplate& weapon : body.weapons.weapons) {
        if (weapon.info.Name == options.weapon) {
            body.heldWeapon = GameObject::instantiate(*weapon.model, &body.weaponHand->transform());
        }
    }

    // Reach: a ball in front of the chest about as far as a swing carries the weapon.
    body.attackRange = trigger("AttackRange", root->transform(), 1.1f, Vec3(0.0f, 0.25f, 0.75f));
    // The bots' skill fires on anything closing in from any side.
    body.skillDetect = trigger("SkillDetect", root->transform(), 1.8f, Vec3(0.0f));
    // Emojis float above the head but ride on the hips, so they do not wobble with every nod.
    body.emojiAnchor = child("EmojiAnchor", root->transform(), Vec3(0.0f, 1.3f, 0.0f), Layers::Fighter);
    body.stunAnchor = child("StunAnchor", body.limbs[boneIndex(B::Head)].object->transform(),
                            Vec3(0.0f, 0.34f, 0.0f), Layers::Limb);

    body.powerUpParent = child("PowerUps", root->transform(), Vec3(0.0f), Layers::Fighter);
    body.powerUpTiers = buildPowerUpTiers(&body.powerUpParent->transform(), &body.weaponHand->transform());

    // From just below the hips to 15 cm below the feet: a fighter counts as grounded while standing,
    // walking or crouching, and as airborne once a hit or a jump pad lifts its feet off the floor.
    body.groundRayOffset = Vec3(0.0f, -0.1f, 0.0f);
    body.groundRayDistance = 1.0f;

    if (options.active) {
        root->setActive(true);
    }
    return body;
}

} // namespace ka::content
