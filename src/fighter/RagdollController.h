#pragma once

#include "core/EffectInfo.h"
#include "fighter/Attacker.h"
#include "fighter/DeathCause.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"

#include <functional>
#include <vector>

namespace engine {
class Animator;
class Collider;
class FollowCamera;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace ka {

class ChangeSkin;
class HitAttack;
class Movement;
class PowerUpHandle;
class RagdollPart;
class SoundHandle;
class StunHandle;
class FighterRosterItem;

// The hub of one fighter, on its top-level object: its numbers (health, attack, attack speed, mana,
// kills, the match's experience and gold), damage, death and kill credit, the per-target hit
// cooldowns, the freezes that take movement away, the off-map test and the weapon colliders. The
// fighter's other components reach each other through it.
//
// Whether the fighter is the player's is the m_IsPlayer flag of its Movement, read at the moment of
// each operation. A reference left unset skips the one call that needs it.
class RagdollController final : public engine::Component {
    KA_COMPONENT(RagdollController)
public:
    // Authored with the fighter; the defaults are those of a new component.
    std::vector<engine::Ref<RagdollPart>> ragdollParts;
    bool IsTemplate = false;
    engine::Ref<engine::Animator> m_Anim;
    engine::Ref<engine::Rigidbody> m_root;
    engine::Ref<Movement> m_Movement;
    engine::Ref<PowerUpHandle> m_PowerUp;
    engine::Ref<engine::Collider> m_RootCollider;
    engine::Ref<StunHandle> m_Stun;
    engine::Ref<SoundHandle> m_Sound;
    engine::Ref<ChangeSkin> m_ChangeSkin;
    engine::Ref<engine::GameObject> m_PlayerDetected;
    bool isAlwaysTurnWeapon = true;
    float m_ForceAttack = 0.0f;
    float m_CantMoveDuration = 2.0f;
    float m_DelayAttack = 0.5f;
    engine::Ref<HitAttack> m_Weapon;
    std::vector<engine::Ref<engine::Collider>> m_WeaponCollider;
    float m_FlyForceInterval = 0.5f;
    float nextFlyTime = 0.0f;
    engine::Vec3 StunFlyForce{0.0f};
    engine::Ref<engine::FollowCamera> m_FollowCam;
    engine::Ref<engine::Transform> rig;
    float m_OutMapDistance = 15.0f;
    engine::Vec3 m_OutMapOffset{0.0f};
    int m_OutMapDetected = 0;
    float m_CheckOutMapInterval = 0.25f;
    float timeCheckOutMap = 0.0f;
    int m_Attack = 1;
    float m_SpeedAttack = 1.0f;
    float m_PlayerSpeedAttackInit = 1.0f;
    float m_BotSpeedAttackInit = 0.3f;
    engine::Ref<engine::Transform> m_EmojiVfxParent;
    std::vector<Core::EffectInfo> m_NegativeEmojies;
    std::vector<Core::EffectInfo> m_PositiveEmojies;
    int m_Health = 0;
    int m_MaxHealth = 0;
    bool m_IsRestoreHealthKill = true;
    float m_RestoreFator = 0.5f;
    float m_Mana = 0.0f;
    float m_MaxMana = 100.0f;
    float m_ManaRegen = 2.0f;
    float m_ManaPerHit = 5.0f;

private:
    bool m_IsUsingSkill = false;

public:
    bool isDebug = false;
    engine::Ref<RagdollController> Killer;
    bool isDeath = false;
    // A dead fighter's limbs have been let come to rest (see SettleBody).
    bool isBodySettled = false;
    int KillAmount = 0;
    engine::Ref<engine::GameObject> hitAttackObjest;
    // The battle HUD's entry of this fighter, attached by the HUD.
    engine::Ref<FighterRosterItem> itemAttach;
    int m_ExpGain = 0;
    float m_GoldGain = 0.0f;
    std::vector<Attacker> Attackers;
    float currentDelayTime = 0.0f;
    float regenManaTime = 0.0f;

    // The spin skill is running.
    bool IsUsingSkill() const { return m_IsUsingSkill; }
    // Marks the spin skill as running or over.
    void SetIsUsingSkill(bool value) { m_IsUsingSkill = value; }
    // The fighter's locomotion.
    Movement* GetMovement() const;
    // Damage dealt per hit.
    int Damage() const { return m_Attack; }
    // Sets the damage dealt per hit.
    void SetDamage(int value) { m_Attack = value; }
    // Kills made in this match.
    int Kill() const { return KillAmount; }
    // The fighter's appearance component.
    ChangeSkin* GetChangeSkin() const;
    // Gold earned in this match.
    float GoldGain() const { return m_GoldGain; }
    // Experience earned in this match.
    int ExpGain() const { return m_ExpGain; }
    // The attack animations' speed factor.
    float SpeedAttack() const { return m_SpeedAttack; }
    // Writes the animation float "SpeedFactor", then stores the value.
    void SetSpeedAttack(float value);
    // Mana needed for the spin skill.
    float MaxMana() const { return m_MaxMana; }
    // Current mana.
    float Mana() const { return m_Mana; }
    // On the player's fighter a changed value first posts ManaChange (new mana, maximum); then it is
    // stored, unclamped.
    void SetMana(float value);
    // Maximum health.
    int MaxHealth() const { return m_MaxHealth; }
    // Current health; may be negative after a fatal hit.
    int Health() const { return m_Health; }
    // A changed value first runs the death check (OnHealth_Change); then it is stored, capped at the
    // maximum.
    void SetHealth(int value);
    // Knock-back strength of this fighter's hits.
    float ForceAttack() const { return m_ForceAttack; }
    // Sets the knock-back strength.
    void SetForceAttack(float value) { m_ForceAttack = value; }

