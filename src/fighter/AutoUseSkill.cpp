/*
 * Uses the skill at the moment a suitable body enters the trigger while mana is full.
 */
#include "fighter/AutoUseSkill.h"

#include "fighter/RagdollController.h"
#include "fighter/SkillHandle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/scene/GameObject.h"

namespace ka {

void AutoUseSkill::OnTriggerEnter(engine::Collider& other) {
    // Mana is tested only on entry, so a body that came in earlier must enter again once the bar
    // is full.
    if (!m_Controller || m_Controller->Mana() < m_Controller->MaxMana()) {
        return;
    }
    const engine::GameObject& body = other.gameObject();
    if (!engine::inLayerMask(body.layer(), m_DetectMask) || m_Controller->IsSelf(body.instanceId())) {
        return;
    }
    if (m_Skill) {
        m_Skill->UseSkill();
    }
}

} // namespace ka
