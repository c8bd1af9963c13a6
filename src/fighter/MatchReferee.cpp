#include "fighter/MatchReferee.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace ka {

MatchReferee* MatchReferee::Current() {
    // Looked up anew when the cached one is gone: a map's match ends with its scene.
    static engine::Ref<MatchReferee> cached;
    if (cached == nullptr) {
        cached = engine::Engine::current().findObjectOfType<MatchReferee>();
    }
    return cached.get();
}

} // namespace ka
