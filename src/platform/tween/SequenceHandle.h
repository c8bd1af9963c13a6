#pragma once

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenControls.h"
#include "platform/tween/TweenHandle.h"

namespace engine {

// A handle to a sequence made by Tweens::sequence(): fill the timeline, then set loops, ease and
// callbacks like any tween. Tweens added to a sequence are played by it, no longer on their own.
class SequenceHandle final : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence);

    // Adds the tween after the end of the timeline so far.
    SequenceHandle& append(const TweenHandle& tween);
    // Adds the tween to start together with the one appended last.
    SequenceHandle& join(const TweenHandle& tween);
    // Adds the tween to start `at` seconds into the timeline.
    SequenceHandle& insert(float at, const TweenHandle& tween);
    // Adds a pause at the end of the timeline.
    SequenceHandle& appendInterval(float seconds);
    // Calls `callback` when the timeline so far has played.
    SequenceHandle& appendCallback(std::function<void()> callback);
    // Calls `callback` `at` seconds into the timeline.
    SequenceHandle& insertCallback(float at, std::function<void()> callback);

    // The same sequence as a plain tween handle (to put it inside another sequence).
    TweenHandle asTween() const { return TweenHandle(tween()); }

private:
    std::shared_ptr<Sequence> sequence() const;
};

} // namespace engine
