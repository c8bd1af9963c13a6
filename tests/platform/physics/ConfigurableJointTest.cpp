/*
 * Builds small jointed figures out of rigid bodies, runs the engine over simulated time and judges
 * the joints by the poses the limbs end up in. The arm and fighter builders give each limb its
 * body first and then tie it to its parent with a driven joint. A test then changes drive targets,
 * drive strengths or motion modes on the live joints and steps the engine again, so it checks that
 * such changes take effect in a running simulation. Angles are compared in degrees, distances in
 * metres.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

// A horizontal arm along +X: an upper limb jointed to the world at its left end and a lower limb
// jointed to the upper one at the elbow, both with locked positions and free, driven rotation.
struct Arm {
    Rigidbody* upper = nullptr;
    Rigidbody* lower = nullptr;
    ConfigurableJoint* shoulder = nullptr;
    ConfigurableJoint* elbow = nullptr;

    // Replaces the drives of both joints together; were one left strong, that limb would stay
    // stiff while the other fell.
    void setDrive(const JointDrive& drive) {
        for (ConfigurableJoint* joint : {shoulder, elbow}) {
            joint->angularXDrive = drive;
            joint->angularYZDrive = drive;
        }
    }
};

// A null connected body joints the limb to the world. The limb's Rigidbody is added before this
// call in every builder. The angular motions are left at their defaults, so the limb can turn and
// only the drive holds it.
ConfigurableJoint* addDrivenJoint(GameObject& limb, Rigidbody* connected, const JointDrive& drive) {
    auto* joint = limb.addComponent<ConfigurableJoint>();
    joint->connectedBody = connected;
    joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
    joint->angularXDrive = drive;
    joint->angularYZDrive = drive;
    return joint;
}

// Capsule axis 0 is local X, and the centre lies half a length out, so the object's origin sits at
// the limb's near end, where the joint is. A length of 0.5 spans x from 0 to 0.5.
Rigidbody* addLimbBody(GameObject& limb, float length, float mass) {
    auto* capsule = limb.addComponent<CapsuleCollider>(0.08f, length, 0);
    capsule->setCenter(Vec3(length * 0.5f, 0.0f, 0.0f));
    auto* body = limb.addComponent<Rigidbody>();
    body->setMass(mass);
    // With angular drag at zero, the drive's own damper is what slows a turn, and that is what the
    // tests measure.
    body->setAngularDrag(0.0f);
    return body;
}

Arm makeArm(const JointDrive& drive) {
    Arm arm;
    GameObject* upper = GameObject::create("Upper");
    upper->transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
    arm.upper = addLimbBody(*upper, 0.5f, 2.0f);
    arm.shoulder = addDrivenJoint(*upper, nullptr, drive);
    GameObject* lower = GameObject::create("Lower", &upper->transform());
    // Half a metre along the parent is the upper limb's far end, which puts the elbow at world
    // (0.5, 2, 0), the point the tests compare against.
    lower->transform().setLocalPosition(Vec3(0.5f, 0.0f, 0.0f));
    arm.lower = addLimbBody(*lower, 0.5f, 1.5f);
    // The upper body must exist by now, since the elbow takes it as its connected body; a null
    // here would tie the forearm to the world.
    arm.elbow = addDrivenJoint(*lower, arm.upper, drive);
    return arm;
}

// Spring, damper and torque cap in that order; the largest float leaves the torque in effect
// uncapped.
const JointDrive kStrong{3000.0f, 100.0f, std::numeric_limits<float>::max()};

// The limb's long axis in world space. Its y is the sine of the limb's elevation: 0 when level, -1
// when hanging straight down.
Vec3 limbDirection(const Rigidbody& limb) {
    return limb.transform().rotation() * kRight;
}

TEST(ConfigurableJointTest, StrongDriveHoldsThePoseAgainstGravity) {
    Engine engine;
    Arm arm = makeArm(kStrong);
    engine.runFor(2.0f);
    EXPECT_LT(angleBetween(arm.upper->transform().rotation(), identityQuat()), 3.0f);
    EXPECT_LT(angleBetween(arm.lower->transform().rotation(), identityQuat()), 3.0f);
    // Checks the locked positions apart from the rotations: a stretched joint would move the
    // forearm's origin even with both limbs level.
    EXPECT_NEAR(glm::length(arm.lower->transform().position() - Vec3(0.5f, 2.0f, 0.0f)), 0.0f, 0.02f)
        << "the elbow stays joined";
}

TEST(ConfigurableJointTest, FollowsATargetTurnedHalfwayRoundWithoutFlipping) {
    Engine engine;
    Arm arm = makeArm(kStrong);
    engine.runFor(0.5f);
    // At exactly half a turn both ways round are equally short, the hardest case for picking an
    // axis to turn about. The sign of the angle does not matter here, as both signs give the same
    // rotation.
    arm.shoulder->targetRotation = glm::angleAxis(kPi, kUp);
    float worstTilt = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        engine.tick(1.0f / 50.0f);
        // Keeps the worst frame, because a flip over the top would end in a good pose too. The
        // bound of 0.2 allows about 11.5° from level.
        worstTilt = std::max(worstTilt, std::abs(limbDirection(*arm.upper).y));
        ASSERT_TRUE(finite(arm.lower->transform().position()));
    }
    EXPECT_LT(worstTilt, 0.2f) << "the arm swings round level instead of flipping over";
    EXPECT_LT(angleBetween(arm.upper->transform().rotation(), glm::angleAxis(kPi, kUp)), 3.0f);
    // The elbow's own target is untouched, so the forearm comes round with the upper limb. It
    // carries the error of both joints, hence the wider tolerance.
    EXPECT_LT(angleBetween(arm.lower->transform().rotation(), glm::angleAxis(kPi, kUp)), 4.0f);
}

TEST(ConfigurableJointTest, WeakenedDriveLetsTheArmFall) {
    Engine engine;
    Arm arm = makeArm(kStrong);
    engine.runFor(1.0f);
    // Limp as a fighter goes limp: a weak spring, no damper, the same torque cap.
    arm.setDrive({10.0f, 0.0f, kStrong.maximumForce});
    float lowest = 1.0f;
    for (int frame = 0; frame < 75; ++frame) {
        engine.tick(0.02f);
        lowest = std::min(lowest, limbDirection(*arm.upper).y);
    }
    // A y of -0.6 is about 37° below level, far more than the sag a strong drive permits.
    EXPECT_LT(lowest, -0.6f) << "the limp arm swings down";
}

// Yaws of the upper limb every 0.1 s while it turns toward +90°, run at a given fixed step.
std::vector<float> turnYaws(const JointDrive& drive, float fixedStep) {
    Engine engine;
    // The step has to equal the time passed to each tick below, so that a frame holds one physics
    // step.
    engine.clocks().fixedDeltaTime = fixedStep;
    Arm arm = makeArm(drive);
    // Gives 5 steps at 0.02 and 10 at 0.01. Rounding matters because the float quotient may fall
    // just short of a whole number, which a plain cast would cut down by one.
    const int stepsPerSample = static_cast<int>(std::lround(0.1f / fixedStep));
    for (int i = 0; i < 5 * stepsPerSample; ++i) {
        engine.tick(fixedStep); // one physics step per frame
    }
    // The target is the inverse of the turn it produces: -90° about up swings the limb to +90°.
    // The fighter test negates its yaw for the same reason.
    arm.shoulder->targetRotation = glm::angleAxis(-kPi * 0.5f, kUp);
    std::vector<float> yaws;
    for (int sample = 0; sample < 3; ++sample) {
        for (int i = 0; i < stepsPerSample; ++i) {
            engine.tick(fixedStep);
        }
        const Vec3 direction = limbDirection(*arm.upper);
        // A turn by an angle t about up carries +X to (cos t, 0, -sin t), so z is negated to get t
        // back.
        yaws.push_back(std::atan2(-direction.z, direction.x) * kRadToDeg);
    }
    return yaws;
}

TEST(ConfigurableJointTest, DriveFeelsTheSameWhateverTheStep) {
    // One drive held back by its torque cap, one by its spring and damper.
    for (const JointDrive& drive :
         {JointDrive{400.0f, 40.0f, 15.0f}, JointDrive{60.0f, 8.0f, kStrong.maximumForce}}) {
        const std::vector<float> coarse = turnYaws(drive, 0.02f);
        const std::vector<float> fine = turnYaws(drive, 0.01f);
        // Both bounds make sure the first sample falls in mid-turn; had the arm not started, or
        // already arrived, the two step sizes would agree without proving anything.
        EXPECT_GT(coarse[0], 2.0f) << "the turn is under way";
        EXPECT_LT(coarse[0], 60.0f) << "but takes time";
        for (std::size_t i = 0; i < coarse.size(); ++i) {
            EXPECT_NEAR(coarse[i], fine[i], 3.0f) << "sample " << i << " of drive " << drive.positionSpring;
        }
    }
}

// An eleven-body fighter standing on the ground: hips held to the world by a joint with free
// positions whose angular drive keeps it upright and turned to a yaw, and ten driven limbs.
struct Fighter {
    Rigidbody* hips = nullptr;
    Rigidbody* head = nullptr;
    ConfigurableJoint* hipJoint = nullptr;
    // Filled by addPart in build order: hips, chest, head, then four limbs for each side, eleven
    // in all.
    std::vector<Rigidbody*> bodies;
};

Rigidbody* addPart(Fighter& fighter, GameObject& part, float mass) {
    auto* body = part.addComponent<Rigidbody>();
    body->setMass(mass);
    fighter.bodies.push_back(body);
    return body;
}

// The capsule hangs down local Y from its origin, so the joint is at its top. The parent's
// Rigidbody is looked up here, so parents have to be built before their children.
GameObject* limb(Fighter& fighter, const char* name, Transform& parent, const Vec3& at, float radius,
                 float length, float mass, const JointDrive& drive) {
    GameObject* part = GameObject::create(name, &parent);
    part->transform().setLocalPosition(at);
    auto* capsule = part->addComponent<CapsuleCollider>(radius, length, 1);
    capsule->setCenter(Vec3(0.0f, -length * 0.5f, 0.0f));
    addPart(fighter, *part, mass);
    addDrivenJoint(*part, parent.gameObject().getComponent<Rigidbody>(), drive);
    return part;
}

Fighter makeFighter(const Vec3& feet, const JointDrive& limbDrive, const JointDrive& hipDrive) {
    Fighter fighter;
    GameObject* hips = GameObject::create("Hips");
    // The hips' height is the leg's reach: 0.1 down to the leg joint, 0.4 of upper leg and 0.41 of
    // lower leg make 0.91, which puts the soles at feet height.
    hips->transform().setPosition(feet + Vec3(0.0f, 0.91f, 0.0f));
    hips->addComponent<BoxCollider>(Vec3(0.3f, 0.2f, 0.2f));
    fighter.hips = addPart(fighter, *hips, 8.0f);
    // Unlike addDrivenJoint, this locks no position, so the legs carry the weight and the drive
    // only turns the hips.
    fighter.hipJoint = hips->addComponent<ConfigurableJoint>();
    fighter.hipJoint->angularXDrive = hipDrive;
    fighter.hipJoint->angularYZDrive = hipDrive;

    GameObject* chest = GameObject::create("Chest", &hips->transform());
    chest->transform().setLocalPosition(Vec3(0.0f, 0.1f, 0.0f));
    auto* torso = chest->addComponent<BoxCollider>(Vec3(0.32f, 0.35f, 0.2f));
    torso->setCenter(Vec3(0.0f, 0.175f, 0.0f));
    addPart(fighter, *chest, 10.0f);
    addDrivenJoint(*chest, fighter.hips, limbDrive);

    GameObject* head = GameObject::create("Head", &chest->transform());
    // The torso's top is at 0.175 + 0.175 = 0.35 and the skull's lowest point is at the head's
    // origin, which leaves a gap of 0.02.
    head->transform().setLocalPosition(Vec3(0.0f, 0.37f, 0.0f));
    auto* skull = head->addComponent<SphereCollider>(0.12f);
    skull->setCenter(Vec3(0.0f, 0.12f, 0.0f));
    fighter.head = addPart(fighter, *head, 4.0f);
    addDrivenJoint(*head, chest->getComponent<Rigidbody>(), limbDrive);

    for (float side : {-1.0f, 1.0f}) {
        GameObject* upperArm = limb(fighter, "UpperArm", chest->transform(), Vec3(side * 0.22f, 0.32f, 0.0f),
                                    0.05f, 0.3f, 2.0f, limbDrive);
        limb(fighter, "LowerArm", upperArm->transform(), Vec3(0.0f, -0.3f, 0.0f), 0.045f, 0.28f, 1.5f,
             limbDrive);
        GameObject* upperLeg = limb(fighter, "UpperLeg", hips->transform(), Vec3(side * 0.1f, -0.1f, 0.0f),
                                    0.07f, 0.4f, 6.0f, limbDrive);
        limb(fighter, "LowerLeg", upperLeg->transform(), Vec3(0.0f, -0.4f, 0.0f), 0.06f, 0.41f, 4.0f,
             limbDrive);
    }
    return fighter;
}

float yawOf(const Quat& rotation) {
    const Vec3 forward = rotation * kForward;
    return std::atan2(forward.x, forward.z) * kRadToDeg;
}

// Wraps the difference into -180 to 180 first, because the test's yaw keeps growing while yawOf
// stays within one turn: 3240 against -5 gives 5.
float yawDifference(float a, float b) {
    return std::abs(std::remainder(a - b, 360.0f));
}

TEST(ConfigurableJointTest, DrivenFighterStaysUprightWhileTurning) {
    Engine engine;
    makeGround(0.0f);
    Fighter fighter = makeFighter(Vec3(0.0f), {1500.0f, 60.0f, 800.0f}, {4000.0f, 300.0f, 2000.0f});
    ASSERT_EQ(fighter.bodies.size(), 11u);
    float worstUp = 1.0f;
    float yaw = 0.0f;
    for (int frame = 0; frame < 1500; ++frame) {
        // Turning steadily at 90°/s, with a sudden about-turn every ten seconds.
        yaw += 90.0f * 0.02f + (frame % 500 == 250 ? 180.0f : 0.0f);
        fighter.hipJoint->targetRotation = glm::angleAxis(-yaw * kDegToRad, kUp);
        engine.tick(0.02f);
        // The cosine of the hips' lean, kept at its worst over the run so that a stumble they
        // recover from still counts. The limit of 0.9 is about 26°.
        worstUp = std::min(worstUp, glm::dot(fighter.hips->transform().up(), kUp));
        ASSERT_TRUE(finite(fighter.head->transform().position())) << "frame " << frame;
    }
    EXPECT_GT(worstUp, 0.9f) << "the hips never tip over";
    // Upright, the head's origin is at 0.91 + 0.1 + 0.37 = 1.38, so this allows 8 cm of sag.
    EXPECT_GT(fighter.head->transform().position().y, 1.3f) << "the fighter still stands";
    EXPECT_LT(yawDifference(yawOf(fighter.hips->transform().rotation()), yaw), 15.0f)
        << "and faces its target";
}

TEST(ConfigurableJointTest, LimitedAxesStopAtTheirLimitsUntilFreed) {
    Engine engine;
    GameObject* pendulum = GameObject::create("Pendulum");
    pendulum->transform().setPosition(Vec3(0.0f, 3.0f, 0.0f));
    pendulum->addComponent<CapsuleCollider>(0.05f, 1.0f, 1)->setCenter(Vec3(0.0f, -0.5f, 0.0f));
    auto* body = pendulum->addComponent<Rigidbody>();
    auto* joint = pendulum->addComponent<ConfigurableJoint>();
    joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
    joint->angularXMotion = joint->angularYMotion = JointMotion::Locked;
    joint->angularZMotion = JointMotion::Limited;
    joint->angularZLimit = 30.0f;

    auto swingFromRest = [&] {
        engine.runFor(1.0f);
        // Swinging about the pivot: enough to rise about 60° when free.
        body->setAngularVelocity(Vec3(0.0f, 0.0f, 4.0f));
        // Angular velocity crossed with the arm from pivot to centre gives (2, 0, 0). Setting both
        // velocities to match one swing about the pivot keeps the joint from having to correct the
        // push.
        body->setVelocity(glm::cross(Vec3(0.0f, 0.0f, 4.0f), Vec3(0.0f, -0.5f, 0.0f)));
        float widest = 0.0f;
        for (int frame = 0; frame < 50; ++frame) {
            engine.tick(0.02f);
            widest = std::max(widest, angleBetween(body->rotation(), identityQuat()));
        }
        return widest;
    };
    const float limited = swingFromRest();
    EXPECT_LT(limited, 33.0f);
    // The lower bound rules out a pendulum that hardly moved, which would pass the upper one.
    EXPECT_GT(limited, 27.0f) << "it swung up to the limit";
    // A turn about Z alone has zero x and y in its quaternion, so their sum shows any leak into
    // the locked axes.
    EXPECT_LT(std::abs(body->rotation().x) + std::abs(body->rotation().y), 0.01f)
        << "locked axes stay locked";

    joint->angularZMotion = JointMotion::Free;
    EXPECT_GT(swingFromRest(), 50.0f) << "freed, the same push swings it further";
}

TEST(ConfigurableJointTest, GoingLimpAndRecoveringRestoresTheAuthoredPose) {
    Engine engine;
    Arm arm = makeArm(kStrong);
    for (ConfigurableJoint* joint : {arm.shoulder, arm.elbow}) {
        joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Limited;
        joint->lowAngularXLimit = -60.0f;
        joint->highAngularXLimit = 60.0f;
        joint->angularYLimit = 60.0f;
        joint->angularZLimit = 80.0f;
    }
    engine.runFor(0.5f);
    // Limp as a ragdoll limb goes limp: weak undamped spring, angular motions freed.
    for (ConfigurableJoint* joint : {arm.shoulder, arm.elbow}) {
        joint->angularXDrive = joint->angularYZDrive = {10.0f, 0.0f, kStrong.maximumForce};
        joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Free;
    }
    engine.runFor(1.0f);
    EXPECT_LT(limbDirection(*arm.lower).y, -0.5f) << "limp, the forearm hangs";
    for (ConfigurableJoint* joint : {arm.shoulder, arm.elbow}) {
        // The limit angles set earlier still stand; restoring the motion mode is enough to put
        // them back in force.
        joint->angularXDrive = joint->angularYZDrive = kStrong;
        joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Limited;
    }
    engine.runFor(2.0f);
    // The targets were never changed, so the arm must return to the pose it was built in. Had the
    // joints taken the hanging pose as their new rest, the strong drive would hold them there.
    EXPECT_LT(angleBetween(arm.upper->rotation(), identityQuat()), 3.0f);
    EXPECT_LT(angleBetween(arm.lower->rotation(), identityQuat()), 3.0f);
}

TEST(ConfigurableJointTest, ACopiedArmIsJointedToItsOwnLimbs) {
    Engine engine;
    Arm original = makeArm(kStrong);
    GameObject* copy = GameObject::instantiate(original.upper->gameObject());
    copy->transform().setPosition(Vec3(0.0f, 2.0f, 3.0f));
    auto* copyElbow = copy->transform().find("Lower")->gameObject().getComponent<ConfigurableJoint>();
    ASSERT_NE(copyElbow, nullptr);
    // The reference has to be remapped to the copied upper limb; still pointing at the original,
    // it would pull the two arms together across 3 m.
    EXPECT_EQ(copyElbow->connectedBody.get(), copy->getComponent<Rigidbody>());
    engine.runFor(1.0f);
    const Vec3 elbow = copy->transform().find("Lower")->position();
    EXPECT_LT(glm::length(elbow - Vec3(0.5f, 2.0f, 3.0f)), 0.03f) << "the copy holds its own pose";
    EXPECT_LT(glm::length(original.lower->position() - Vec3(0.5f, 2.0f, 0.0f)), 0.03f)
        << "and so does the original";
}

} // namespace
