#pragma once

#include "platform/scene/Object.h"

#include <vector>

namespace engine {

class Collider;

// One trigger collider overlapping one other collider.
struct TriggerPair {
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    // A pair the trigger was not looking for at the last step (nobody listened): if it is new, it is
    // taken as one that was already inside and is not announced.
    bool adopted = false;
};

// Remembers which colliders are inside which triggers and tells the triggers' objects when that
// changes: OnTriggerEnter/OnTriggerExit go to every enabled component on the trigger's own object,
// once per pair. Callbacks may enable, disable, create or destroy anything.
class TriggerTracker {
public:
    // Replaces the overlaps with `now` (any order, no duplicates; sorted in place) and delivers the
    // exits, then the entries, each in order of the colliders' instance ids.
    void update(std::vector<TriggerPair>& now);
    // Ends every overlap that involves `collider`, delivering the exits now when `deliver` is set.
    void colliderGone(const Collider& collider, bool deliver);
    // Drops every overlap without telling anybody.
    void clear() { m_pairs.clear(); }
    // Overlaps known now, including those whose entry is still to be announced.
    std::size_t pairCount() const { return m_pairs.size(); }
    // Whether a component on the trigger's object, enabled or not, receives its entries and exits.
    static bool hasListener(const Collider& trigger);

private:
    // A pair by the instance ids of its trigger and its other collider, the order of the reports.
    struct Key {
        int trigger = 0;
        int other = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool entered = false; // the entry was announced, so its end will be too
    };
    Entry* find(const Key& key);
    // Tells the trigger's object; `entry` is a copy because callbacks may change the pairs.
    void deliver(Entry entry, bool enter);

    // Sorted by key. A step merges the new overlaps into it, so a pair that lasts keeps its entry
    // (and its handles) instead of being made anew; the step's result is built in m_merged, which
    // keeps its storage from step to step.
    std::vector<Entry> m_pairs;
    std::vector<Entry> m_merged;
};

} // namespace engine
