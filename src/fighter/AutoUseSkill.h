#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class Collider;
}

namespace ka {

class RagdollController;
class SkillHandle;

// A bot's skill trigger: fires the spin skill when a body on m_DetectMask other than the fighter
// itself enters the volume while the mana bar is full. Kept on bots only (as one of their AI objects).
class AutoUseSkill final : public engine::Component {
    KA_COMPONENT(AutoUseSkill)
public:
    engine::Ref<SkillHandle> m_Skill;
    engine::Ref<RagdollController> m_Controller;
    int m_DetectMask = 0;

    // The bot rule: full mana, a body on the mask, not our own object; then UseSkill.
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace ka
