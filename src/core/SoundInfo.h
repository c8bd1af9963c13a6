#pragma once

#include "core/EffectInfo.h"

namespace ka::Core {

// Configuration of a pooled sound emitter: the same record as an effect's, under the name the audio
// code speaks of.
using SoundInfo = EffectInfo;

} // namespace ka::Core
