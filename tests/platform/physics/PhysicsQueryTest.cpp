/*
 * Places colliders where the answer can be worked out by hand and compares it with what the
 * physics world's queries return: rays, sphere overlaps, closest points, static triangles and
 * debug lines. Many tests query straight after placing or moving objects, without ticking the
 * engine, so they also require that a query sees the current transforms. The later tests let balls
 * fall, to check that layers and trigger flags mean the same to moving bodies as to rays.
 */
#include "PhysicsTestScene.h"
#include "platform/log/Log.h"
#include "platform/physics/MeshCollider.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsQueryTest : public ::testing::Test {
protected:
    // The wall is 0.2 thick along x, so a ray from the origin meets its face 0.1 before x: a wall
    // at 2 is hit at 1.9. It gets no Rigidbody, which makes it static and leaves the hit's
    // rigidbody null.
    GameObject* makeWall(const char* name, float x, int layer) {
        GameObject* wall = GameObject::create(name);
        wall->setLayer(layer);
        wall->transform().setPosition(Vec3(x, 0.0f, 0.0f));
        wall->addComponent<BoxCollider>(Vec3(0.2f, 2.0f, 2.0f));
        return wall;
    }

    // Must stay declared before world: members are initialised in this order, and the current
    // physics world is looked up once the engine has been constructed.
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::current();
};

TEST_F(PhysicsQueryTest, RaycastHitsTheClosestColliderOnTheMaskedLayers) {
    makeWall("Near", 2.0f, 3);
    makeWall("Far", 5.0f, 4);
    struct Case {
        int mask;
        const char* expected; // null: no hit
        float distance;
    };
    // A mask has one bit for each layer, so 1 << 4 has to see through the nearer wall on layer 3
    // to the one on layer 4.
    for (const Case& test : {Case{kAllLayers, "Near", 1.9f}, Case{1 << 4, "Far", 4.9f},
                             Case{(1 << 3) | (1 << 4), "Near", 1.9f}, Case{1 << 5, nullptr, 0.0f}}) {
        SCOPED_TRACE(test.mask);
        RaycastHit hit;
        const bool found = world.raycast(Vec3(0.0f), kRight, 20.0f, test.mask, hit);
        ASSERT_EQ(found, test.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().name(), test.expected);
            EXPECT_NEAR(hit.distance, test.distance, 0.01f);
            EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
            EXPECT_EQ(hit.rigidbody, nullptr);
        }
    }
    RaycastHit hit;
    EXPECT_FALSE(world.raycast(Vec3(0.0f), kRight, 1.5f, kAllLayers, hit)) << "too short to reach";
}

