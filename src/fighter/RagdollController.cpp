/*
 * Runs a fighter's life: health, mana, weapon window, freezes, death and kill rewards. Awake wires
 * the parts and joins the match, then Init, called from Start, derives the stats from saved
 * levels. Damage goes from TakeDamage through OnHealth_Change to SetDeath, which tells the match
 * and switches the body to its ragdoll, and then the kill is credited to Killer. isDeath is the
 * shared flag that closes the weapon, blocks new attacks and stops a second death. Freezes are
 * coroutines that read the fighter's state again after their wait, because it may have died or
 * been stunned meanwhile.
 */
#include "fighter/RagdollController.h"

#include "audio/SoundHandle.h"
#include "core/AnimConstant.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameConstant.h"
#include "core/LocalDatabase.h"
#include "core/PoolingManager.h"
#include "fighter/ChangeSkin.h"
#include "fighter/FighterRoster.h"
#include "fighter/MatchReferee.h"
#include "fighter/Movement.h"
#include "fighter/PowerUpHandle.h"
#include "fighter/RagdollPart.h"
#include "fighter/StunHandle.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/Saturating.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/render/FollowCamera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ka {

namespace {

// A fighter found off the map is frozen this long, with its AI off, and tested again meanwhile.
constexpr float kOutMapFreeze = 5.0f;
const engine::Vec3 kOutMapRayColour{0.0f, 0.0f, 1.0f};

// The formulas are the tuning table's, computed wide and held to the int range: a stored level can
// be anything a damaged store holds.
int narrowed(std::int64_t value) {
    return engine::saturatingCast<int>(value);
}

} // namespace

Movement* RagdollController::GetMovement() const {
    return m_Movement.get();
}

ChangeSkin* RagdollController::GetChangeSkin() const {
    return m_ChangeSkin.get();
}

void RagdollController::SetSpeedAttack(float value) {
    if (m_Anim) {
        m_Anim->setFloat(AnimConstant::anim_SpeedFactor, value);
    }
    m_SpeedAttack = value;
}

void RagdollController::SetMana(float value) {
    // The new value travels in the payload because m_Mana is written only after the post. Setting
    // the same value again posts nothing, and a bot's mana changes are silent.
    if (IsPlayer() && value != m_Mana) {
        EventDispatcherExtension::PostEvent(this, EventID::ManaChange, EventPayload(value),
                                            EventPayload(m_MaxMana));
    }
    m_Mana = value;
}

void RagdollController::SetHealth(int value) {
    // The value is passed on before it is stored or capped, so zero or less starts the death from
    // here too. Storing caps it: 120 with a maximum of 100 becomes 100.
    if (value != m_Health) {
        OnHealth_Change(static_cast<float>(value));
    }
    m_Health = std::min(value, m_MaxHealth);
}

void RagdollController::Awake() {
    const bool player = IsPlayer();
    if (player && m_ChangeSkin) {
        m_ChangeSkin->IsRandom = false;
    }
    for (const auto& part : ragdollParts) {
        if (part) {
            part->parent = &gameObject();
            part->root = m_root;
        }
    }
    Cache();
    if (m_PlayerDetected) {
        m_PlayerDetected->setActive(player);
    }
    if (MatchReferee* match = MatchReferee::Current()) {
        match->AddPlayer(this);
    }
    if (m_Movement && player) {
        m_FollowCam = engine::Engine::current().findObjectOfType<engine::FollowCamera>();
    }
}

void RagdollController::Start() {
    // Cache must have run in Awake by now: while m_Anim is null, SetSpeedAttack stores the speed
    // but cannot hand it to the animator.
    Init();
}

void RagdollController::Update() {
    RegenMana(engine::Time::deltaTime());
}

void RagdollController::FixedUpdate() {
    if (!m_WeaponCollider.empty() && m_WeaponCollider.front() && m_WeaponCollider.front()->enabled() &&
        !IsAttack()) {
        ActiveAttackCollider(true);
    }
    CheckOutMap();
    // A dead body settles once its fall or flight is over, so that the drag that brings it to rest
    // does not shorten a knock-out throw.
    constexpr float kSettleSpeed = 1.0f; // m/s, of the hips
    // isBodySettled limits this to one call per death; a revival clears it again in SetDeath.
    if (isDeath && !isBodySettled && m_root && glm::length(m_root->velocity()) < kSettleSpeed) {
        SettleBody(true);
    }
}

