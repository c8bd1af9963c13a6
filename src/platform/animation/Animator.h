#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays an animator controller on the skeleton below its object. Bones are ordinary child objects
// found by the clips' paths once, when the animator binds (on Awake, setController or rebind).
//
// Every Update (game time, so the time scale applies, times `speed`): the playing state advances by
// its speed times its speed parameter; clip events crossed by this advance fire (each once per loop,
// also across a loop wrap and for every loop a long frame spans) by calling the method by name on
// every component of this object; a running cross-fade advances or completes; if none runs, the
// transitions are evaluated; then every bound bone gets its local rotation (and position, when some
// clip keys it) from the clip, blended toward the next state during a cross-fade. A bone that some
// clip animates but the playing one does not returns to its pose at bind time. While a cross-fade
// runs, both states play and fire their events, and no other transition interrupts it.
//
// Parameter access with an unknown name or the wrong type logs an error and changes nothing.
// Disabling the animator freezes the pose and keeps the state; it resumes where it stopped.
class Animator final : public Component {
    KA_COMPONENT(Animator)
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // Copies the settings (controller, speed); the copy binds to its own skeleton when it wakes.
    Animator(const Animator& other);
    ~Animator() override;

    // The stable identifier of a parameter or state name (32-bit FNV-1a).
    static constexpr int stringToHash(std::string_view name) { return animatorHash(name); }

