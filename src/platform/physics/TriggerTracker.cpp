#include "platform/physics/TriggerTracker.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace engine {

bool TriggerTracker::before(const Entry& a, const Entry& b) {
    return a.triggerId != b.triggerId ? a.triggerId < b.triggerId : a.otherId < b.otherId;
}

bool TriggerTracker::contains(int triggerId, int otherId) const {
    const Entry probe{triggerId, otherId, nullptr, nullptr};
    return std::binary_search(m_pairs.begin(), m_pairs.end(), probe, before);
}

void TriggerTracker::update(std::vector<TriggerPair> now) {
    std::vector<Entry> next;
    next.reserve(now.size());
    for (const TriggerPair& pair : now) {
        next.push_back({pair.trigger->instanceId(), pair.other->instanceId(), pair.trigger, pair.other});
    }
    std::sort(next.begin(), next.end(), before);

    std::vector<Entry> exits;
    std::vector<Entry> entries;
    std::set_difference(m_pairs.begin(), m_pairs.end(), next.begin(), next.end(), std::back_inserter(exits),
                        before);
    std::set_difference(next.begin(), next.end(), m_pairs.begin(), m_pairs.end(), std::back_inserter(entries),
                        before);
    m_pairs = std::move(next);

    // A callback may end a pair (by disabling a collider) before its turn comes; such a pair was
    // already reported by colliderGone, so each delivery checks that its pair is still current.
    for (const Entry& exit : exits) {
        if (!contains(exit.triggerId, exit.otherId)) {
            deliver(exit, false);
        }
    }
    for (const Entry& entry : entries) {
        if (contains(entry.triggerId, entry.otherId)) {
            deliver(entry, true);
        }
    }
}

void TriggerTracker::colliderGone(const Collider& collider, bool deliver) {
    const int id = collider.instanceId();
    std::vector<Entry> ended;
    std::erase_if(m_pairs, [&](const Entry& entry) {
        if (entry.triggerId == id || entry.otherId == id) {
            ended.push_back(entry);
            return true;
        }
        return false;
    });
    if (deliver) {
        for (const Entry& entry : ended) {
            this->deliver(entry, false);
        }
    }
}

void TriggerTracker::deliver(const Entry& entry, bool enter) const {
    Collider* trigger = entry.trigger.get();
    Collider* other = entry.other.get();
    if (trigger == nullptr || other == nullptr) {
        return;
    }
    // Collected first: a callback may add components to the object.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : trigger->gameObject().components()) {
        receivers.emplace_back(component.get());
    }
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.get();
        if (component == nullptr || !component->isActiveAndEnabled() || component->isMarkedForDestroy()) {
            continue;
        }
        if (enter) {
            if (!contains(entry.triggerId, entry.otherId)) {
                return; // ended by an earlier receiver
            }
            component->OnTriggerEnter(*other);
        } else {
            component->OnTriggerExit(*other);
        }
    }
}

} // namespace engine