void RagdollController::Init() {
    if (IsPlayer()) {
        m_MaxHealth = CalcPlayerHealth(LocalDatabase::LoadProgress(SaveKey::HpUpLevel));
        SetSpeedAttack(m_PlayerSpeedAttackInit);
        m_Attack = CalcPlayerAttack(LocalDatabase::LoadProgress(SaveKey::AtkUpLevel));
    } else {
        // Until here a bot's m_Health and m_Attack hold its base values, which the formulas read.
        // Init is therefore meant to run once per bot: a second run would start from the results
        // of the first.
        const int level = LocalDatabase::LoadProgress(SaveKey::Level);
        m_MaxHealth = CalcEnemyHealth(level);
        SetSpeedAttack(CalcEnemySpeedAttack(level));
        m_Attack = CalcEnemyAttack(level);
    }
    // Must follow the assignment of m_MaxHealth, which SetHealth uses as its cap.
    SetHealth(m_MaxHealth);
    // A fighter that already has a roster item is not attached again.
    if (!IsTemplate && itemAttach == nullptr) {
        MatchReferee* match = MatchReferee::Current();
        if (FighterRoster* hud = match != nullptr ? match->GetUIIngame() : nullptr) {
            hud->AttachRagdoll(this);
        }
    }
    ActiveAttackCollider(isAlwaysTurnWeapon);
}

void RagdollController::Cache() {
    if (!m_Anim) {
        m_Anim = getComponent<engine::Animator>();
    }
    if (m_Stun) {
        m_Stun->Controller = this;
    }
    if (m_Sound) {
        m_Sound->Controller = this;
    }
}

int RagdollController::CalcPlayerHealth(int level) const {
    // Level 1 gives exactly BaseHpUp and each further level adds HpPerUpgrade, so level 4 adds it
    // three times. The level is widened before the multiplication, so that a huge one is clamped
    // at the end instead of overflowing on the way.
    return narrowed(std::int64_t{GameConstant::BaseHpUp} + GameConstant::HpPerUpgrade * std::int64_t{level} -
                    GameConstant::HpPerUpgrade);
}

int RagdollController::CalcPlayerAttack(int level) const {
    return narrowed(GameConstant::AtkPerUpgrade * std::int64_t{level} + GameConstant::BaseAtkUp -
                    GameConstant::AtkPerUpgrade);
}

int RagdollController::CalcEnemyHealth(int level) const {
    return narrowed(std::int64_t{m_Health} + GameConstant::EnemyHpPerLevel * std::int64_t{level} -
                    GameConstant::EnemyHpPerLevel);
}

int RagdollController::CalcEnemyAttack(int level) const {
    return narrowed(GameConstant::EnemyAtkPerLevel * std::int64_t{level} + m_Attack -
                    GameConstant::EnemyAtkPerLevel);
}

float RagdollController::CalcEnemySpeedAttack(int level) const {
    // Level 1 gives m_BotSpeedAttackInit itself and level 5 adds the factor four times, up to
    // MaxSpeedAttack. The saturating subtraction keeps the lowest int from wrapping round to a
    // huge level.
    const float speed = m_BotSpeedAttackInit +
                        GameConstant::SpeedAttackFactor * static_cast<float>(engine::saturatingSub(level, 1));
    return speed < GameConstant::MaxSpeedAttack ? speed : GameConstant::MaxSpeedAttack;
}

void RagdollController::TakeDamage(int damage) {
    // A kill-zone death leaves the health as it was, so the flag is what tells a dead fighter.
    if (!CanDie() || m_Health <= 0) {
        return;
    }
    const int newHealth = engine::saturatingSub(m_Health, damage);
    // With 30 health and 50 damage newHealth is -20, and the whole death, kill credit included,
    // runs before m_Health takes that value. Zero damage cannot change the health, so it skips
    // this step.
    if (damage != 0) {
        OnHealth_Change(static_cast<float>(newHealth));
    }
    m_Health = std::min(newHealth, m_MaxHealth);
    // The stun helper is told of one hit whatever the damage was, zero and fatal blows included.
    StunHit(1);
}

void RagdollController::OnHealth_Change(float health) {
    if (health > 0.0f || isDeath) {
        return;
    }
    SetDeath(true);
    EventDispatcherExtension::PostEvent(this, EventID::OnDeath);
    // Comes after SetDeath, so a fighter that is its own Killer earns nothing: SetKill turns away
    // the dead.
    if (Killer) {
        Killer->SetKill(this, 1);
    }
}

