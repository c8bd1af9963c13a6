#pragma once

#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ka {

// The lobby's preview fighter as the shop sees it: selecting an entry gives it a nudge.
class UI_SkinCharacterRender final : public engine::Component {
    KA_COMPONENT(UI_SkinCharacterRender)
public:
    // The body at the root of the preview model; may be absent.
    engine::Ref<engine::Rigidbody> m_CharacterRoot;
    engine::Vec3 selectedForce{0.0f};

    // Applies selectedForce to the root body as an instantaneous impulse, when there is one.
    void OnSelected();
};

} // namespace ka