    // Applies the player flag to the skin, links limbs, stun and sound, registers with the match.
    void Awake() override;
    // Init().
    void Start() override;
    // Regenerates mana by the frame's time.
    void Update() override;
    // Keeps the weapon colliders on outside attacks (see IsAttacking) and runs the off-map test.
    void FixedUpdate() override;

    // Derives maximum health, damage and attack speed from the stored levels and fills health; sets
    // the weapon colliders. Repeating it on the player's fighter gives the same result.
    void Init();
    // Resolves the animator (same object when unset) and links the stun and sound components here.
    void Cache();
    // The player's maximum health for an HP-upgrade level: 200 + 20 per level above 1.
    int CalcPlayerHealth(int level) const;
    // The player's damage per hit for an attack-upgrade level: 5 + 1 per level above 1.
    int CalcPlayerAttack(int level) const;
    // A bot's maximum health for the player's level: the authored base + 10 per level above 1.
    int CalcEnemyHealth(int level) const;
    // A bot's damage per hit for the player's level: the current damage + 1 per level above 1.
    int CalcEnemyAttack(int level) const;
    // A bot's attack speed for the player's level: 0.3 + 0.025 per level above 1, at most 0.75.
    float CalcEnemySpeedAttack(int level) const;
    // Applies a hit: nothing when the fighter cannot die (CanDie) or its health is already 0 or less;
    // otherwise lowers health (which may kill) and counts one stun hit.
    void TakeDamage(int damage);
    // Death check run before a new health value is stored: at 0 or less a living fighter dies, OnDeath
    // is posted and the killer is credited.
    void OnHealth_Change(float health);
    // Performs death (the game always passes true): reports to the match what killed the fighter, goes
    // limp, stops the AI and the attack, and disables the weapon. Nothing happens to a fighter that
    // cannot die (CanDie).
    void SetDeath(bool isDeath, DeathCause cause = DeathCause::Damage);
    // Whether the fighter can still die: it is alive and not the winner of a decided match, whom
    // nothing may contradict.
    bool CanDie() const;
    // Credits `amount` kills of `source` (none for a trap or fall death): rewards, healing, the kill
    // announcement of the player and the power-up tier. Only a living fighter is credited.
    void SetKill(RagdollController* source, int amount);
    // Forwards `value` hit points to the stun counter, when there is one.
    void StunHit(int value);
    // Per-target cooldown: true (and the cooldown restarts) when this fighter may hit `ragdoll` at `time`.
    bool IsCanAttack(RagdollController* ragdoll, float time);
    // Launch cooldown of this (stunned) fighter: true (and it restarts) when `time` is past nextFlyTime.
    bool IsCanFly(float time);
    // Starts the freeze sequence; a `time` of 0 or less freezes for m_CantMoveDuration with no AI
    // switch-off, no falling and no callback.
    void FreezeMove(float time, bool disableAI, bool isFall, std::function<void()> callback);
    // The freeze sequence, not started: no movement (and limp when falling) for `time` seconds of game
    // time, then movement back for a living fighter, then `callback`.
    engine::Coroutine c_FreezeMove(float time, bool disableAI, bool isFalling,
                                   std::function<void()> callback);
    // Sets whether the fighter may move.
    void SetCanMove(bool isActive);
    // Whether the fighter may move.
    bool IsCanControl() const;
    // Adds the mana of a landed contact, capped at the maximum.
    void UpdateManaByAttack();
    // Passive regeneration: one point per 1 / m_ManaRegen seconds below the maximum.
    void RegenMana(float deltaTime);
    // Mana is at least the maximum.
    bool IsFullMana() const { return m_Mana >= m_MaxMana; }
    // Sets the animation bool "Attack" when it differs, if there is an animator; a dead fighter
    // never starts an attack.
    void Attack(bool isAttack);
    // The animation bool "Attack"; false without an animator.
    bool IsAttack() const;
    // Enables or disables every weapon collider (and the debug hit-box marker); a dead fighter's stay
    // disabled.
    void ActiveAttackCollider(bool isAttack);
    // Switches the weapon colliders to `isAttack` unless isAlwaysTurnWeapon or they already match.
    void IsAttacking(bool isAttack);
    // Empties the weapon collider list when `isClear`, then appends `collider`.
    void AssignAttackCollider(engine::Collider* collider, bool isClear);
    // Limp (true) or authored (false) limbs.
    void ActivePhysicRagdoll(bool isActive);
    // Lets every limb come to rest and sleep (true), or restores them as authored (false).
    void SettleBody(bool settled);
    // Gravity on every limb, which also stops it.
    void DisableGravity(bool isActive);
    // Every m_CheckOutMapInterval of physics time: with no ground below, a five-second freeze that
    // switches the AI off.
    void CheckOutMap();
    // Shows a random negative (death) or positive (kill) emoji over the fighter.
    void SpawnEmoji(bool isNegative);
    // Stores the fighter's battle HUD entry.
    void SetAttach(FighterRosterItem* item);
    // The fighter is stunned.
    bool IsStuning() const;
    // The fighter is in its grace time after a stun.
    bool IsNonStun() const;
    // The fighter is dead.
    bool IsDeath() const { return isDeath; }
    // This is the player's fighter.
    bool IsPlayer() const;
    // `id` is the identity number of this fighter's object.
    bool IsSelf(int id) const;
    // The root body, which receives knock-back and launches.
    engine::Rigidbody* GetRootPhysic() const;
    // The fighter's sound set.
    SoundHandle* GetSound() const;
};

} // namespace ka