void RagdollController::SetDeath(bool death, DeathCause cause) {
    // Death is the one transition a fighter makes: a second one would report it, mark it and credit
    // its killer again. And the winner of a decided match stays standing whatever befalls it.
    if (death && !CanDie()) {
        return;
    }
    const bool player = IsPlayer();
    MatchReferee* match = MatchReferee::Current();
    // The report goes out while the fighter is still registered and isDeath still has its old
    // value; Remove follows further down.
    if (match != nullptr) {
        if (player) {
            match->PlayerDeath(cause);
        } else {
            match->EnemiesDeath();
        }
    }
    isDeath = death;
    if (FighterRosterItem* item = itemAttach.get()) {
        item->SetDeath();
    }
    SpawnEmoji(true);
    if (isDeath) {
        if (match != nullptr) {
            match->Remove(this);
        }
        if (player) {
            if (m_FollowCam) {
                m_FollowCam->SetTarget(rig.get());
            }
            if (match != nullptr) {
                match->SlowMotion();
            }
        }
        if (m_root) {
            // Drops the speed the root had when it died, so an impulse applied afterwards starts
            // from rest. Movement no longer writes a velocity for a dead fighter.
            m_root->setVelocity(engine::Vec3(0.0f));
        }
    } else {
        // A revived body must lose its settled state, or the drag meant for a corpse would stay on
        // it.
        if (isBodySettled) {
            SettleBody(false);
        }
        if (match != nullptr) {
            match->AddPlayer(this);
        }
        if (player && m_FollowCam) {
            m_FollowCam->SetTarget(&transform());
        }
    }
    ActivePhysicRagdoll(isDeath);
    if (m_Movement) {
        m_Movement->DisableAI(false);
    }
    if (isDeath) {
        // The body lies where it fell, but its reach still sees the living and its swing clips would
        // open the hit box again: the weapon is put down for good.
        Attack(false);
        ActiveAttackCollider(false);
    }
}

bool RagdollController::CanDie() const {
    if (isDeath) {
        return false;
    }
    const MatchReferee* match = MatchReferee::Current();
    // Without a match nobody can be its winner, so only isDeath counts.
    return match == nullptr || !match->IsWinner(this);
}

void RagdollController::SetKill(RagdollController* source, int amount) {
    // The last striker may have died since its hit: the credit would heal a dead body or, from a
    // health at or below zero, run its death again.
    if (isDeath) {
        return;
    }
    const float level = static_cast<float>(LocalDatabase::LoadProgress(SaveKey::Level));
    int exp = 0;
    float gold = 0.0f;
    // A null source means the kill has no fighter as its victim, and the ExpOther and GoldOther
    // rates apply instead.
    if (source != nullptr) {
        exp = GameConstant::ExpKill;
        gold = static_cast<float>(GameConstant::GoldKill) + GameConstant::GoldKillLevelMulti * level;
    } else {
        exp = GameConstant::ExpOther;
        gold = static_cast<float>(GameConstant::GoldOther) + GameConstant::GoldOtherLevelMulti * level;
    }
    m_ExpGain = engine::saturatingAdd(m_ExpGain, exp);
    m_GoldGain += gold;
    // Raised before the event and the power-up below, since both need the total with this kill in
    // it.
    KillAmount = engine::saturatingAdd(KillAmount, amount);
    SpawnEmoji(false);
    if (m_IsRestoreHealthKill) {
        // With a factor of 0.2, a maximum of 100 and 90 health this asks for 110, and SetHealth
        // stores 100.
        SetHealth(engine::saturatingCast<int>(m_RestoreFator * static_cast<float>(m_MaxHealth) +
                                              static_cast<float>(m_Health)));
    }
    if (IsPlayer()) {
        EventDispatcherExtension::PostEvent(this, EventID::OnPlayerKill, EventPayload(KillAmount));
    }
    if (m_PowerUp) {
        m_PowerUp->PowerUp(KillAmount);
    }
}

void RagdollController::StunHit(int value) {
    if (m_Stun) {
        m_Stun->TakeHit(value);
    }
}

// Asking also takes the turn: a true answer starts the cooldown for that target, while a refusal
// leaves it unchanged. With m_DelayAttack at 0.5, a hit at 2.0 stores 2.5, so 2.3 is refused and
// 2.5 is allowed. Each new target adds a record, and its first hit is allowed.
bool RagdollController::IsCanAttack(RagdollController* ragdoll, float time) {
    for (Attacker& record : Attackers) {
        if (record.Ragdoll == ragdoll) {
            if (record.NextAttackTime > time) {
                return false;
            }
            record.NextAttackTime = time + m_DelayAttack;
            return true;
        }
    }
    Attackers.emplace_back(engine::Ref<RagdollController>(ragdoll), time + m_DelayAttack);
    return true;
}

