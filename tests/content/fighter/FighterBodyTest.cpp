/*
 * Builds physics-driven fighters on a flat floor and checks how they behave when the engine is
 * stepped in fixed 0.02 s frames. The fixture lays the ground, and each test then builds its own
 * body, drives it through its hips, joint targets, animator flags or limp switch, and steps time.
 * Behaviour over time is judged mostly by two measures, the height of the hips and how upright
 * they are, often as the worst value over all frames so that a brief collapse counts too. The last
 * tests look at structure instead: how limbs, bones, joints, weapons and skins are wired together.
 */
#include "content/fighter/FighterBody.h"

#include "content/Layers.h"
#include "content/fighter/FighterAnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace ka::content;
using namespace engine;

namespace {

// One physics step per frame, as the tests of the body are meant to run.
constexpr float kDt = 0.02f;

// Notes every object whose collider enters the trigger on its object.
class TriggerLog : public Component {
    KA_COMPONENT(TriggerLog)
public:
    // A set, because a swinging blade enters the same collider again and again; repeats collapse,
    // so a test can compare the exact group of objects touched.
    std::set<const GameObject*> entered;
    void OnTriggerEnter(Collider& other) override { entered.insert(&other.gameObject()); }
};

class FighterBodyTest : public ::testing::Test {
protected:
    Engine engine;

    FighterBodyTest() {
        setupLayerCollisions(PhysicsWorld::current());
        GameObject* ground = GameObject::create("Ground");
        ground->setLayer(Layers::Ground);
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0 and hip heights can be
        // read straight from world y.
        ground->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground->addComponent<BoxCollider>(Vec3(100.0f, 1.0f, 100.0f));
    }

    static float hipHeight(const FighterBody& body) { return body.hips->position().y; }
    // The cosine of the tilt: 1 is bolt upright, 0 is lying flat, and the 0.95 used as a limit
    // below allows a lean of about 18 degrees.
    static float uprightness(const FighterBody& body) { return glm::dot(body.hips->transform().up(), kUp); }

    // One frame of walking the way locomotion drives the body: the hips' velocity and the hip
    // joint's target yaw toward `direction`.
    void walkFrame(const FighterBody& body, const Vec3& direction) {
        // Replaces the whole velocity, so a level direction also sets the vertical speed to zero
        // each frame. At 5 m/s one frame covers 0.1 m.
        body.hips->setVelocity(5.0f * direction);
        // The joint's target is the inverse of the yaw the hips end up with, hence the minus on x.
        // For direction (1, 0, 0) it gives atan2(-1, 0) = -90 degrees, while the hips turn to face
        // +x, which is a yaw of +90.
        body.hipJoint->targetRotation = glm::angleAxis(std::atan2(-direction.x, direction.z), kUp);
        engine.tick(kDt);
    }

