/*
 * Turns successive lists of overlaps into enter and exit callbacks by merging each new list into
 * the sorted one kept from the last update. The merged list is in place before any callback runs,
 * so a callback that reaches colliderGone changes the current pairs. The entered flag ties the two
 * reports together: an exit is delivered only for a pair marked as entered.
 */
#include "platform/physics/TriggerTracker.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

// Must order pairs exactly as Key's comparison does, trigger id first, because the walk in update
// compares the two lists by key.
bool keyBefore(const TriggerPair& a, const TriggerPair& b) {
    const int triggerA = a.trigger->instanceId();
    const int triggerB = b.trigger->instanceId();
    return triggerA != triggerB ? triggerA < triggerB : a.other->instanceId() < b.other->instanceId();
}

} // namespace

TriggerTracker::Entry* TriggerTracker::find(const Key& key) {
    auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                               [](const Entry& entry, const Key& wanted) { return entry.key < wanted; });
    // lower_bound gives the first key not less than the wanted one, so equality is still to be
    // checked. The pointer holds only until m_pairs changes.
    return at != m_pairs.end() && at->key == key ? &*at : nullptr;
}

void TriggerTracker::update(std::vector<TriggerPair>& now) {
    std::sort(now.begin(), now.end(), keyBefore);
    // Both lists are sorted, so one walk tells the pairs that went on, ended and began.
    std::vector<Entry> exits;
    std::vector<Key> entries;
    m_merged.clear();
    m_merged.reserve(now.size());
    auto old = m_pairs.begin();
    auto ended = [&](Entry& entry) {
        if (entry.entered) {
            exits.push_back(std::move(entry));
        }
    };
    for (const TriggerPair& pair : now) {
        const Key key{pair.trigger->instanceId(), pair.other->instanceId()};
        // With old keys (1,2), (1,5), (3,4) and new ones (1,5), (2,6), this ends (1,2), keeps
        // (1,5) and adds (2,6); the loop after the walk ends (3,4).
        for (; old != m_pairs.end() && old->key < key; ++old) {
            ended(*old);
        }
        if (old != m_pairs.end() && old->key == key) {
            m_merged.push_back(std::move(*old));
            ++old;
        } else {
            // An adopted pair starts as entered, so it skips the entry report but still gets its
            // exit.
            m_merged.push_back({key, pair.trigger, pair.other, pair.adopted});
        }
        if (!m_merged.back().entered) {
            entries.push_back(key);
        }
    }
    for (; old != m_pairs.end(); ++old) {
        ended(*old);
    }
    std::swap(m_pairs, m_merged);
    m_merged.clear();

    for (const Entry& exit : exits) {
        deliver(exit, false);
    }
    // A callback may end pairs (by disabling a collider) before their turn comes, so each entry is
    // looked up again; a pair that ended before its entry was announced is not reported at all.
    for (const Key& key : entries) {
        if (Entry* entry = find(key)) {
            // Set before the callback, so that if a receiver ends the pair, colliderGone sees it
            // as entered and reports the exit.
            entry->entered = true;
            deliver(*entry, true);
        }
    }
}

void TriggerTracker::colliderGone(const Collider& collider, bool deliver) {
    const int id = collider.instanceId();
    std::vector<Entry> ended;
    // Pairs leave the list before any exit is delivered, so callbacks no longer find them; erasing
    // keeps the rest sorted.
    std::erase_if(m_pairs, [&](Entry& entry) {
        if (entry.key.trigger == id || entry.key.other == id) {
            ended.push_back(std::move(entry));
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
        // Tested just before each call, since an earlier receiver may have disabled or destroyed
        // this one.
        if (component == nullptr || !component->isActiveAndEnabled() || component->isMarkedForDestroy()) {
            continue;
        }
        if (enter) {
            if (find(entry.key) == nullptr) {
                return; // ended by an earlier receiver, which already reported the exit
            }
            component->OnTriggerEnter(*other);
        } else {
            // Needs no lookup: the pair left m_pairs before its exit was delivered.
            component->OnTriggerExit(*other);
        }
    }
}

} // namespace engine
