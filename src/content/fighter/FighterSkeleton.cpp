/*
 * Creates the bone objects parent by parent under a fresh root, then the controller, and last the
 * animator that plays it on that root.
 */
#include "content/fighter/FighterSkeleton.h"

#include "content/fighter/FighterAnimatorController.h"

namespace ka::content {

FighterSkeleton buildFighterSkeleton(engine::Transform* parent) {
    FighterSkeleton skeleton;
    skeleton.root = engine::GameObject::create("Skeleton", parent);
    for (std::size_t i = 0; i < kFighterBoneCount; ++i) {
        const auto bone = static_cast<FighterBone>(i);
        const FighterBoneInfo& info = fighterBones()[i];
        // A negative parent index hangs the bone on the root; otherwise the parent's entry must
        // already be filled, so the table has to list parents before children.
        engine::Transform* boneParent = info.parent < 0
                                            ? &skeleton.root->transform()
                                            : skeleton.bones[static_cast<std::size_t>(info.parent)];
        engine::GameObject* object = engine::GameObject::create(info.name, boneParent);
        object->transform().setLocalPosition(boneOffset(bone));
        skeleton.bones[i] = &object->transform();
    }
    skeleton.controller = buildFighterController();
    const int select = skeleton.controller->findState(kAttackSelectState);
    skeleton.attackStates.push_back(&skeleton.controller->state(select));
    // Added after the bones, so the hierarchy is complete before the animator can bind to it.
    skeleton.animator = skeleton.root->addComponent<engine::Animator>(skeleton.controller);
    return skeleton;
}

} // namespace ka::content