bool RagdollController::IsCanFly(float time) {
    // A true answer starts the interval here too, but there is one timer for the fighter, not one
    // per target. The comparison is strict, so a call at exactly nextFlyTime is still refused.
    if (time > nextFlyTime) {
        nextFlyTime = time + m_FlyForceInterval;
        return true;
    }
    return false;
}

void RagdollController::FreezeMove(float time, bool disableAI, bool isFall, std::function<void()> callback) {
    // Zero or less asks for the default freeze of m_CantMoveDuration. The other arguments are
    // dropped with it, so a caller that relies on its callback must pass a positive time.
    if (time <= 0.0f) {
        startCoroutine(c_FreezeMove(m_CantMoveDuration, false, false, nullptr));
    } else {
        startCoroutine(c_FreezeMove(time, disableAI, isFall, std::move(callback)));
    }
}

engine::Coroutine RagdollController::c_FreezeMove(float time, bool disableAI, bool isFalling,
                                                  std::function<void()> callback) {
    // During a stun CanMove is left as it is, both here and after the wait; only a fall overrides
    // that.
    if (!IsStuning()) {
        SetCanMove(false);
    }
    if (isFalling) {
        SetCanMove(false);
        ActivePhysicRagdoll(true);
    }
    if (m_Movement) {
        // DisableAI switches the path agent off, while SetAI only pauses it and relies on CanMove
        // being false to keep Movement's ground test from resuming it.
        if (disableAI) {
            m_Movement->DisableAI(false);
        } else {
            m_Movement->SetAI(false, false);
        }
    }
    co_await engine::WaitForSeconds{time};
    // The fighter may have died during the wait, and a dead body must not get its movement back or
    // leave the ragdoll state. The callback at the end runs either way.
    if (!isDeath) {
        // A bot still in its skill stays stopped, whereas the player gets control back even while
        // the skill runs.
        if ((IsPlayer() || !IsUsingSkill()) && !IsStuning()) {
            SetCanMove(true);
        }
        if (isFalling) {
            SetCanMove(true);
            ActivePhysicRagdoll(false);
        }
        if (m_Movement) {
            // The agent has to be on before SetAI, which ignores a disabled one. In the air the AI
            // is not resumed here; Movement does it on landing once CanMove is true.
            if (disableAI) {
                m_Movement->DisableAI(true);
            }
            if (!m_Movement->IsInAir) {
                m_Movement->SetAI(true, false);
            }
        }
    }
    if (callback) {
        callback();
    }
}

void RagdollController::SetCanMove(bool isActive) {
    if (m_Movement) {
        m_Movement->CanMove = isActive;
    }
}

bool RagdollController::IsCanControl() const {
    return m_Movement && m_Movement->CanMove;
}

void RagdollController::UpdateManaByAttack() {
    if (m_Mana < m_MaxMana) {
        SetMana(m_Mana + m_ManaPerHit);
        // SetMana stores what it is given, so the cap is applied here: 95 plus 10 with a maximum
        // of 100 becomes 105, then 100.
        if (m_Mana > m_MaxMana) {
            SetMana(m_MaxMana);
        }
    }
}

void RagdollController::RegenMana(float deltaTime) {
    // Full mana also stops the clock, so no time is saved up for later.
    if (m_Mana >= m_MaxMana) {
        return;
    }
    regenManaTime += deltaTime;
    // m_ManaRegen is in points per second: at 4 a point takes 0.25 s. Subtracting the interval
    // instead of zeroing the timer keeps the remainder, so 0.26 s gives a point and leaves 0.01 s.
    // One call adds at most one point.
    const float perPoint = 1.0f / m_ManaRegen;
    if (regenManaTime >= perPoint) {
        regenManaTime -= perPoint;
        SetMana(m_Mana + 1.0f);
    }
}

void RagdollController::Attack(bool isAttack) {
    // Only starting is refused: SetDeath calls Attack(false) when isDeath is already set, and that
    // must get through.
    if (isAttack && isDeath) {
        return;
    }
    if (m_Anim && m_Anim->getBool(AnimConstant::anim_Attack) != isAttack) {
        m_Anim->setBool(AnimConstant::anim_Attack, isAttack);
    }
}

bool RagdollController::IsAttack() const {
    // The animator's flag is the only record of the attack, so a fighter without an animator never
    // counts as attacking.
    return m_Anim && m_Anim->getBool(AnimConstant::anim_Attack);
}

void RagdollController::ActiveAttackCollider(bool isAttack) {
    // For a dead fighter a request to open becomes a close, so a late OnStartAttack event leaves
    // the weapon down.
    const bool open = isAttack && !isDeath;
    for (const auto& collider : m_WeaponCollider) {
        if (collider) {
            collider->setEnabled(open);
        }
    }
    if (isDebug && hitAttackObjest) {
        hitAttackObjest->setActive(open);
    }
}

