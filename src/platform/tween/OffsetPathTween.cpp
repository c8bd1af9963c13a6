/*
 * Turns eased progress into an offset from ShakePath and hands it to the caller's apply function.
 */
#include "platform/tween/OffsetPathTween.h"

#include "platform/tween/ShakePath.h"

namespace engine {

OffsetPathTween::OffsetPathTween(Capture capture, Apply apply, MakePath makePath, double duration)
    : Tween(duration), m_capture(std::move(capture)), m_apply(std::move(apply)),
      m_makePath(std::move(makePath)) {}

void OffsetPathTween::begin() {
    m_capture();
    m_path = m_makePath();
}

// The loop number plays no part: equal eased values give equal offsets in each loop.
void OffsetPathTween::applyAt(std::int64_t /*loop*/, float eased) {
    m_apply(ShakePath::at(m_path, eased));
}

} // namespace engine
