#pragma once

#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A timeline of tweens and callbacks played as one tween. Each child keeps its own delay, ease and
// loops (an endless child plays once) and captures its start values when the timeline reaches it.
// The sequence's own ease shapes the whole timeline (Linear unless chosen). On a Restart loop every
// child is rewound, last first, to the start values it captured, so the timeline replays from the
// pose it began with; Incremental loops restart too. The sequence dies silently when a child's
// target is destroyed.
class Sequence final : public Tween {
public:
    // An empty timeline of no length.
    Sequence();

    // Adds `tween` after the end of the timeline so far. Refused with an error when the tween has
    // started, is killed, is already in a sequence, or would contain this sequence.
    bool append(const std::shared_ptr<Tween>& tween);
    // Adds `tween` to start together with the item appended last (at 0 when none was).
    bool join(const std::shared_ptr<Tween>& tween);
    // Adds `tween` to start `at` seconds into the timeline.
    bool insert(float at, const std::shared_ptr<Tween>& tween);
    // Adds a pause of `seconds` at the end of the timeline.
    void appendInterval(float seconds);
    // Calls `callback` when playing forwards reaches the end of the timeline so far.
    void appendCallback(std::function<void()> callback);
    // Calls `callback` when playing forwards reaches `at` seconds into the timeline.
    void insertCallback(float at, std::function<void()> callback);

    // True when its own target or any child's is gone.
    bool targetGone() const override;
    // True when `tween` is this sequence or one of its children, at any depth.
    bool contains(const Tween* tween) const;

protected:
    void applyAt(std::int64_t loop, float eased) override;
    Ease defaultEase() const override { return Ease::Linear; }

private:
    struct Item {
        double at = 0.0;
        std::shared_ptr<Tween> tween; // or a callback
        std::function<void()> callback;
        double lastLocal = -1.0; // child time last shown; -1 before its first visit
    };

    bool add(double at, const std::shared_ptr<Tween>& tween);
    bool acceptsChanges() const;
    void insertInTimeOrder(Item item);
    void extendTo(double end);
    // Shows the timeline at `position` (-1: before the start, every child at its start values).
    void moveTo(double position);
    void visit(Item& item, double position, bool forward);

    std::vector<Item> m_items; // by start time, so a forward pass is chronological
    double m_lastStart = 0.0;
    double m_position = -1.0;
    std::int64_t m_lastLoop = -1;
};

} // namespace engine