void RagdollController::IsAttacking(bool isAttack) {
    // This is a setter, not a query. The first collider stands for the whole list because
    // ActiveAttackCollider switches them together. A weapon that is permanently on ignores the
    // call.
    if (isAlwaysTurnWeapon || m_WeaponCollider.empty() || !m_WeaponCollider.front()) {
        return;
    }
    if (m_WeaponCollider.front()->enabled() != isAttack) {
        ActiveAttackCollider(isAttack);
    }
}

void RagdollController::AssignAttackCollider(engine::Collider* collider, bool isClear) {
    if (isClear) {
        m_WeaponCollider.clear();
    }
    // The collider keeps the enabled state it came with. When it is the first in the list, that
    // state is what IsAttacking compares against.
    m_WeaponCollider.emplace_back(collider);
}

void RagdollController::ActivePhysicRagdoll(bool isActive) {
    for (const auto& part : ragdollParts) {
        if (part) {
            part->SetPhysicRagdoll(isActive);
        }
    }
}

void RagdollController::SettleBody(bool settled) {
    isBodySettled = settled;
    for (const auto& part : ragdollParts) {
        if (part) {
            part->SetSettled(settled);
        }
    }
}

void RagdollController::DisableGravity(bool isActive) {
    for (const auto& part : ragdollParts) {
        if (part) {
            // The flag is handed on as it is, not negated, although the method's name says
            // disable.
            part->SetGravity(isActive);
        }
    }
}

void RagdollController::CheckOutMap() {
    if (isDeath) {
        return;
    }
    const float now = engine::Time::fixedTime();
    if (now < timeCheckOutMap) {
        return;
    }
    // Set before the ray is cast, so the next test waits a full interval whether this one finds
    // the map or not.
    timeCheckOutMap = now + m_CheckOutMapInterval;
    const engine::Vec3 origin = transform().position() + m_OutMapOffset;
    const engine::Vec3 down{0.0f, -1.0f, 0.0f};
    auto& physics = engine::PhysicsWorld::current();
    if (isDebug) {
        physics.debugLines().add(origin, origin + down * m_OutMapDistance, kOutMapRayColour);
    }
    engine::RaycastHit hit;
    // A hit within m_OutMapDistance means there is still map below the fighter.
    if (physics.raycast(origin, down, m_OutMapDistance, m_OutMapDetected, hit)) {
        return;
    }
    if (isDebug) {
        engine::Log::info("Out Map");
    }
    // The AI is switched off, not just paused, so Movement's ground test cannot resume it; the
    // body does not go into its ragdoll state.
    startCoroutine(c_FreezeMove(kOutMapFreeze, true, false, nullptr));
}

void RagdollController::SpawnEmoji(bool isNegative) {
    const std::vector<Core::EffectInfo>& emojis = isNegative ? m_NegativeEmojies : m_PositiveEmojies;
    Core::PoolingManager* pools = Core::PoolingManager::Instance();
    if (emojis.empty() || pools == nullptr || !m_EmojiVfxParent) {
        return;
    }
    // The index is valid only because the upper bound is exclusive and an empty list has returned
    // above: three emojis give 0 to 2.
    const int index = engine::Random::range(0, static_cast<int>(emojis.size()));
    pools->GetObject(emojis[static_cast<std::size_t>(index)].Template.get(), m_EmojiVfxParent->position(),
                     engine::identityQuat(), m_EmojiVfxParent.get(), std::numeric_limits<float>::infinity());
}

void RagdollController::SetAttach(FighterRosterItem* item) {
    itemAttach = item;
}

bool RagdollController::IsStuning() const {
    // Without a stun helper this and IsNonStun are both false, so neither is the opposite of the
    // other.
    return m_Stun && m_Stun->isStun;
}

bool RagdollController::IsNonStun() const {
    return m_Stun && m_Stun->isNonStun;
}

bool RagdollController::IsPlayer() const {
    // The flag lives in Movement; a fighter without one counts as a bot throughout this class,
    // from its stats to the way its death is reported.
    return m_Movement && m_Movement->m_IsPlayer;
}

bool RagdollController::IsSelf(int id) const {
    return gameObject().instanceId() == id;
}

engine::Rigidbody* RagdollController::GetRootPhysic() const {
    return m_root.get();
}

SoundHandle* RagdollController::GetSound() const {
    return m_Sound.get();
}

} // namespace ka