    void setLimp(const FighterBody& body, bool limp) {
        for (ka::RagdollPart* part : body.ragdollParts) {
            part->SetPhysicRagdoll(limp);
        }
    }
};

TEST_F(FighterBodyTest, LeftAloneStaysStanding) {
    FighterBody body = buildFighterBody(nullptr);
    const float standing = standingHipHeight();
    float lowest = standing;
    float leastUpright = 1.0f;
    // 1500 frames of 0.02 s are 30 s.
    for (int frame = 0; frame < 1500; ++frame) {
        engine.tick(kDt);
        lowest = std::min(lowest, hipHeight(body));
        leastUpright = std::min(leastUpright, uprightness(body));
    }
    EXPECT_GT(lowest, 0.9f * standing);
    EXPECT_GT(leastUpright, 0.95f);
    // Height is dropped, so this measures only the drift over the floor from the origin.
    EXPECT_LT(glm::length(Vec3(body.hips->position().x, 0.0f, body.hips->position().z)), 0.5f)
        << "it stays where it stood";
}

TEST_F(FighterBodyTest, WalksAtSpeedAndTurnsRoundUpright) {
    FighterBody body = buildFighterBody(nullptr);
    // Half a second to settle, so that the starting point is not taken while the body is still
    // finding its stance.
    engine.runFrames(25, kDt);
    body.skeleton.animator->setBool(kWalkParameter, true);
    const Vec3 start = body.hips->position();
    float lowest = standingHipHeight();
    for (int frame = 0; frame < 100; ++frame) {
        walkFrame(body, Vec3(1.0f, 0.0f, 0.0f));
        lowest = std::min(lowest, hipHeight(body));
    }
    const Vec3 covered = body.hips->position() - start;
    // 100 frames at 0.1 m each make 10 m; the margin leaves room for turning and for the limbs'
    // drag.
    EXPECT_NEAR(covered.x, 10.0f, 1.0f);
    EXPECT_NEAR(covered.z, 0.0f, 0.3f);
    EXPECT_GT(glm::dot(body.hips->transform().forward(), Vec3(1.0f, 0.0f, 0.0f)), 0.95f)
        << "it faces its way";

    // Uprightness is watched only on the way back, where the body must swing round by 180 degrees;
    // the lowest hip height carries over from both legs.
    float leastUpright = 1.0f;
    for (int frame = 0; frame < 100; ++frame) {
        walkFrame(body, Vec3(-1.0f, 0.0f, 0.0f));
        lowest = std::min(lowest, hipHeight(body));
        leastUpright = std::min(leastUpright, uprightness(body));
    }
    EXPECT_GT(lowest, 0.7f * standingHipHeight());
    EXPECT_GT(leastUpright, 0.9f);
    EXPECT_GT(glm::dot(body.hips->transform().forward(), Vec3(-1.0f, 0.0f, 0.0f)), 0.95f) << "turned round";
    // Ten metres out and ten back end near the start; the 2 m of slack covers ground lost in the
    // turn.
    EXPECT_LT(body.hips->position().x - start.x, 2.0f) << "and walked back";
}

TEST_F(FighterBodyTest, LimpFallsAndRecoveredStandsAgain) {
    FighterBody body = buildFighterBody(nullptr);
    engine.runFrames(25, kDt);
    setLimp(body, true);
    float lowest = standingHipHeight();
    for (int frame = 0; frame < 100; ++frame) {
        engine.tick(kDt);
        lowest = std::min(lowest, hipHeight(body));
    }
    EXPECT_LT(lowest, 0.35f * standingHipHeight()) << "down within 2 s";
    // The minimum above would also accept a body that dipped and rose again, so another second
    // passes before the height is checked afresh.
    engine.runFrames(50, kDt);
    EXPECT_LT(hipHeight(body), 0.35f * standingHipHeight()) << "and stays down";

    setLimp(body, false);
    engine.runFrames(150, kDt);
    EXPECT_GT(hipHeight(body), 0.9f * standingHipHeight()) << "up again within 3 s";
    EXPECT_GT(uprightness(body), 0.95f);
}

TEST_F(FighterBodyTest, SpinsWholeOnItsHeldHipsAndStandsAfter) {
    FighterBody body = buildFighterBody(nullptr);
    engine.runFrames(25, kDt);
    body.skeleton.animator->setBool(kSkillParameter, true);
    // The spin skill holds the hips still and turns the top-level object a full turn in a second.
    body.hips->setKinematic(true);
    const Transform& head = body.limbs[boneIndex(FighterBone::Head)].object->transform();
    // Counting from 1 makes the last step exactly a full turn: frame 1 is at -7.2 degrees, frame
    // 50 at -360.
    for (int frame = 1; frame <= 50; ++frame) {
        body.root->transform().setRotation(
            glm::angleAxis(-kPi * 2.0f * static_cast<float>(frame) / 50.0f, kUp));
        engine.tick(kDt);
        // Checked each frame, since limbs left behind by the turning root could catch up again by
        // the end.
        ASSERT_LT(glm::distance(head.position(), body.hips->position()), 0.8f) << "frame " << frame;
    }
    // A whole turn brings the hips back to the direction they started from.
    EXPECT_GT(glm::dot(body.hips->transform().forward(), kForward), 0.99f);
    // The hips must be released before the standing check: kinematic hips hold their height
    // whatever the legs do.
    body.hips->setKinematic(false);
    body.skeleton.animator->setBool(kSkillParameter, false);
    engine.runFrames(50, kDt);
    EXPECT_GT(hipHeight(body), 0.9f * standingHipHeight());
    EXPECT_GT(uprightness(body), 0.95f);
}

TEST_F(FighterBodyTest, BuiltFacingAYawTurnsToIt) {
    FighterBodyOptions options;
    options.facingYaw = 90.0f;
    options.position = Vec3(3.0f, 0.0f, -2.0f);
    FighterBody body = buildFighterBody(nullptr, options);
    engine.runFrames(50, kDt);
    EXPECT_GT(glm::dot(body.hips->transform().forward(), Vec3(1.0f, 0.0f, 0.0f)), 0.95f);
    EXPECT_NEAR(body.hips->position().x, 3.0f, 0.2f);
    EXPECT_NEAR(body.hips->position().z, -2.0f, 0.2f);
}

TEST_F(FighterBodyTest, SwingingWeaponAndReachFindOnlyTheOtherFighter) {
    FighterBodyOptions attackerOptions;
    attackerOptions.weapon = ka::WeaponName::Sword;
    FighterBody attacker = buildFighterBody(nullptr, attackerOptions);
    FighterBodyOptions targetOptions;
    // The target stands 1.3 m in front of the attacker and is turned by 180 degrees to face it.
    targetOptions.position = Vec3(0.0f, 0.0f, 1.3f);
    targetOptions.facingYaw = 180.0f;
    FighterBody target = buildFighterBody(nullptr, targetOptions);
    ASSERT_NE(attacker.heldWeapon, nullptr);
    auto* weaponLog = attacker.heldWeapon->addComponent<TriggerLog>();
    auto* reachLog = attacker.attackRange->addComponent<TriggerLog>();

    attacker.skeleton.animator->setBool(kAttackParameter, true);
    engine.runFrames(125, kDt);
    // Hurtboxes only, never a limb; the blade passing through its own fighter's hurtbox is for the hit
    // rule to ignore.
    EXPECT_EQ(weaponLog->entered, (std::set<const GameObject*>{attacker.root, target.root}));
    EXPECT_EQ(reachLog->entered, (std::set<const GameObject*>{target.root}))
        << "its own body is not in reach";
}

TEST_F(FighterBodyTest, CopyOfATemplateStandsOnItsOwnSkeleton) {
    FighterBodyOptions options;
    options.active = false;
    FighterBody prefab = buildFighterBody(nullptr, options);
    GameObject* copy = GameObject::instantiate(*prefab.root);
    // The root is the hips' own object, so it is placed at hip height rather than on the floor,
    // and before activation so that the copy starts its simulation there.
    copy->transform().setPosition(Vec3(4.0f, standingHipHeight(), 0.0f));
    copy->setActive(true);
    engine.runFrames(50, kDt);
    EXPECT_GT(copy->transform().position().y, 0.9f * standingHipHeight());
    const Transform* skeleton = copy->transform().find("Skeleton");
    ASSERT_NE(skeleton, nullptr);
    // Copying must redirect each limb's target to the bone inside the copy; a target still in the
    // inactive template would leave the limb following a skeleton that is not its own.
    for (const ka::CopyLimb* limb : copy->getComponentsInChildren<ka::CopyLimb>()) {
        EXPECT_TRUE(limb->m_TargetLimb->isChildOf(*skeleton)) << limb->gameObject().name();
    }
    EXPECT_FALSE(prefab.root->activeSelf()) << "the template stays as it was";
}

TEST_F(FighterBodyTest, EveryLimbIsDrivenAndPairedWithItsBone) {
    FighterBody body = buildFighterBody(nullptr);
    ASSERT_EQ(body.ragdollParts.size(), kFighterBoneCount);
    EXPECT_EQ(body.root, body.limbs[0].object);
    EXPECT_EQ(body.root->layer(), Layers::Fighter);
    EXPECT_EQ(body.root->tag(), kFighterTag);
    EXPECT_EQ(body.hipJoint->connectedBody, nullptr);
    EXPECT_EQ(body.limbs[0].copyLimb, nullptr) << "locomotion turns the hips";
    // Index 0 is the hips, which have no parent limb and no bone to copy; the limbs after it hang
    // from their parent's body.
    for (std::size_t i = 1; i < kFighterBoneCount; ++i) {
        const FighterLimb& limb = body.limbs[i];
        SCOPED_TRACE(fighterBones()[i].name);
        EXPECT_EQ(limb.object->layer(), Layers::Limb);
        ASSERT_NE(limb.copyLimb, nullptr);
        EXPECT_EQ(limb.copyLimb->m_TargetLimb->gameObject().name(), limb.object->name());
        EXPECT_EQ(limb.joint->connectedBody.get(),
                  body.limbs[static_cast<std::size_t>(fighterBones()[i].parent)].body);
        EXPECT_EQ(limb.part->config.get(), limb.joint);
    }
    for (const WeaponTemplate& weapon : body.weapons.weapons) {
        // Inactive in the hierarchy but active in itself means that an ancestor hides the
        // template, so a copy placed under an active parent shows without being switched on.
        EXPECT_FALSE(weapon.model->activeInHierarchy());
        EXPECT_TRUE(weapon.model->activeSelf()) << "copies come out active";
        EXPECT_TRUE(weapon.hitBox->isTrigger());
        EXPECT_EQ(weapon.model->layer(), Layers::Weapon);
    }
}

TEST_F(FighterBodyTest, SkinsDressEverySlotAndLookApart) {
    const auto skins = buildFighterSkins();
    ASSERT_EQ(skins.size(), 8u);
    std::set<std::string> looks;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const ka::SkinInfo& skin = *skins[i];
        // The enum value doubles as the index into the list, which is why the skin picked by name
        // below is expected at skins[7].
        EXPECT_EQ(static_cast<std::size_t>(skin.Name), i);
        ASSERT_EQ(skin.Skins.size(), kFighterSlotCount);
        std::string look;
        for (const ka::SkinPart& part : skin.Skins) {
            ASSERT_NE(part.Mesh, nullptr) << part.Name;
            EXPECT_FALSE(part.Mesh->empty()) << part.Name;
            EXPECT_EQ(part.Materials.size(), static_cast<std::size_t>(part.Mesh->submeshCount()))
                << part.Name;
            // Mesh name, vertex count and material colours are joined into one string per skin.
            // Two skins with equal strings collapse in the set, so its size falls below the number
            // of skins.
            look += part.Mesh->name() + std::to_string(part.Mesh->vertexCount());
            for (const auto& material : part.Materials) {
                look += std::to_string(material->baseColor.r) + std::to_string(material->baseColor.g) +
                        std::to_string(material->baseColor.b);
            }
        }
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), skins.size()) << "no two skins look the same";

    FighterBodyOptions options;
    options.skins = skins;
    options.skin = ka::SkinName::Spiderman;
    FighterBody body = buildFighterBody(nullptr, options);
    ASSERT_EQ(body.renderers.size(), kFighterSlotCount);
    for (std::size_t slot = 0; slot < kFighterSlotCount; ++slot) {
        EXPECT_EQ(body.renderers[slot]->sharedMesh(), skins[7]->Skins[slot].Mesh);
    }
}

} // namespace
