#pragma once

#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {

// A tween that moves a value around its start along a path of offsets (ShakePath): shakes and
// punches. The path is drawn when the tween starts and replayed on every loop; the value is back
// exactly at its start at the end of each loop.
class OffsetPathTween final : public Tween {
public:
    using Capture = std::function<void()>;
    using Apply = std::function<void(const Vec3& offset)>;
    using MakePath = std::function<std::vector<Vec3>()>;

    // `capture` records the start value, `apply` shows the start value moved by an offset and
    // `makePath` draws the offsets.
    OffsetPathTween(Capture capture, Apply apply, MakePath makePath, double duration);

protected:
    void begin() override;
    void applyAt(std::int64_t loop, float eased) override;
    // The path already shapes the motion; an easing curve on top would bunch the vibrations up.
    Ease defaultEase() const override { return Ease::Linear; }

private:
    Capture m_capture;
    Apply m_apply;
    MakePath m_makePath;
    std::vector<Vec3> m_path;
};

} // namespace engine
