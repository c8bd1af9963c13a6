#include "platform/physics/TriggerTracker.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace engine {

bool TriggerTracker::before(const Entry& a, const Entry& b) {
    return a.triggerId != b.triggerId ? a.triggerId < b.triggerId : a.otherId < b.otherId;
}

TriggerTracker::Entry* TriggerTracker::find(int triggerId, int otherId) {
    const Entry probe{triggerId, otherId, nullptr, nullptr};
    auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), probe, before);
    return at != m_pairs.end() && at->triggerId == triggerId && at->otherId == otherId ? &*at : nullptr;
}

void TriggerTracker::update(std::vector<TriggerPair> now) {
    std::vector<Entry> next;
    next.reserve(now.size());
    for (const TriggerPair& pair : now) {
        next.push_back(
            {pair.trigger->instanceId(), pair.other->instanceId(), pair.trigger, pair.other, pair.adopted});
    }
    std::sort(next.begin(), next.end(), before);

    std::vector<Entry> exits;
    std::set_difference(m_pairs.begin(), m_pairs.end(), next.begin(), next.end(), std::back_inserter(exits),
                        before);
    std::vector<std::pair<int, int>> entries;
    for (Entry& entry : next) {
        const Entry* known = find(entry.triggerId, entry.otherId);
        entry.entered = known != nullptr ? known->entered : entry.entered;
        if (!entry.entered) {
            entries.emplace_back(entry.triggerId, entry.otherId);
        }
    }
    m_pairs = std::move(next);

    for (const Entry& exit : exits) {
        if (exit.entered) {
            deliver(exit, false);
        }
    }
    // A callback may end pairs (by disabling a collider) before their turn comes, so each entry is
    // looked up again; a pair that ended before its entry was announced is not reported at all.
    for (const auto& [triggerId, otherId] : entries) {
        if (Entry* entry = find(triggerId, otherId)) {
            entry->entered = true;
            deliver(*entry, true);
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
            if (entry.entered) {
                this->deliver(entry, false);
            }
        }
    }
}

bool TriggerTracker::hasListener(const Collider& trigger) {
    return std::any_of(trigger.gameObject().components().begin(), trigger.gameObject().components().end(),
                       [](const auto& component) { return component->listensForTriggers(); });
}

void TriggerTracker::deliver(Entry entry, bool enter) {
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
            if (find(entry.triggerId, entry.otherId) == nullptr) {
                return; // ended by an earlier receiver, which already reported the exit
            }
            component->OnTriggerEnter(*other);
        } else {
            component->OnTriggerExit(*other);
        }
    }
}

} // namespace engine