TEST_F(PhysicsQueryTest, RaycastAllListsEveryColliderNearestFirstAndTriggersOnlyWhenAsked) {
    // Created out of order on purpose of the check: the far wall comes first, so a list in
    // creation order would fail.
    makeWall("Far", 5.0f, 0);
    makeWall("Near", 2.0f, 0);
    makeWall("Zone", 3.5f, 0)->getComponent<BoxCollider>()->setTrigger(true);
    Rigidbody* ball = makeBall(Vec3(8.0f, 0.0f, 0.0f));
    ball->setUseGravity(false);

    std::vector<std::string> names;
    for (const RaycastHit& hit : world.raycastAll(Vec3(0.0f), kRight, 20.0f, kAllLayers)) {
        names.push_back(hit.collider->gameObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Far", "Ball"}));
    const std::vector<RaycastHit> withTriggers =
        world.raycastAll(Vec3(0.0f), kRight, 20.0f, kAllLayers, true);
    ASSERT_EQ(withTriggers.size(), 4u);
    // The zone's face at 3.4 lies between those at 1.9 and 4.9, so triggers have to be sorted in
    // among the solid hits, not appended.
    EXPECT_EQ(withTriggers[1].collider->gameObject().name(), "Zone");
    EXPECT_EQ(withTriggers[3].rigidbody, ball);
}

// A body whose colliders sit on children of other layers (the fighter's hips and their shape): the
// queries pass over the colliders the mask leaves out and still find the body's others behind them.
TEST_F(PhysicsQueryTest, QueriesTellABodysCollidersApartByTheirLayers) {
    GameObject* body = GameObject::create("Body");
    body->transform().setPosition(Vec3(3.0f, 0.0f, 0.0f));
    // The body's own object has no collider, so a mask of layer 2 alone finds nothing: the layer
    // that counts is that of the collider's object, not that of its Rigidbody.
    body->setLayer(2);
    for (const auto& [name, x, layer] : {std::tuple{"NearPart", -1.0f, 3}, std::tuple{"FarPart", 1.0f, 4}}) {
        GameObject* part = GameObject::create(name, &body->transform());
        part->setLayer(layer);
        part->transform().setLocalPosition(Vec3(x, 0.0f, 0.0f));
        part->addComponent<SphereCollider>(0.4f);
    }
    // Added after the child colliders exist, yet hits on those children must still report this
    // body.
    body->addComponent<Rigidbody>()->setUseGravity(false);
    makeWall("Wall", 6.0f, 3);
    struct Case {
        int mask;
        const char* expected; // null: no hit
    };
    for (const Case& test : {Case{kAllLayers, "NearPart"}, Case{1 << 4, "FarPart"}, Case{1 << 3, "NearPart"},
                             Case{1 << 2, nullptr}}) {
        SCOPED_TRACE(test.mask);
        RaycastHit hit;
        const bool found = world.raycast(Vec3(0.0f), kRight, 20.0f, test.mask, hit);
        ASSERT_EQ(found, test.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().name(), test.expected);
            EXPECT_EQ(hit.rigidbody, body->getComponent<Rigidbody>());
        }
    }
    std::vector<std::string> names;
    // NearPart and Wall share layer 3 while FarPart stands between them on layer 4, so the ray has
    // to skip a collider of the same body and carry on.
    for (const RaycastHit& hit : world.raycastAll(Vec3(0.0f), kRight, 20.0f, 1 << 3)) {
        names.push_back(hit.collider->gameObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"NearPart", "Wall"}));
    // NearPart is inside this sphere but masked out, and FarPart starts at x 3.6, beyond the
    // sphere's reach of 2.5. A test of the body as a whole would wrongly report a match.
    EXPECT_TRUE(world.overlapSphere(Vec3(2.0f, 0.0f, 0.0f), 0.5f, 1 << 4).empty());
    ASSERT_EQ(world.overlapSphere(Vec3(4.0f, 0.0f, 0.0f), 0.5f, 1 << 4).size(), 1u);
    EXPECT_EQ(world.overlapSphere(Vec3(4.0f, 0.0f, 0.0f), 0.5f, 1 << 4).front()->gameObject().name(),
              "FarPart");
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsExactlyTheShapesWithinItsRadius) {
    // Around the origin with radius 2: shapes whose nearest surface lies just inside or just outside.
    makeBall(Vec3(2.45f, 0.0f, 0.0f), 0.5f)->gameObject().setName("BallInside");   // surface at 1.95
    makeBall(Vec3(-2.55f, 0.0f, 0.0f), 0.5f)->gameObject().setName("BallOutside"); // surface at 2.05
    GameObject* boxIn = makeWall("BoxInside", 0.0f, 0);
    boxIn->transform().setPosition(Vec3(0.0f, 0.0f, 2.9f)); // face at 1.9 (the wall is 2 m deep in z)
    GameObject* boxOut = makeWall("BoxOutside", 0.0f, 0);
    // Both boxes were created at the origin and moved afterwards. A query that used the old pose
    // would find this one inside the sphere.
    boxOut->transform().setPosition(Vec3(0.0f, 0.0f, -3.1f)); // face at 2.1
    // Well within the radius, so only the mask keeps it out of the first query.
    makeWall("OtherLayer", 0.5f, 7);
    for (Rigidbody* body : engine.findObjectsOfType<Rigidbody>()) {
        body->setUseGravity(false);
    }

    std::vector<std::string> names;
    for (Collider* collider : world.overlapSphere(Vec3(0.0f), 2.0f, ~(1 << 7))) {
        names.push_back(collider->gameObject().name());
    }
    // This matches the order in which the two were created, which keeps the result repeatable.
    EXPECT_EQ(names, (std::vector<std::string>{"BallInside", "BoxInside"})) << "ordered by instance id";
    EXPECT_EQ(world.overlapSphere(Vec3(0.0f), 2.0f, 1 << 7).size(), 1u);
}

