#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

// Something a widget draws (a picture or a text). A disabled graphic is not drawn. Graphics that are
// raycast targets catch fingers and clicks: the widget they belong to (on the same object or above)
// receives the press, and whatever lies beneath them does not.
class Graphic : public Component {
public:
    Vec4 color{1.0f};
    bool raycastTarget = true;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

} // namespace engine
