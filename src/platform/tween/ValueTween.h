#pragma once

#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

#include <functional>

namespace engine {

// A tween of one value read and written through a getter and a setter: a transform's position,
// rotation or scale, or a plain number handed to a callback.
template <typename T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Tweens the value from whatever `get` returns when the tween starts to `end`.
    ValueTween(Getter get, Setter set, const T& end, double duration)
        : Tween(duration), m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}

protected:
    void begin() override {
        if (m_fromSet) {
            return;
        }
        m_start = m_get();
        m_target = relative() ? TweenValue<T>::offset(m_start, m_end) : m_end;
    }

    void applyAt(std::int64_t loop, float eased) override {
        double progress = eased;
        if (loopType() == LoopType::Incremental) {
            progress += static_cast<double>(loop);
        }
        // The ends are shown exactly: interpolation could miss them by a rounding error.
        if (progress == 0.0) {
            m_set(m_start);
        } else if (progress == 1.0) {
            m_set(m_target);
        } else {
            m_set(TweenValue<T>::interpolate(m_start, m_target, progress));
        }
    }

    bool beginFrom() override {
        const T current = m_get();
        m_start = relative() ? TweenValue<T>::offset(current, m_end) : m_end;
        m_target = current;
        m_fromSet = true;
        m_set(m_start);
        return true;
    }

private:
    Getter m_get;
    Setter m_set;
    T m_end;
    T m_start{};
    T m_target{};
    bool m_fromSet = false;
};

} // namespace engine