TEST_F(PhysicsQueryTest, ClosestPointLiesOnTheSurfaceOrIsThePointInside) {
    GameObject* object = GameObject::create("Shapes");
    object->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
    // The box's long side therefore runs along world z, from -1 to 1, and its x extent is 9.5 to
    // 10.5. The offsets of the other two shapes are along y, which the turn leaves alone.
    object->transform().setRotation(glm::angleAxis(kPi * 0.5f, kUp)); // local +X points to world -Z
    auto* box = object->addComponent<BoxCollider>(Vec3(2.0f, 1.0f, 1.0f));
    auto* sphere = object->addComponent<SphereCollider>(1.0f);
    sphere->setCenter(Vec3(0.0f, 5.0f, 0.0f));
    // The length of 3 includes the caps, so the inner segment reaches 1 either way from the centre
    // and the tips 1.5. A query beside the segment's end lands 0.5 out, at x 10.5.
    auto* capsule = object->addComponent<CapsuleCollider>(0.5f, 3.0f, 0);
    capsule->setCenter(Vec3(0.0f, -5.0f, 0.0f));
    struct Case {
        Collider* collider;
        Vec3 query;
        Vec3 expected;
    };
    for (const Case& test : {
             Case{box, Vec3(10.0f, 0.0f, -5.0f), Vec3(10.0f, 0.0f, -1.0f)},       // beyond the long end
             Case{box, Vec3(10.2f, 0.1f, 0.3f), Vec3(10.2f, 0.1f, 0.3f)},         // inside
             Case{sphere, Vec3(10.0f, 8.0f, 0.0f), Vec3(10.0f, 6.0f, 0.0f)},      // above
             Case{capsule, Vec3(12.0f, -5.0f, -1.0f), Vec3(10.5f, -5.0f, -1.0f)}, // beside the segment
             Case{capsule, Vec3(10.0f, -5.0f, -4.0f), Vec3(10.0f, -5.0f, -1.5f)}, // past a cap
         }) {
        const Vec3 found = test.collider->closestPoint(test.query);
        EXPECT_LT(glm::length(found - test.expected), 1e-4f)
            << test.collider->typeName() << " at " << test.query.x << "," << test.query.y << ","
            << test.query.z;
    }
    const Bounds bounds = box->bounds();
    // The world bounds follow the quarter turn: the local x size of 2 shows up in z.
    EXPECT_NEAR(bounds.size().z, 2.0f, 1e-3f);
    EXPECT_NEAR(bounds.size().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, StaticTrianglesCoverSolidStaticGeometryOnTheMaskFacingOutward) {
    makeGround(0.0f, Vec3(10.0f, 1.0f, 10.0f));
    GameObject* rock = GameObject::create("Rock");
    rock->transform().setPosition(Vec3(3.0f, 1.0f, 0.0f));
    rock->addComponent<SphereCollider>(0.5f);
    // Shares the sphere's centre, so one inside point serves for checking the facing of both
    // shapes.
    rock->addComponent<CapsuleCollider>(0.3f, 2.0f, 2);
    makeWall("Hidden", 0.0f, 6);
    makeWall("Zone", 0.0f, 0)->getComponent<BoxCollider>()->setTrigger(true);
    makeCrate(Vec3(0.0f, 3.0f, 0.0f)); // a body: not static

    std::vector<Vec3> vertices;
    std::vector<int> indices;
    world.collectStaticTriangles(~(1 << 6), vertices, indices);
    ASSERT_EQ(indices.size() % 3, 0u);
    // The ground box alone gives 12 triangles, or 36 indices; more means the rock was collected
    // too.
    ASSERT_GT(indices.size(), 36u);
    const Vec3 rockCenter(3.0f, 1.0f, 0.0f);
    int groundTriangles = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vec3& a = vertices[indices[i]];
        const Vec3& b = vertices[indices[i + 1]];
        const Vec3& c = vertices[indices[i + 2]];
        const Vec3 centroid = (a + b + c) / 3.0f;
        // Sorts triangles by height: the ground's top is at 0, while the rock's lowest point is 1
        // - 0.5 = 0.5, so the two cannot be confused.
        const Vec3 inside = centroid.y < 0.01f ? Vec3(0.0f, -0.5f, 0.0f) : rockCenter;
        groundTriangles += centroid.y < 0.01f ? 1 : 0;
        // For a convex shape, a normal that agrees with the direction from an inside point to the
        // triangle faces outward. This pins the winding order of the indices.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), centroid - inside), 0.0f) << "triangle " << i / 3;
    }
    // The trigger and the hidden wall reach down to y -1, so triangles from either would raise
    // this count.
    EXPECT_EQ(groundTriangles, 12)
        << "the ground box, and neither the trigger, the body nor the hidden layer";
}

