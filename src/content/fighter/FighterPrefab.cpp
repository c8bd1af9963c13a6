#include "content/fighter/FighterPrefab.h"

#include "audio/SoundHandle.h"
#include "audio/SoundManager.h"
#include "content/fighter/FighterRagdoll.h"
#include "content/fighter/HipLift.h"
#include "fighter/AttackBehavior.h"
#include "fighter/AutoAttack.h"
#include "fighter/AutoUseSkill.h"
#include "fighter/ChangeSkin.h"
#include "fighter/ChangeWeapon.h"
#include "fighter/EnemyHandle.h"
#include "fighter/FaceEnemy.h"
#include "fighter/HitAttack.h"
#include "fighter/KillEffect.h"
#include "fighter/Movement.h"
#include "fighter/PowerUpHandle.h"
#include "fighter/RagdollAnimEvent.h"
#include "fighter/RagdollController.h"
#include "fighter/SkillHandle.h"
#include "fighter/StunHandle.h"
#include "platform/animation/AnimatorState.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

namespace ka::content {

namespace {

using engine::GameObject;
using engine::Vec3;

// The hit box covers the striking reach of every weapon model (the sword's whole blade, the stick's
// blade at 0.9 m, the mace's head) along the hand's +Y, a little forward where the stick's blade bends.
const Vec3 kHitBoxSize{0.2f, 0.95f, 0.4f};
const Vec3 kHitBoxCentre{0.0f, 0.55f, 0.08f};

engine::Collider* buildHitBox(FighterPrefab& fighter) {
    GameObject* object = GameObject::create("WeaponHitBox", &fighter.body.weaponHand->transform());
    object->setLayer(fighter.body.layers.weapon);
    auto* box = object->addComponent<engine::BoxCollider>(kHitBoxSize);
    box->setCenter(kHitBoxCentre);
    box->setTrigger(true);
    fighter.hitAttack = object->addComponent<HitAttack>();
    return box;
}

void wireCombat(FighterPrefab& fighter, const FighterPrefabOptions& options) {
    FighterBody& body = fighter.body;
    RagdollController& controller = *fighter.controller;

    fighter.hitBox = buildHitBox(fighter);
    HitAttack& hit = *fighter.hitAttack;
    hit.parent = body.root;
    hit.m_Controller = &controller;
    hit.hip = &body.root->transform();
    if (options.effects != nullptr) {
        hit.m_HitVFXs = {options.effects->hitSparks};
    }
    controller.m_Weapon = &hit;
    controller.m_WeaponCollider = {fighter.hitBox};
    // The models' own trigger boxes stay off: the one hit box above does the hitting, whatever is held.
    for (const WeaponTemplate& weapon : body.weapons.weapons) {
        weapon.hitBox->setEnabled(false);
    }

    fighter.autoAttack = body.attackRange->addComponent<AutoAttack>();
    fighter.autoAttack->selfDetect = body.root;
    fighter.autoAttack->controller = &controller;
    fighter.autoAttack->layer = Layers::mask(body.layers.fighter);
    fighter.autoAttack->detectTag = kFighterTag;

    // Any of the three swings, drawn afresh every time the selector is entered.
    for (engine::AnimatorState* state : body.attackStates) {
        state->addBehaviour<AttackBehavior>().RangeRandom = glm::ivec2(0, 3);
    }
    fighter.animEvent = body.skeleton.root->addComponent<RagdollAnimEvent>();
    fighter.animEvent->controller = &controller;

    fighter.faceEnemy = body.root->addComponent<FaceEnemy>();
    fighter.faceEnemy->m_Reach = fighter.autoAttack;
    fighter.faceEnemy->m_Movement = fighter.movement;
}

void wireSkill(FighterPrefab& fighter, const FighterPrefabOptions& options) {
    FighterBody& body = fighter.body;
    fighter.skill = body.root->addComponent<SkillHandle>();
    SkillHandle& skill = *fighter.skill;
    skill.rootJoint = body.hipJoint;
    skill.m_Anim = body.skeleton.animator;
    skill.m_Move = fighter.movement;
    skill.m_Controller = fighter.controller;
    // The reach detector is off during the spin, so that the swing animation does not fight it.
    skill.m_AutoAttack = body.attackRange;
    skill.m_powerUp = fighter.powerUp;
    skill.skillForceBonus = options.tuning.skillForceBonus;
    skill.ease = engine::Ease::InOutQuad;
    fighter.brain->m_Skill = &skill;

    fighter.autoUseSkill = body.skillDetect->addComponent<AutoUseSkill>();
    fighter.autoUseSkill->m_Skill = &skill;
    fighter.autoUseSkill->m_Controller = fighter.controller;
    fighter.autoUseSkill->m_DetectMask = Layers::mask(body.layers.fighter);
    // A bot's skill trigger lives and dies with its AI; the player's fighter never has it on.
    fighter.movement->m_AIObjects = {body.skillDetect};
    body.skillDetect->setActive(!options.isPlayer);
}

void wirePowerUps(FighterPrefab& fighter) {
    FighterBody& body = fighter.body;
    for (const PowerUpTier& tier : body.powerUpTiers) {
        auto* effect = tier.object->addComponent<KillEffect>();
        effect->KillAmount = tier.killAmount;
        effect->ForceBonus = tier.forceBonus;
        effect->Vfx = tier.vfx;
        effect->Trail = tier.trail;
    }
    fighter.powerUp = body.root->addComponent<PowerUpHandle>();
    fighter.powerUp->killEffectParent = body.powerUpParent;
    // Trails show only while the spin sweeps the weapon.
    fighter.powerUp->isAlwayTrail = false;
}

void wireSounds(FighterPrefab& fighter, const FighterPrefabOptions& options) {
    fighter.sound = fighter.body.root->addComponent<SoundHandle>();
    fighter.sound->m_SoundManager = options.soundManager;
    if (options.effects != nullptr) {
        fighter.sound->hitSound = options.effects->hitSound;
        fighter.sound->swingWhooshSound = options.effects->swingSound;
        fighter.sound->flySound = options.effects->flySound;
        fighter.sound->stunSound = options.effects->stunSound;
    }
}

void wireMovement(FighterPrefab& fighter, const FighterPrefabOptions& options) {
    FighterBody& body = fighter.body;
    fighter.movement = body.root->addComponent<Movement>();
    Movement& movement = *fighter.movement;
    movement.hipJoint = body.hipJoint;
    movement.hip = body.hips;
    movement.playerPhysic = body.hips;
    movement.m_Anim = body.skeleton.animator;
    movement.m_Controller = fighter.controller;
    movement.m_Speed = options.tuning.speed;
    movement.m_RayOriginOffset = body.groundRayOffset;
    movement.m_RayDistance = body.groundRayDistance;
    movement.m_GroundLayer = body.layers.groundMask;
    movement.m_IsPlayer = options.isPlayer;
    // Walking writes the hips' velocity only while the stick is held: the drag is what brings a
    // fighter to a stop within a metre of letting go, instead of sliding on into its target.
    body.hips->setDrag(options.tuning.hipDrag);
    auto* lift = body.root->addComponent<HipLift>();
    lift->fighter = fighter.controller;
    lift->hips = body.hips;
    lift->standingHeight = standingHipHeight();
    lift->groundMask = body.layers.groundMask;

    fighter.agent = body.root->addComponent<engine::NavMeshAgent>();
    fighter.agent->stoppingDistance = options.tuning.stoppingDistance;
    fighter.agent->radius = 0.35f;
    fighter.agent->height = 1.7f;
    movement.m_Navmesh = fighter.agent;

    fighter.brain = body.root->addComponent<EnemyHandle>();
    fighter.brain->m_Movement = &movement;
    fighter.brain->m_Controller = fighter.controller;
    fighter.brain->m_Navmesh = fighter.agent;
    movement.m_EnemyHandle = fighter.brain;
}

void wireStun(FighterPrefab& fighter, const FighterPrefabOptions& options) {
    fighter.stun = fighter.body.root->addComponent<StunHandle>();
    StunHandle& stun = *fighter.stun;
    stun.m_StunDuration = options.tuning.stunDuration;
    stun.m_NonStunTime = options.tuning.nonStunTime;
    stun.m_StunAmount = options.tuning.stunAmount;
    stun.m_TimeHolding = options.tuning.stunWindow;
    stun.m_VfxParent = &fighter.body.stunAnchor->transform();
    if (options.effects != nullptr) {
        stun.m_StunEffect = options.effects->stunStars;
        stun.m_StunExplsotionEffect = options.effects->stunBurst;
    }
}

void wireAppearance(FighterPrefab& fighter, const FighterPrefabOptions& options) {
    FighterBody& body = fighter.body;
    fighter.changeSkin->skins = body.skins;
    fighter.changeSkin->m_Controller = fighter.controller;
    // Bots dress at random; the player's fighter wears what the shop equipped.
    fighter.changeSkin->IsRandom = !options.isPlayer;
    fighter.changeSkin->IsAutoChange = false;
    fighter.changeSkin->ChooseSkin = options.body.skin;
    for (engine::MeshRenderer* renderer : body.renderers) {
        fighter.changeSkin->meshs.push_back(renderer);
    }

    fighter.changeWeapon = body.weaponHand->addComponent<ChangeWeapon>();
    fighter.changeWeapon->m_Ragdoll = fighter.controller;
    for (const WeaponTemplate& weapon : body.weapons.weapons) {
        fighter.changeWeapon->Weapons.push_back(std::make_shared<const WeaponInfo>(weapon.info));
    }
}

void wireController(FighterPrefab& fighter, const FighterPrefabOptions& options) {
    FighterBody& body = fighter.body;
    const FighterTuning& tuning = options.tuning;
    RagdollController& controller = *fighter.controller;
    for (RagdollPart* part : body.ragdollParts) {
        controller.ragdollParts.push_back(part);
    }
    controller.m_Anim = body.skeleton.animator;
    controller.m_root = body.hips;
    controller.m_Movement = fighter.movement;
    controller.m_PowerUp = fighter.powerUp;
    controller.m_RootCollider = body.rootCollider;
    controller.m_Stun = fighter.stun;
    controller.m_Sound = fighter.sound;
    controller.m_ChangeSkin = fighter.changeSkin;
    // Hits land only inside a swing's window, which the attack clips open and close.
    controller.isAlwaysTurnWeapon = false;
    controller.m_ForceAttack = options.isPlayer ? tuning.forceAttack : tuning.botForceAttack;
    controller.StunFlyForce = tuning.stunFlyForce;
    controller.m_CantMoveDuration = tuning.cantMoveDuration;
    // After the player's death the camera stays on the fallen body.
    controller.rig = &body.root->transform();
    controller.m_OutMapOffset = Vec3(0.0f);
    controller.m_OutMapDetected = body.layers.groundMask;
    controller.m_EmojiVfxParent = &body.emojiAnchor->transform();
    if (options.effects != nullptr) {
        controller.m_PositiveEmojies = options.effects->positiveEmojis;
        controller.m_NegativeEmojies = options.effects->negativeEmojis;
    }
    controller.m_Health = tuning.botBaseHealth;
    controller.SetDamage(options.isPlayer ? 1 : tuning.botBaseAttack);
    controller.m_ManaPerHit = tuning.manaPerHit;
    controller.m_ManaRegen = tuning.manaRegen;

    GameObject* marker = GameObject::create("PlayerMarker", &body.root->transform());
    marker->setLayer(body.layers.fighter);
    marker->setActive(options.isPlayer);
    controller.m_PlayerDetected = marker;
}

} // namespace

FighterPrefab buildFighterPrefab(engine::Transform* parent, const FighterPrefabOptions& options) {
    FighterPrefab fighter;
    FighterBodyOptions bodyOptions = options.body;
    bodyOptions.active = false;
    bodyOptions.weapon = WeaponName::None;
    fighter.body = buildFighterBody(parent, bodyOptions);

    // The skin changer comes before the hub, because components start in the order they were added
    // and the hub's start lists the fighter on the battle roster with the skin it wears by then.
    fighter.changeSkin = fighter.body.root->addComponent<ChangeSkin>();
    // Then the hub, so that every other component can point at it; its own references last.
    fighter.controller = fighter.body.root->addComponent<RagdollController>();
    wireMovement(fighter, options);
    wireStun(fighter, options);
    wireSounds(fighter, options);
    wirePowerUps(fighter);
    wireAppearance(fighter, options);
    wireCombat(fighter, options);
    wireSkill(fighter, options);
    wireController(fighter, options);

    if (options.body.active) {
        fighter.body.root->setActive(true);
    }
    return fighter;
}

} // namespace ka::content
