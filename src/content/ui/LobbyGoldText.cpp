#include "content/ui/LobbyGoldText.h"

#include "core/LocalDatabase.h"

#include <string>

namespace ka::content {

void LobbyGoldText::OnEnable() {
    showStored();
    m_subscription = LocalDatabase::onGoldUpdate.subscribe([this](int gold) { show(gold); });
}

void LobbyGoldText::Start() {
    // A component added while its scene is built is enabled before its label is wired.
    showStored();
}

void LobbyGoldText::showStored() {
    show(LocalDatabase::LoadProgress(SaveKey::Gold));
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
