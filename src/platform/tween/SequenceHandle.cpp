/*
 * Forwards timeline edits to a Sequence that the handle holds only weakly. Each editing call locks
 * the sequence first, skips the edit when it is gone, and returns the handle either way, so chains
 * keep working.
 */
#include "platform/tween/SequenceHandle.h"

namespace engine {

SequenceHandle::SequenceHandle(const std::shared_ptr<Sequence>& sequence) : TweenControls(sequence) {}

std::shared_ptr<Sequence> SequenceHandle::sequence() const {
    // The unchecked cast holds because the constructors admit only a Sequence or nothing; a null
    // pointer casts to null.
    return std::static_pointer_cast<Sequence>(tween());
}

SequenceHandle& SequenceHandle::append(const TweenHandle& tween) {
    if (const auto sequence = this->sequence()) {
        // The argument is weak too: a tween that nothing holds any more arrives here as null.
        sequence->append(tween.tween());
    }
    return *this;
}

SequenceHandle& SequenceHandle::join(const TweenHandle& tween) {
    if (const auto sequence = this->sequence()) {
        sequence->join(tween.tween());
    }
    return *this;
}

SequenceHandle& SequenceHandle::insert(float at, const TweenHandle& tween) {
    if (const auto sequence = this->sequence()) {
        sequence->insert(at, tween.tween());
    }
    return *this;
}

SequenceHandle& SequenceHandle::appendInterval(float seconds) {
    if (const auto sequence = this->sequence()) {
        sequence->appendInterval(seconds);
    }
    return *this;
}

SequenceHandle& SequenceHandle::appendCallback(std::function<void()> callback) {
    if (const auto sequence = this->sequence()) {
        sequence->appendCallback(std::move(callback));
    }
    return *this;
}

SequenceHandle& SequenceHandle::insertCallback(float at, std::function<void()> callback) {
    if (const auto sequence = this->sequence()) {
        sequence->insertCallback(at, std::move(callback));
    }
    return *this;
}

} // namespace engine
