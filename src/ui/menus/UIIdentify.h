#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "ui/menus/UIID.h"

namespace ka {

// The tag on a panel's root object: which panel it is. The panel switcher activates and deactivates
// the object carrying this tag; Show and Hide act on `panel`, a part inside it.
class UIIdentify final : public engine::Component {
    KA_COMPONENT(UIIdentify)
public:
    // Which panel this is.
    UIID id = UIID::None;
    // The part that Show and Hide switch.
    engine::Ref<engine::GameObject> panel;
    // Authored as a pop-up over another panel; nothing reads it.
    bool isPopup = false;

    // Activates `panel` when it is set.
    void Show();
    // Deactivates `panel` when it is set.
    void Hide();
};

} // namespace ka