TEST_F(PhysicsQueryTest, MeshCollidersRejectMalformedMeshesAndKeepWhatTheyHad) {
    GameObject* object = GameObject::create("Ramp");
    auto* mesh = object->addComponent<MeshCollider>();
    const std::vector<Vec3> vertices = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    ASSERT_TRUE(mesh->setTriangleMesh(vertices, {0, 2, 1, 0, 3, 2}));
    // Capture starts after the valid mesh is set, so the counts below cover the rejected ones
    // only.
    LogCapture log;
    // Index 9 points past the four vertices, and the next call's two indices do not make a whole
    // triangle. Each is refused with one log line.
    EXPECT_FALSE(mesh->setTriangleMesh(vertices, {0, 1, 9}));
    EXPECT_FALSE(mesh->setTriangleMesh(vertices, {0, 1}));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(mesh->indices().size(), 6u) << "the mesh it had stays";
    RaycastHit hit;
    // Shows that the collision shape itself survived the refusals, not just the stored index list.
    ASSERT_TRUE(world.raycast(Vec3(1.0f, 5.0f, 1.0f), -kUp, 10.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    auto* hull = GameObject::create("Hull")->addComponent<MeshCollider>();
    hull->setConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(log.lines().size(), 3u) << "three points make no hull";
    hull->setConvexHull({{-1, -1, -1},
                         {1, -1, -1},
                         {-1, 1, -1},
                         {1, 1, -1},
                         {-1, -1, 1},
                         {1, -1, 1},
                         {-1, 1, 1},
                         {1, 1, 1},
                         {0, 0, 0}});
    EXPECT_EQ(hull->vertices().size(), 8u) << "the inner point is not on the hull";
    // A point inside the hull comes back unchanged, here compared exactly.
    EXPECT_EQ(hull->closestPoint(Vec3(0.2f, 0.1f, 0.0f)), Vec3(0.2f, 0.1f, 0.0f));
    EXPECT_LT(glm::length(hull->closestPoint(Vec3(3.0f, 0.5f, 0.0f)) - Vec3(1.0f, 0.5f, 0.0f)), 1e-4f);
}

TEST_F(PhysicsQueryTest, LayersThatDoNotCollideLetBodiesPassUntilTheyDo) {
    world.setLayerCollision(8, 9, false);
    makeGround(0.0f, Vec3(20.0f, 1.0f, 20.0f), 9);
    Rigidbody* ghost = makeBall(Vec3(0.0f, 2.0f, 0.0f), 0.5f, 1.0f, 8, "Ghost");
    Rigidbody* lander = makeBall(Vec3(3.0f, 2.0f, 0.0f), 0.5f, 1.0f, 8, "Lander");
    // The ball already exists on layer 8, so changing its layer has to renew its collision filter
    // as well.
    lander->gameObject().setLayer(0);
    engine.runFor(1.5f);
    // Below -2 the ball has cleared the slab, which is 1 thick, and is not merely sunk into it.
    EXPECT_LT(ghost->position().y, -2.0f) << "it fell through the ground";
    EXPECT_NEAR(lander->position().y, 0.5f, 0.05f) << "moved to a colliding layer, it lands";

    world.setLayerCollision(8, 9, true);
    // Dropped after the pair is enabled again, because the ghost is by now far below the ground.
    Rigidbody* late = makeBall(Vec3(-3.0f, 2.0f, 0.0f), 0.5f, 1.0f, 8, "Late");
    engine.runFor(1.5f);
    EXPECT_NEAR(late->position().y, 0.5f, 0.05f);
}

// Triggers are kept apart from the solid world; a collider that changes between the two is met
// as what it is now, by falling bodies and by rays.
TEST_F(PhysicsQueryTest, AColliderTurnedToATriggerAndBackIsMetAsWhatItIsNow) {
    GameObject* floor = makeGround(0.0f, Vec3(20.0f, 1.0f, 20.0f));
    auto* box = floor->getComponent<BoxCollider>();
    // The ray goes down at x 5, away from the balls at 0 and 3, so the floor is all it can meet.
    const auto groundBelow = [&](bool hitTriggers) {
        RaycastHit hit;
        return world.raycast(Vec3(5.0f, 3.0f, 0.0f), -kUp, 10.0f, kAllLayers, hit, hitTriggers) &&
               hit.collider == box;
    };

    box->setTrigger(true);
    Rigidbody* first = makeBall(Vec3(0.0f, 2.0f, 0.0f), 0.5f, 1.0f, 0, "First");
    engine.runFor(1.5f);
    EXPECT_LT(first->position().y, -2.0f) << "it fell through the trigger";
    EXPECT_FALSE(groundBelow(false));
    EXPECT_TRUE(groundBelow(true));
    // A floor left behind in the solid world when it became a trigger would make this 3.
    EXPECT_EQ(world.collisionObjectCount(), 2) << "the floor and the ball, each once";

    box->setTrigger(false);
    Rigidbody* second = makeBall(Vec3(3.0f, 2.0f, 0.0f), 0.5f, 1.0f, 0, "Second");
    engine.runFor(1.5f);
    EXPECT_NEAR(second->position().y, 0.5f, 0.05f) << "solid again, it holds a ball";
    EXPECT_TRUE(groundBelow(false));

    // The second ball is resting on the floor and may have gone to sleep, so the change has to set
    // it moving again.
    box->setTrigger(true);
    engine.runFor(1.5f);
    EXPECT_LT(second->position().y, -2.0f) << "a trigger once more, it lets the ball go";
    EXPECT_FALSE(groundBelow(false));
    EXPECT_EQ(world.collisionObjectCount(), 3);
}

TEST_F(PhysicsQueryTest, DebugLinesShowRaysAndOutlinesWhenEnabled) {
    makeWall("Wall", 2.0f, 0);
    RaycastHit hit;
    world.raycast(Vec3(0.0f), kRight, 10.0f, kAllLayers, hit);
    engine.tick(0.02f);
    EXPECT_TRUE(world.debugLines().lines().empty()) << "nothing is collected while disabled";

    world.debugLines().setEnabled(true);
    // Cast before the tick, so its line must still be listed after the tick has added the
    // outlines.
    world.raycast(Vec3(0.0f), kRight, 10.0f, kAllLayers, hit);
    engine.tick(0.02f);
    const std::vector<DebugLine>& lines = world.debugLines().lines();
    EXPECT_GE(lines.size(), 13u) << "the ray and the wall's twelve edges";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const DebugLine& line) {
        // The drawn ray ends at the wall's face at 1.9, not at its full length of 10.
        return line.from == Vec3(0.0f) && std::abs(line.to.x - 1.9f) < 0.01f;
    }));
}

} // namespace