    // The controller played, or null.
    const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }
    // Plays `controller` from now on: binds the bones, resets the parameters to their defaults and
    // starts over at the entry state. Null stops animating.
    void setController(std::shared_ptr<const AnimatorController> controller);
    // Puts the bones back to their pose at the last bind, finds them again by path (after the
    // skeleton changed), resets the parameters to their defaults and starts over at the entry state.
    void rebind();

    // Jumps to the state without a cross-fade, at `normalizedTime`; exits the playing states and enters
    // the new one. Returns false (and logs) when there is no such state.
    bool play(std::string_view state, float normalizedTime = 0.0f);
    bool play(int stateHash, float normalizedTime = 0.0f);
    // Starts a cross-fade of `seconds` to the state, as a transition would; false when there is none.
    bool crossFade(std::string_view state, float seconds);

    // Multiplier of every state's playback speed (1 by default).
    float speed() const { return m_speed; }
    // Multiplies the playback speed of every state; ignored (and logged) when not finite.
    void setSpeed(float speed);

    // Parameters are addressed by name or by name hash (stringToHash); the next update's transitions
    // see the new value. A getter of an unknown parameter returns false / 0.
    // Sets a bool parameter.
    void setBool(std::string_view name, bool value);
    void setBool(int nameHash, bool value);
    // The value of a bool parameter.
    bool getBool(std::string_view name) const;
    bool getBool(int nameHash) const;
    // Sets an int parameter.
    void setInteger(std::string_view name, int value);
    void setInteger(int nameHash, int value);
    // The value of an int parameter.
    int getInteger(std::string_view name) const;
    int getInteger(int nameHash) const;
    // Sets a float parameter; a non-finite value is ignored (and logged).
    void setFloat(std::string_view name, float value);
    void setFloat(int nameHash, float value);
    // The value of a float parameter.
    float getFloat(std::string_view name) const;
    float getFloat(int nameHash) const;
    // Sets a trigger; it stays set until a transition it enables fires or it is reset.
    void setTrigger(std::string_view name);
    void setTrigger(int nameHash);
    // Clears a trigger that no transition used.
    void resetTrigger(std::string_view name);
    void resetTrigger(int nameHash);
    // True when the controller declares a parameter with this name hash.
    bool hasParameter(int nameHash) const;

    // The playing state (the source of a running cross-fade); a default snapshot without controller.
    AnimatorStateInfo getCurrentAnimatorStateInfo() const;
    // The destination of the running cross-fade; a default snapshot when none runs.
    AnimatorStateInfo getNextAnimatorStateInfo() const;
    // Name of the playing state; empty without controller.
    std::string_view getCurrentStateName() const;
    // Normalized time of the playing state (see AnimatorStateInfo::normalizedTime).
    float normalizedTime() const { return getCurrentAnimatorStateInfo().normalizedTime; }
    // True while a cross-fade runs.
    bool isInTransition() const { return m_inTransition; }
    // The bone at `path` below this object as bound, or null when no clip of the controller uses it
    // or it was not found.
    Transform* boneAt(std::string_view path) const;

    // This animator's first behaviour of type T on any state, or null.
    template <typename T>
    T* getBehaviour() const {
        for (const auto& perState : m_behaviours) {
            for (const auto& behaviour : perState) {
                if (auto* typed = dynamic_cast<T*>(behaviour.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    // Binds the controller given at construction.
    void Awake() override;
    // Advances the state machine and writes the pose (see the class comment).
    void Update() override;

private:
    // One playing state: `time` is seconds of state playback, never wrapped, so that loop counts and
    // event crossings stay exact over a long match.
    struct Playback {
        int state = -1;
        double time = 0.0;
        double previousTime = 0.0;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Bone {
        std::string path;
        Ref<Transform> transform;
        Quat restRotation = identityQuat();
        Vec3 restPosition{0.0f};
        bool animatesPosition = false;
    };

    using Hook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&);

    void bind();
    void unbind();
    void playState(int index, float normalizedTime);
    // Binds on first use when the object was inactive so far; true when there is a state to play.
    bool ensureBound();
    void resetParameters();
    Transform* resolve(std::string_view path) const;
    int boneIndex(std::string_view path);

    // Index of the parameter of this type, or -1 after logging; `name` only serves the message.
    int parameterSlot(int nameHash, std::string_view name, AnimatorParameterType type) const;
    // The parameter's value (its default before the animator is bound).
    Value valueAt(int index) const;
    Value* writableValue(int nameHash, std::string_view name, AnimatorParameterType type);

    float stateSpeed(int state) const;
    AnimatorStateInfo infoFor(const Playback& playback) const;
    // Advances one playing state; false when an event or behaviour changed the playback meanwhile.
    bool advance(Playback& playback, float dt);
    bool fireEvents(const AnimationClip& clip, double from, double to);
    bool conditionsHold(const AnimatorTransition& transition) const;
    bool exitTimeReached(const AnimatorTransition& transition) const;
    void evaluateTransitions();
    void startTransition(int state, float seconds);
    void finishTransition();
    void notify(const Playback& playback, Hook hook);
    void enterState(const Playback& playback);
    void exitState(const Playback& playback);
    void updateBehaviours();
    void samplePose(const Playback& playback, std::vector<Quat>& rotations,
                    std::vector<Vec3>& positions) const;
    void writePose();

    std::shared_ptr<const AnimatorController> m_controller;
    float m_speed = 1.0f;

    bool m_bound = false;
    bool m_entered = false; // the entry state's OnStateEnter ran
    // Changes whenever playback is replaced from outside the update (play, rebind), so that an update
    // that called out to game code notices and stops working on stale state.
    std::uint32_t m_generation = 0;
    Playback m_current;
    Playback m_next;
    bool m_inTransition = false;
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;

    std::vector<Value> m_values;
    std::vector<Bone> m_bones;
    // For state s, the bone of its clip's track t is m_trackBones[m_trackOffsets[s] + t] (-1: unbound).
    std::vector<int> m_trackOffsets;
    std::vector<int> m_trackBones;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> m_behaviours;
    // Behaviours of a previous bind, kept until the next update in case one of them is still running.
    std::vector<std::unique_ptr<StateMachineBehaviour>> m_retiredBehaviours;
    // Scratch poses, sized at bind so that updates never allocate.
    std::vector<Quat> m_rotations;
    std::vector<Vec3> m_positions;
    std::vector<Quat> m_nextRotations;
    std::vector<Vec3> m_nextPositions;
};

} // namespace engine
