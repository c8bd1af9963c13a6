#pragma once

#include "content/effects/FighterEffects.h"
#include "content/fighter/FighterBody.h"
#include "content/fighter/FighterTuning.h"

namespace engine {
class Collider;
class NavMeshAgent;
} // namespace engine

namespace ka {
class AutoAttack;
class AutoUseSkill;
class ChangeSkin;
class ChangeWeapon;
class EnemyHandle;
class FaceEnemy;
class HitAttack;
class Movement;
class PowerUpHandle;
class RagdollAnimEvent;
class RagdollController;
class SkillHandle;
class SoundHandle;
class SoundManager;
class StunHandle;
} // namespace ka

namespace ka::content {

// How to build one complete fighter.
struct FighterPrefabOptions {
    // The body: name, place, facing, skin set. Its `active` flag is honoured after the wiring, and its
    // `weapon` is ignored: the weapon component chooses what the fighter holds when it starts.
    FighterBodyOptions body;
    bool isPlayer = false;
    // The shared effect and sound templates (see buildFighterEffects); null leaves the fighter
    // without effects and sounds.
    const FighterEffects* effects = nullptr;
    // The map's sound spawner the fighter's sounds play through; null leaves the fighter silent.
    SoundManager* soundManager = nullptr;
    FighterTuning tuning;
};

// One fighter with every logic component wired, on top of its body. All components sit on the
// top-level object (the hips) except the hit box (on the weapon hand), the reach and skill
// detectors (on their triggers), the animation-event receiver (on the skeleton), the weapon swapper
// (on the weapon hand) and the tier components (on the tier objects).
struct FighterPrefab {
    FighterBody body;
    RagdollController* controller = nullptr;
    Movement* movement = nullptr;
    EnemyHandle* brain = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    StunHandle* stun = nullptr;
    SkillHandle* skill = nullptr;
    PowerUpHandle* powerUp = nullptr;
    SoundHandle* sound = nullptr;
    ChangeSkin* changeSkin = nullptr;
    ChangeWeapon* changeWeapon = nullptr;
    AutoAttack* autoAttack = nullptr;
    AutoUseSkill* autoUseSkill = nullptr;
    RagdollAnimEvent* animEvent = nullptr;
    // Turns the standing fighter to the nearest enemy in its reach.
    FaceEnemy* faceEnemy = nullptr;
    // The weapon's hit box: a trigger on the weapon hand covering the striking part of any of the
    // weapons, so that swapping the model never changes where or how hard the fighter hits.
    HitAttack* hitAttack = nullptr;
    engine::Collider* hitBox = nullptr;
};

// Builds one fighter under `parent` (null: a root object of the active scene) and activates it
// unless options.body.active is false. Activation registers it with the scene's GameManager.
FighterPrefab buildFighterPrefab(engine::Transform* parent, const FighterPrefabOptions& options);

} // namespace ka::content
