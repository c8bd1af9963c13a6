/*
 * Pushes the preview body once per call; without a body nothing happens.
 */
#include "ui/menus/UI_SkinCharacterRender.h"

namespace ka {

void UI_SkinCharacterRender::OnSelected() {
    if (engine::Rigidbody* root = m_CharacterRoot.get()) {
        root->addForce(selectedForce, engine::ForceMode::Impulse);
    }
}

} // namespace ka
