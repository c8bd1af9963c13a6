/*
 * Stores each pose relative to the parent and works out world values by walking up the parent
 * chain on every call; no world value is cached. World setters convert into the parent's space and
 * go through the local setters, which renew the stamp. Stamps come from one growing counter, so
 * hierarchyStamp lets a reader notice a change here or in an ancestor. setParent moves ownership,
 * child lists, scene and activation together.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

std::uint64_t g_nextStamp = 1;

} // namespace

Transform::Transform(const Transform& other, GameObject& owner)
    : Object(other), m_gameObject(&owner), m_localPosition(other.m_localPosition),
      m_localRotation(other.m_localRotation), m_localScale(other.m_localScale), m_stamp(g_nextStamp++) {}

void Transform::touch() {
    m_stamp = g_nextStamp++;
}

void Transform::setLocalPosition(const Vec3& position) {
    m_localPosition = position;
    touch();
}

void Transform::setLocalRotation(const Quat& rotation) {
    // Normalizing keeps rounding errors from building up over repeated updates; the rotation must
    // not be zero.
    m_localRotation = glm::normalize(rotation);
    touch();
}

void Transform::setLocalScale(const Vec3& scale) {
    m_localScale = scale;
    touch();
}

Vec3 Transform::position() const {
    if (m_parent == nullptr) {
        return m_localPosition;
    }
    return m_parent->transformPoint(m_localPosition);
}

Quat Transform::rotation() const {
    return m_parent == nullptr ? m_localRotation : m_parent->rotation() * m_localRotation;
}

Vec3 Transform::lossyScale() const {
    // A product per axis that ignores rotation: a parent scale of (2, 1, 1) and a local scale of
    // (3, 1, 1) give (6, 1, 1).
    return m_parent == nullptr ? m_localScale : m_parent->lossyScale() * m_localScale;
}

void Transform::setPosition(const Vec3& position) {
    setLocalPosition(m_parent == nullptr ? position : m_parent->inverseTransformPoint(position));
}

void Transform::setRotation(const Quat& rotation) {
    // Undoes the parent's rotation first: with the parent at 90 degrees about Y and a wanted 120
    // about Y, the local rotation becomes 30.
    setLocalRotation(m_parent == nullptr ? rotation : glm::inverse(m_parent->rotation()) * rotation);
}

void Transform::setPositionAndRotation(const Vec3& position, const Quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

Mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation, the same order transformPoint uses.
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    return m_parent == nullptr ? local : m_parent->localToWorld() * local;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    const Vec3 inParent = m_localPosition + m_localRotation * (m_localScale * local);
    return m_parent == nullptr ? inParent : m_parent->transformPoint(inParent);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = m_parent == nullptr ? world : m_parent->inverseTransformPoint(world);
    const Vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    // Reverses transformPoint from the root down. With position (1, 0, 0), scale 2 and no
    // rotation, the local point (3, 0, 0) maps to (7, 0, 0), and back as (7 - 1) / 2 = 3. No scale
    // component may be zero.
    return unrotated / m_localScale;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) {
        return;
    }
    // isChildOf also counts the transform itself, so neither it nor a descendant may be the new
    // parent; a cycle would make the parent walks endless.
    assert(parent == nullptr || !parent->isChildOf(*this));
    // The world pose has to be read while m_parent is still the old parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    GameObject& self = *m_gameObject;

    // Take ownership of this object out of its current owner (parent or scene roots).
    std::unique_ptr<GameObject> owned;
    auto takeFrom = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &self; });
        assert(it != list.end());
        // Holding the pointer here keeps the object alive when its emptied entry is erased from
        // the old list.
        owned = std::move(*it);
        list.erase(it);
    };
    if (m_parent != nullptr) {
        takeFrom(m_parent->m_gameObject->m_ownedChildren);
        std::erase(m_parent->m_children, this);
    } else {
        takeFrom(self.m_scene->m_roots);
    }

    // Read before m_parent changes, so it reflects the old ancestors.
    const bool wasActive = self.activeInHierarchy();
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_gameObject->m_ownedChildren.push_back(std::move(owned));
        parent->m_children.push_back(this);
        if (parent->m_gameObject->m_scene != self.m_scene) {
            self.setSceneRecursive(*parent->m_gameObject->m_scene);
        }
    } else {
        // An object that loses its parent becomes the last root of the scene it is already in.
        self.m_scene->m_roots.push_back(std::move(owned));
    }

    // Only position and rotation are kept; the local scale stays, so a child of scale 1 moved
    // under a parent of scale 2 doubles in size.
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    } else {
        // The local values are unchanged but the world pose may differ, so the stamp must still be
        // renewed.
        touch();
    }
    // Components are told only when the effective state flips, as when an active object moves
    // under an inactive parent.
    if (self.activeInHierarchy() != wasActive) {
        self.propagateActivation(!wasActive);
    }
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* child : m_children) {
        if (child->m_gameObject->name() == name) {
            return child;
        }
        // A child's whole subtree is searched before its next sibling, so a deeper match under the
        // first child wins over a direct second child of that name.
        if (Transform* deeper = child->find(name)) {
            return deeper;
        }
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->m_parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->m_parent != nullptr) {
        at = at->m_parent;
    }
    return *at;
}

std::uint64_t Transform::hierarchyStamp() const {
    std::uint64_t stamp = m_stamp;
    for (const Transform* at = m_parent; at != nullptr; at = at->m_parent) {
        // With stamps 3 here and 5 on the parent the result is 5; any later change on the chain
        // draws a higher number.
        stamp = std::max(stamp, at->m_stamp);
    }
    return stamp;
}

} // namespace engine
