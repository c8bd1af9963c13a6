/*
 * These tests build one physics limb beside a small skeleton and check two components on it: one
 * that turns the limb after a bone and one that switches it between driven and limp. makeLimb
 * assembles everything while the fighter is inactive, then activates it, so the components wake
 * with their fields filled in. The switch tests read the joint, force, follower and velocity
 * directly after each call and compare them with the authored constants. The swing test and the
 * bone-following tests run physics frames and compare poses within tolerances.
 */
#include "fighter/RagdollPart.h"

#include "fighter/CopyLimb.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::CopyLimb;
using ka::RagdollPart;

namespace {

constexpr float kDt = 0.02f;
// The two drives differ in every number, so a restore that swaps them or writes one into both
// fails the comparison.
const JointDrive kAuthoredX{400.0f, 20.0f, 300.0f};
const JointDrive kAuthoredYZ{200.0f, 10.0f, 150.0f};
const Vec3 kAuthoredForce{0.0f, 15.0f, 0.0f};
const Vec3 kLimpForce{0.0f, -5.0f, 0.0f};

// An upper arm hanging from a shoulder held in place by a kinematic body, driven toward a bone of a
// small skeleton beside it, authored as a fighter's limb is: everything set before it wakes.
struct HangingLimb {
    GameObject* root = nullptr;
    GameObject* limb = nullptr;
    Rigidbody* body = nullptr;
    ConfigurableJoint* joint = nullptr;
    ConstantForce* force = nullptr;
    CopyLimb* copyLimb = nullptr;
    RagdollPart* part = nullptr;
    Transform* bone = nullptr;
};

// The field order matters: the parameter table fills the first six by position and leaves
// boneAtCreation and resetValue at their defaults. A field inserted among the first six would
// silently shift the meaning of each table row.
struct LimbSetup {
    bool copyLimb = true;
    bool copyLimbEnabled = true;
    bool constantForce = true;
    bool resetMotion = false;
    bool resetAngular = false;
    bool clearVelocity = false;
    Quat boneAtCreation = identityQuat();
    float resetValue = 12.0f;
};

HangingLimb makeLimb(const LimbSetup& setup) {
    HangingLimb made;
    made.root = GameObject::create("Fighter");
    // Inactive until the last step, because a component added to an active object wakes inside
    // addComponent, before its fields can be set. The orphan test at the end depends on that.
    made.root->setActive(false);
    made.root->transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
    made.root->addComponent<Rigidbody>()->setKinematic(true);
    // The bone sits under the skeleton, not above the limb, so turning it moves the limb only
    // through CopyLimb and the joint.
    GameObject* skeleton = GameObject::create("Skeleton", &made.root->transform());
    made.bone = &GameObject::create("Bone", &skeleton->transform())->transform();
    made.bone->setLocalRotation(setup.boneAtCreation);

    made.limb = GameObject::create("Limb", &made.root->transform());
    // Centred 0.2 below the limb's origin, so the limb hangs down its local -Y axis; the swing
    // test measures that axis.
    made.limb->addComponent<CapsuleCollider>(0.05f, 0.4f)->setCenter(Vec3(0.0f, -0.2f, 0.0f));
    made.body = made.limb->addComponent<Rigidbody>();
    made.joint = made.limb->addComponent<ConfigurableJoint>();
    made.joint->connectedBody = made.root->getComponent<Rigidbody>();
    made.joint->xMotion = made.joint->yMotion = made.joint->zMotion = JointMotion::Locked;
    // Each angular axis gets a different motion, so a restore that mixes up the axes is caught.
    made.joint->angularXMotion = JointMotion::Limited;
    made.joint->lowAngularXLimit = -120.0f;
    made.joint->highAngularXLimit = 120.0f;
    made.joint->angularYMotion = JointMotion::Locked;
    made.joint->angularZMotion = JointMotion::Free;
    made.joint->angularXDrive = kAuthoredX;
    made.joint->angularYZDrive = kAuthoredYZ;
    if (setup.constantForce) {
        made.force = made.limb->addComponent<ConstantForce>();
        made.force->force = kAuthoredForce;
    }
    if (setup.copyLimb) {
        made.copyLimb = made.limb->addComponent<CopyLimb>();
        made.copyLimb->m_TargetLimb = made.bone;
        made.copyLimb->setEnabled(setup.copyLimbEnabled);
    }
    made.part = made.limb->addComponent<RagdollPart>();
    // Null when the setup asks for no constant force, so that case also covers switching a part
    // that has none.
    made.part->constant = made.force;
    made.part->isResetMotion = setup.resetMotion;
    made.part->isResetAngular = setup.resetAngular;
    made.part->isClearVelocity = setup.clearVelocity;
    made.part->resetValue = setup.resetValue;
    made.part->resetForce = kLimpForce;
    made.root->setActive(true);
    return made;
}

// The linear axes share one expected value; the angular ones are given in X, Y, Z order.
void expectMotions(const ConfigurableJoint& joint, JointMotion linear,
                   const std::array<JointMotion, 3>& angular) {
    EXPECT_EQ(joint.xMotion, linear);
    EXPECT_EQ(joint.yMotion, linear);
    EXPECT_EQ(joint.zMotion, linear);
    EXPECT_EQ(joint.angularXMotion, angular[0]);
    EXPECT_EQ(joint.angularYMotion, angular[1]);
    EXPECT_EQ(joint.angularZMotion, angular[2]);
}

const std::array<JointMotion, 3> kAuthoredAngular{JointMotion::Limited, JointMotion::Locked,
                                                  JointMotion::Free};
const std::array<JointMotion, 3> kFreeAngular{JointMotion::Free, JointMotion::Free, JointMotion::Free};

struct SwitchCase {
    const char* label;
    LimbSetup setup;
};

class RagdollPartSwitch : public ::testing::TestWithParam<SwitchCase> {
protected:
    Engine engine;
};

TEST_P(RagdollPartSwitch, GoesLimpAndBackAsAuthored) {
    const LimbSetup& setup = GetParam().setup;
    HangingLimb limb = makeLimb(setup);
    engine.runFrames(5, kDt);
    const Vec3 moving(0.0f, 0.0f, 2.0f);

    // Twice each way: switching again in the same direction changes nothing more.
    for (int twice = 0; twice < 2; ++twice) {
        // Set again on each pass, since a clearing part stops the body on the first switch. No
        // frame runs before the check, so gravity and the joint cannot alter the speed of 2.
        limb.body->setVelocity(moving);
        limb.part->SetPhysicRagdoll(true);
        // Weak and undamped, but as strong at most as authored (both drives take the X drive's cap).
        const JointDrive limp{12.0f, 0.0f, kAuthoredX.maximumForce};
        EXPECT_EQ(limb.joint->angularXDrive, limp);
        EXPECT_EQ(limb.joint->angularYZDrive, limp);
        expectMotions(*limb.joint, setup.resetMotion ? JointMotion::Free : JointMotion::Locked,
                      setup.resetAngular ? kFreeAngular : kAuthoredAngular);
        if (limb.copyLimb != nullptr) {
            EXPECT_FALSE(limb.copyLimb->enabled());
        }
        if (limb.force != nullptr) {
            EXPECT_EQ(limb.force->force, kLimpForce);
        }
        EXPECT_NEAR(glm::length(limb.body->velocity()), setup.clearVelocity ? 0.0f : 2.0f, 1e-4f);
    }
    engine.runFrames(5, kDt);
    // The limb was made limp twice above. Had the second call stored the current drives as the
    // authored ones, a stiffness of 12 would come back here instead of 400.
    for (int twice = 0; twice < 2; ++twice) {
        limb.body->setVelocity(moving);
        limb.part->SetPhysicRagdoll(false);
        EXPECT_EQ(limb.joint->angularXDrive, kAuthoredX);
        EXPECT_EQ(limb.joint->angularYZDrive, kAuthoredYZ);
        expectMotions(*limb.joint, JointMotion::Locked, kAuthoredAngular);
        if (limb.copyLimb != nullptr) {
            EXPECT_EQ(limb.copyLimb->enabled(), setup.copyLimbEnabled);
        }
        if (limb.force != nullptr) {
            EXPECT_EQ(limb.force->force, kAuthoredForce);
        }
        EXPECT_NEAR(glm::length(limb.body->velocity()), setup.clearVelocity ? 0.0f : 2.0f, 1e-4f);
    }
}

// The six flags are copyLimb, copyLimbEnabled, constantForce, resetMotion, resetAngular and
// clearVelocity. The last row covers a follower that was disabled when authored: switching back
// must return it to disabled, not simply enable it.
INSTANTIATE_TEST_SUITE_P(
    Limbs, RagdollPartSwitch,
    ::testing::Values(SwitchCase{"BareLimbFreesItsAxes", {false, true, false, true, true, false}},
                      SwitchCase{"FollowerAndForceKeepTheirAxes", {true, true, true, false, false, false}},
                      SwitchCase{"EverythingAndStopped", {true, true, true, true, true, true}},
                      SwitchCase{"FollowerAuthoredOffStaysOff", {true, false, true, false, false, false}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.label; });

TEST(RagdollPartTest, LimpLimbSwingsDownAndRecoversItsPose) {
    Engine engine;
    // A limp spring far too weak for the limb's weight.
    HangingLimb limb = makeLimb({.resetValue = 0.5f});
    // Held out in front by its drives (the bone points the limb forward), then let go.
    limb.bone->setLocalRotation(eulerDegrees(-80.0f, 0.0f, 0.0f));
    engine.runFrames(50, kDt);
    // The forward part of the limb's down axis: 0 when it hangs straight and 1 when it points
    // level ahead. A bone at -80 degrees about X gives sin 80, about 0.98, so 0.9 leaves room for
    // sag under gravity.
    const auto pointing = [&] { return (limb.limb->transform().rotation() * Vec3(0, -1, 0)).z; };
    EXPECT_GT(pointing(), 0.9f);
    limb.part->SetPhysicRagdoll(true);
    // The lowest value over the whole second is kept, because a swinging limb may be on its way up
    // again at the last frame.
    float lowest = 1.0f;
    for (int frame = 0; frame < 50; ++frame) {
        engine.tick(kDt);
        lowest = std::min(lowest, pointing());
    }
    EXPECT_LT(lowest, 0.3f) << "the limp limb drops";
    limb.part->SetPhysicRagdoll(false);
    engine.runFrames(50, kDt);
    EXPECT_GT(pointing(), 0.9f) << "restored, it follows its bone again";
}

TEST(RagdollPartTest, GravitySwitchStopsTheLimb) {
    Engine engine;
    HangingLimb limb = makeLimb({});
    engine.runFrames(5, kDt);
    // Both directions must stop the body, so the velocity is set anew before each call.
    for (const bool gravity : {false, true}) {
        limb.body->setVelocity(Vec3(1.0f, 2.0f, 3.0f));
        limb.part->SetGravity(gravity);
        EXPECT_EQ(limb.body->useGravity(), gravity);
        EXPECT_EQ(limb.body->velocity(), Vec3(0.0f));
    }
}

TEST(CopyLimbTest, UnmovedBoneGivesTheIdentityTarget) {
    Engine engine;
    HangingLimb limb = makeLimb({.boneAtCreation = eulerDegrees(25.0f, -10.0f, 5.0f)});
    // The bone has not moved since the limb woke, so the copied turn is none even though the bone
    // itself is rotated. Checking w against +1 also fixes the sign, as -1 would describe the same
    // rotation.
    const Quat target = limb.copyLimb->CopyRotation();
    EXPECT_NEAR(target.x, 0.0f, 1e-6f);
    EXPECT_NEAR(target.y, 0.0f, 1e-6f);
    EXPECT_NEAR(target.z, 0.0f, 1e-6f);
    EXPECT_NEAR(target.w, 1.0f, 1e-6f);
    engine.runFrames(3, kDt);
    EXPECT_LT(angleBetween(limb.joint->targetRotation, identityQuat()), 1e-3f);
}

TEST(CopyLimbTest, LimbTakesUpTheBonesTurnSinceCreation) {
    Engine engine;
    // The bone starts turned; the limb was made hanging straight. Only the bone's turn since then is
    // copied, so the limb ends turned by that much from where it started.
    const Quat atCreation = eulerDegrees(20.0f, 0.0f, 0.0f);
    HangingLimb limb = makeLimb({.boneAtCreation = atCreation});
    // The turn is about Z, the axis the joint leaves free; X is limited and Y is locked.
    const Quat turn = eulerDegrees(0.0f, 0.0f, 50.0f);
    limb.bone->setLocalRotation(atCreation * turn);
    engine.runFrames(60, kDt);
    EXPECT_LT(angleBetween(limb.limb->transform().localRotation(), turn), 4.0f);
    // The joint target is the inverse of the bone's turn. With the bone at start * turn,
    // inverse(bone) * start reduces to inverse(turn). The target is held to 0.1, while the limb
    // above gets 4 because a spring pulls it there against its weight.
    EXPECT_LT(angleBetween(limb.joint->targetRotation, glm::inverse(turn)), 0.1f);
}

TEST(CopyLimbTest, WithoutRagdollTheLimbIsPlacedAtTheBone) {
    Engine engine;
    GameObject* skeleton = GameObject::create("Skeleton");
    Transform* bone = &GameObject::create("Bone", &skeleton->transform())->transform();
    GameObject* limb = GameObject::create("Limb");
    limb->setActive(false);
    auto* copy = limb->addComponent<CopyLimb>();
    copy->m_TargetLimb = bone;
    // No joint is involved in this mode: the bone's local position and rotation are written
    // straight to the limb, so one tick is enough and the position must match exactly.
    copy->isUseRagdoll = false;
    limb->setActive(true);
    for (const float angle : {30.0f, -70.0f}) {
        // The z value follows the angle, 0.3 and then -0.7, so the second pass proves that the
        // position is copied again and not just once.
        bone->setLocalPosition(Vec3(0.1f, -0.5f, angle * 0.01f));
        bone->setLocalRotation(eulerDegrees(angle, 10.0f, 0.0f));
        engine.tick(kDt);
        EXPECT_EQ(limb->transform().localPosition(), bone->localPosition());
        EXPECT_LT(angleBetween(limb->transform().localRotation(), bone->localRotation()), 1e-3f);
    }
}

TEST(CopyLimbTest, NoBoneIsReportedAndLeavesTheJointAlone) {
    Engine engine;
    LogCapture log;
    HangingLimb limb = makeLimb({});
    GameObject* orphan = GameObject::create("Orphan", &limb.root->transform());
    // The parent is already active, so the component wakes here with no bone set and the error
    // must be logged by the time this line returns.
    orphan->addComponent<CopyLimb>();
    EXPECT_TRUE(log.contains(LogLevel::Error, "CopyLimb on 'Orphan' has no bone to follow"));
    engine.runFrames(3, kDt);
}

} // namespace
