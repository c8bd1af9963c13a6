#pragma once

#include "content/Layers.h"
#include "content/fighter/FighterBones.h"
#include "content/fighter/FighterRagdoll.h"
#include "content/fighter/FighterSkeleton.h"
#include "content/fighter/FighterSkins.h"
#include "content/fighter/PowerUpTiers.h"
#include "content/fighter/WeaponModels.h"
#include "fighter/SkinTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace ka::content {

// The tag on every fighter's top-level object: what reach detectors look for.
inline constexpr const char* kFighterTag = "Fighter";

// How to build one fighter body.
struct FighterBodyOptions {
    std::string name = "Fighter";
    // Where the fighter stands: the point on the ground between its feet.
    engine::Vec3 position{0.0f};
    // Which way it faces, in degrees about the vertical (0 faces +Z, 90 faces +X). The body is always
    // built facing +Z, because the hip joint measures every yaw from the pose it was made in; the
    // facing is given to the hip joint as its first target.
    float facingYaw = 0.0f;
    // The skin it wears as built.
    SkinName skin = SkinName::Luffy;
    // A weapon to hold as built (None: empty-handed until a weapon is put in its hand).
    WeaponName weapon = WeaponName::None;
    // The skins to choose from; empty builds a fresh set (buildFighterSkins). Fighters of one scene
    // share one set.
    std::vector<std::shared_ptr<const SkinInfo>> skins;
    // False leaves the top-level object inactive, as a template to copy or to finish wiring first:
    // components wake, capture their authored values and bind the animator only once it is activated.
    bool active = true;
};

// The layers the fighter's objects are on (see Layers.h).
struct FighterLayers {
    // The top-level object: the hips body and the hurtbox.
    int fighter = Layers::Fighter;
    // Every other limb and the hips' solid shape.
    int limbs = Layers::Limb;
    int weapon = Layers::Weapon;
    int detect = Layers::Detect;
    int groundMask = Layers::groundMask();
};

// Everything of one built fighter that its logic components are wired to: the ragdoll (the hips as
// root body with the hip joint and the hurtbox, every limb, the RagdollParts) and the rest below.
//
// The top-level object is the hips: it carries the root body, the hip joint to the world, the
// whole-body hurtbox trigger, the layer Layers::Fighter and the tag kFighterTag, so the fighter's
// components go on it and move with the body. Below it hang the limbs, the animated skeleton, the
// detectors, the anchors, the weapon templates and the tier parent.
struct FighterBody : FighterRagdoll {
    engine::GameObject* root = nullptr;

    FighterSkeleton skeleton;
    // The attack selector state(s) for the attack-variant behaviour: attach it while the fighter is
    // still inactive (FighterBodyOptions::active false), or rebind the animator afterwards.
    std::vector<engine::AnimatorState*> attackStates;

    // The right fist; held weapons go below it.
    engine::GameObject* weaponHand = nullptr;
    // The weapon held as built (FighterBodyOptions::weapon), or null.
    engine::GameObject* heldWeapon = nullptr;
    // The weapon templates, in WeaponName order (Hockey, Sword, Mace), under an inactive holder.
    WeaponTemplates weapons;

    // A trigger sphere in front of the fighter on Layers::Detect: enemies inside are in reach.
    engine::GameObject* attackRange = nullptr;
    // A wider trigger sphere round the fighter on Layers::Detect, for the bots' skill.
    engine::GameObject* skillDetect = nullptr;
    // Above the head, steady with the hips: where emojis appear.
    engine::GameObject* emojiAnchor = nullptr;
    // On top of the head: where the stun effect circles.
    engine::GameObject* stunAnchor = nullptr;

    // The renderer slots in slot order (FighterSlot), dressed in the built skin.
    std::vector<engine::MeshRenderer*> renderers;
    // The skins this fighter can wear, one per SkinName value in value order.
    std::vector<std::shared_ptr<const SkinInfo>> skins;

    // Parent of the power-up tiers.
    engine::GameObject* powerUpParent = nullptr;
    std::vector<PowerUpTier> powerUpTiers;

    // The ground ray, cast from the top-level object's position plus this offset straight down:
    // it reaches a little below the feet of a standing fighter.
    engine::Vec3 groundRayOffset{0.0f};
    float groundRayDistance = 0.0f;
    FighterLayers layers;
};

// Builds one fighter body under `parent` (null: a root object of the active scene).
FighterBody buildFighterBody(engine::Transform* parent, const FighterBodyOptions& options = {});

} // namespace ka::content
