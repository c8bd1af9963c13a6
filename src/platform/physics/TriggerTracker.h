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
    // Replaces the overlaps with `now` (any order, no duplicates) and delivers the exits, then the
    // entries, each in order of the colliders' instance ids.
    void update(std::vector<TriggerPair> now);
    // Ends every overlap that involves `collider`, delivering the exits now when `deliver` is set.
    void colliderGone(const Collider& collider, bool deliver);
    // Drops every overlap without telling anybody.
    void clear() { m_pairs.clear(); }
    std::size_t pairCount() const { return m_pairs.size(); }
    // Whether a component on the trigger's object, enabled or not, receives its entries and exits.
    static bool hasListener(const Collider& trigger);

private:
    struct Entry {
        int triggerId = 0;
        int otherId = 0;
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool entered = false; // the entry was announced, so its end will be too
    };
    static bool before(const Entry& a, const Entry& b);
    Entry* find(int triggerId, int otherId);
    // Tells the trigger's object; `entry` is a copy because callbacks may change the pairs.
    void deliver(Entry entry, bool enter);

    std::vector<Entry> m_pairs; // sorted by (triggerId, otherId)
};

} // namespace engine
