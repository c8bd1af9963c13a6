#include "devtools/GoldDebug.h"

#include "core/LocalDatabase.h"
#include "platform/math/Saturating.h"

#include <algorithm>

namespace ka::devtools {

void GoldDebug::OnButtonClick() {
    LocalDatabase::SaveGold(NewGold(LocalDatabase::LoadInt("Gold", 0), value(), MinGold, MaxGold));
}

int GoldDebug::NewGold(int stored, float sliderValue, int minGold, int maxGold) {
    const int sum = engine::saturatingAdd(stored, engine::saturatingCast<int>(sliderValue));
    // A panel authored with the bounds the wrong way round still gives one of them.
    return std::clamp(sum, std::min(minGold, maxGold), std::max(minGold, maxGold));
}

} // namespace ka::devtools
