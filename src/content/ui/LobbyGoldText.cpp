#include "content/ui/LobbyGoldText.h"

#include "core/LocalDatabase.h"

#include <string>

namespace ka::content {

void LobbyGoldText::OnEnable() {
    show(LocalDatabase::LoadInt(toString(SaveKey::Gold), 0));
    m_subscription = LocalDatabase::onGoldUpdate.subscribe([this](int gold) { show(gold); });
}

void LobbyGoldText::OnDisable() {
    LocalDatabase::onGoldUpdate.unsubscribe(m_subscription);
    m_subscription = 0;
}

void LobbyGoldText::show(int gold) {
    if (engine::Text* text = label.get()) {
        text->setText(std::to_string(gold));
    }
}

} // namespace ka::content
