#pragma once

namespace ka {

class RagdollController;
enum class SkinName : int;

// One fighter's entry in the battle HUD's fighter list, as the fighter sees it.
class FighterRosterItem {
public:
    // Marks the fighter as dead.
    virtual void SetDeath() = 0;
    // Shows the skin the fighter now wears.
    virtual void SetSkin(SkinName skin) = 0;

protected:
    ~FighterRosterItem() = default;
};

// The battle HUD's list of the match's fighters, as a fighter sees it: the HUD implements it, and a
// fighter joins it when it first initialises. The HUD sits above the fighters, so they reach it
// only through this.
class FighterRoster {
public:
    // Adds an entry for `ragdoll` and hands it to the fighter (RagdollController::SetAttach).
    virtual void AttachRagdoll(RagdollController* ragdoll) = 0;

protected:
    ~FighterRoster() = default;
};

} // namespace ka
