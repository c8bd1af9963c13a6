/*
 * Plays a controller's state graph on a hierarchy of transforms. Binding resolves clip tracks to
 * bones, creates the behaviours of each state and loads parameter defaults. Update then advances
 * playback and fires clip events, ends or starts a fade, runs the behaviours and writes the pose.
 * Events and behaviours may call back into play(), crossFade() or setController(); those raise
 * m_generation, and the steps in progress compare it after such calls and stop when it has
 * changed.
 */
#include "platform/animation/Animator.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// A frame spanning more loops than this (an absurd speed on a short clip) fires the events of the
// last loops only, so that bad tuning cannot stall the frame.
constexpr double kMaxEventLoopsPerFrame = 100.0;

const char* parameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

} // namespace

// Only stores the controller. Awake, or an earlier call that goes through ensureBound(), does the
// binding.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : m_controller(std::move(controller)) {}

// The copy shares the controller and keeps the speed but starts unbound, because the bone
// references point at the source's hierarchy. Parameter values and playback position are not
// carried over.
Animator::Animator(const Animator& other)
    : Component(other), m_controller(other.m_controller), m_speed(other.m_speed) {}

Animator::~Animator() = default;

void Animator::Awake() {
    // A parameter set before Awake has already bound the animator. Binding again would append the
    // tracks a second time and reset that value to its default.
    if (m_controller && !m_bound) {
        bind();
    }
}

// Leaves the bones as last posed, unlike rebind(). The new binding takes that pose as its rest
// pose.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    unbind();
    m_controller = std::move(controller);
    if (m_controller) {
        bind();
    }
}

void Animator::rebind() {
    // Bones must return to rest before the rebinding, since bind() records whatever pose it finds
    // as the rest pose.
    for (const Bone& bone : m_bones) {
        if (Transform* target = bone.transform.get()) {
            target->setLocalRotation(bone.restRotation);
            // A bone whose position no clip keys was never moved by the animator, so a position
            // set by other code is left alone.
            if (bone.animatesPosition) {
                target->setLocalPosition(bone.restPosition);
            }
        }
    }
    unbind();
    if (m_controller) {
        bind();
    }
}

void Animator::unbind() {
    // Behaviours may be running right now (a behaviour that swaps the controller); they are freed on
    // the next update instead of under their own feet.
    for (auto& perState : m_behaviours) {
        for (auto& behaviour : perState) {
            m_retiredBehaviours.push_back(std::move(behaviour));
        }
    }
    m_behaviours.clear();
    m_bones.clear();
    m_trackOffsets.clear();
    m_trackBones.clear();
    m_values.clear();
    m_current = Playback{};
    m_next = Playback{};
    m_inTransition = false;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = 0.0f;
    m_entered = false;
    m_bound = false;
    // Tells a loop or hook call in progress that its state indices and references no longer apply.
    ++m_generation;
}

// Walks down one name per segment; among children of the same name the first wins. Empty segments
// are skipped, so "a//b" equals "a/b" and the empty path gives the animator's own transform.
Transform* Animator::resolve(std::string_view path) const {
    Transform* at = &transform();
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) {
            continue;
        }
        Transform* next = nullptr;
        for (Transform* child : at->children()) {
            if (child->gameObject().name() == segment) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at;
}

// Returns the existing record for a path or creates one, taking the current local pose as rest. An
// unresolved path gets a record too: track indices stay aligned, writePose() skips the bone, and
// the error is logged once per binding instead of once per track.
int Animator::boneIndex(std::string_view path) {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].path == path) {
            return static_cast<int>(i);
        }
    }
    Bone& bone = m_bones.emplace_back();
    bone.path = std::string(path);
    if (Transform* found = resolve(path)) {
        bone.transform = found;
        bone.restRotation = found->localRotation();
        bone.restPosition = found->localPosition();
    } else {
        Log::error(fmt::format("Animator on '{}': no bone at '{}'", gameObject().name(), path));
    }
    return static_cast<int>(m_bones.size() - 1);
}

// Flattens the tracks of all states into m_trackBones, where track t of state s sits at
// m_trackOffsets[s] + t. If the first two clips have 3 and 2 tracks, their offsets are 0 and 3,
// and track 1 of the second is entry 4. States that animate the same path share one bone record,
// which lets a fade blend by bone index.
void Animator::bind() {
    const AnimatorController& controller = *m_controller;
    const int stateCount = controller.stateCount();
    m_trackOffsets.assign(static_cast<std::size_t>(stateCount), 0);
    m_behaviours.resize(static_cast<std::size_t>(stateCount));
    for (int s = 0; s < stateCount; ++s) {
        const AnimatorState& state = controller.state(s);
        m_trackOffsets[static_cast<std::size_t>(s)] = static_cast<int>(m_trackBones.size());
        if (const auto& clip = state.clip()) {
            for (const AnimationClip::Track& track : clip->tracks()) {
                const int bone = boneIndex(track.path);
                if (!track.positions.empty()) {
                    // One clip with position keys is enough to have this bone's position written
                    // in every state. States without such keys then write the rest position, so an
                    // offset from an earlier state does not stick.
                    m_bones[static_cast<std::size_t>(bone)].animatesPosition = true;
                }
                m_trackBones.push_back(bone);
            }
        }
        m_behaviours[static_cast<std::size_t>(s)] = state.makeBehaviours();
    }
    // Sized once per binding, so sampling can write by bone index without growing the buffers each
    // frame.
    m_rotations.resize(m_bones.size());
    m_positions.resize(m_bones.size());
    m_nextRotations.resize(m_bones.size());
    m_nextPositions.resize(m_bones.size());
    resetParameters();
    // The entry state is only recorded here. Its enter hook waits for the first Update or
    // crossFade(), because m_entered is still false.
    m_current = Playback{controller.entryState(), 0.0, 0.0};
    m_bound = true;
    ++m_generation;
}

void Animator::resetParameters() {
    const AnimatorController& controller = *m_controller;
    m_values.resize(static_cast<std::size_t>(controller.parameterCount()));
    for (int i = 0; i < controller.parameterCount(); ++i) {
        const AnimatorParameter& parameter = controller.parameter(i);
        m_values[static_cast<std::size_t>(i)] =
            Value{parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool};
    }
}

// False also for a bound controller that has no entry state. Parameters can still be written then,
// since writableValue() looks at m_bound rather than at this result.
bool Animator::ensureBound() {
    if (!m_bound && m_controller) {
        bind();
    }
    return m_bound && m_current.state >= 0;
}

// ---- parameters ----

int Animator::parameterSlot(int nameHash, std::string_view name, AnimatorParameterType type) const {
    const int index = m_controller ? m_controller->findParameter(nameHash) : -1;
    // A wrong type is treated like an unknown parameter: both are logged and give -1. An empty
    // `name` marks a call by hash, so the message shows the hash instead.
    if (index < 0 || m_controller->parameter(index).type != type) {
        if (name.empty()) {
            Log::error(fmt::format("Animator on '{}': no {} parameter with hash {}", gameObject().name(),
                                   parameterTypeName(type), nameHash));
        } else {
            Log::error(fmt::format("Animator on '{}': no {} parameter '{}'", gameObject().name(),
                                   parameterTypeName(type), name));
        }
        return -1;
    }
    return index;
}

Animator::Value Animator::valueAt(int index) const {
    // The const getters cannot bind, so an unbound animator answers with the default that binding
    // would load.
    if (m_bound) {
        return m_values[static_cast<std::size_t>(index)];
    }
    const AnimatorParameter& parameter = m_controller->parameter(index);
    return Value{parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool};
}

// Binds first, because a later binding would overwrite the written value with the default. The
// pointer lasts only until the next bind or unbind, so the setters use it at once.
Animator::Value* Animator::writableValue(int nameHash, std::string_view name, AnimatorParameterType type) {
    ensureBound();
    const int index = parameterSlot(nameHash, name, type);
    return index >= 0 && m_bound ? &m_values[static_cast<std::size_t>(index)] : nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Value* slot = writableValue(stringToHash(name), name, AnimatorParameterType::Bool)) {
        slot->b = value;
    }
}

void Animator::setBool(int nameHash, bool value) {
    if (Value* slot = writableValue(nameHash, {}, AnimatorParameterType::Bool)) {
        slot->b = value;
    }
}

bool Animator::getBool(std::string_view name) const {
    const int index = parameterSlot(stringToHash(name), name, AnimatorParameterType::Bool);
    // A parameter that cannot be found reads as false here, and as zero in the numeric getters,
    // after the error is logged.
    return index >= 0 && valueAt(index).b;
}

bool Animator::getBool(int nameHash) const {
    const int index = parameterSlot(nameHash, {}, AnimatorParameterType::Bool);
    return index >= 0 && valueAt(index).b;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Value* slot = writableValue(stringToHash(name), name, AnimatorParameterType::Int)) {
        slot->i = value;
    }
}

void Animator::setInteger(int nameHash, int value) {
    if (Value* slot = writableValue(nameHash, {}, AnimatorParameterType::Int)) {
        slot->i = value;
    }
}

int Animator::getInteger(std::string_view name) const {
    const int index = parameterSlot(stringToHash(name), name, AnimatorParameterType::Int);
    return index >= 0 ? valueAt(index).i : 0;
}

int Animator::getInteger(int nameHash) const {
    const int index = parameterSlot(nameHash, {}, AnimatorParameterType::Int);
    return index >= 0 ? valueAt(index).i : 0;
}

void Animator::setFloat(std::string_view name, float value) {
    // NaN fails both the Greater and the Less test, and a float parameter may also scale a state's
    // speed. A non-finite value is therefore refused and the old one stays.
    if (!std::isfinite(value)) {
        Log::error(fmt::format("Animator on '{}': float parameter '{}' cannot be {}", gameObject().name(),
                               name, value));
        return;
    }
    if (Value* slot = writableValue(stringToHash(name), name, AnimatorParameterType::Float)) {
        slot->f = value;
    }
}

void Animator::setFloat(int nameHash, float value) {
    if (!std::isfinite(value)) {
        Log::error(fmt::format("Animator on '{}': float parameter with hash {} cannot be {}",
                               gameObject().name(), nameHash, value));
        return;
    }
    if (Value* slot = writableValue(nameHash, {}, AnimatorParameterType::Float)) {
        slot->f = value;
    }
}

float Animator::getFloat(std::string_view name) const {
    const int index = parameterSlot(stringToHash(name), name, AnimatorParameterType::Float);
    return index >= 0 ? valueAt(index).f : 0.0f;
}

float Animator::getFloat(int nameHash) const {
    const int index = parameterSlot(nameHash, {}, AnimatorParameterType::Float);
    return index >= 0 ? valueAt(index).f : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
    if (Value* slot = writableValue(stringToHash(name), name, AnimatorParameterType::Trigger)) {
        // Triggers share the bool slot. The flag stays up until a transition that tests it is
        // taken or resetTrigger() clears it, so setting it twice before then counts once.
        slot->b = true;
    }
}

void Animator::setTrigger(int nameHash) {
    if (Value* slot = writableValue(nameHash, {}, AnimatorParameterType::Trigger)) {
        slot->b = true;
    }
}

void Animator::resetTrigger(std::string_view name) {
    if (Value* slot = writableValue(stringToHash(name), name, AnimatorParameterType::Trigger)) {
        slot->b = false;
    }
}

void Animator::resetTrigger(int nameHash) {
    if (Value* slot = writableValue(nameHash, {}, AnimatorParameterType::Trigger)) {
        slot->b = false;
    }
}

bool Animator::hasParameter(int nameHash) const {
    return m_controller && m_controller->findParameter(nameHash) >= 0;
}

void Animator::setSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::error(fmt::format("Animator on '{}': speed cannot be {}", gameObject().name(), speed));
        return;
    }
    // Zero freezes both playback and fades. A negative speed runs the states backwards, and
    // advance() fires no clip events for a backward step.
    m_speed = speed;
}

// ---- readable state ----

float Animator::stateSpeed(int state) const {
    const AnimatorState& described = m_controller->state(state);
    const int parameter = described.speedParameter();
    const float multiplier =
        parameter >= 0 && m_bound ? m_values[static_cast<std::size_t>(parameter)].f : 1.0f;
    return described.speed() * multiplier;
}

AnimatorStateInfo Animator::infoFor(const Playback& playback) const {
    if (!m_controller || playback.state < 0) {
        return {};
    }
    const AnimatorState& state = m_controller->state(playback.state);
    // A looping state keeps its whole loops in the result, so 2.5 means halfway through the third
    // pass. Other states are clamped, because their playback time runs on past the end.
    double normalized = playback.time / static_cast<double>(state.length());
    if (!state.isLooping()) {
        normalized = std::clamp(normalized, 0.0, 1.0);
    }
    return AnimatorStateInfo{state.name(),   state.nameHash(),           static_cast<float>(normalized),
                             state.length(), stateSpeed(playback.state), state.isLooping()};
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo() const {
    return infoFor(m_current);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo() const {
    return m_inTransition ? infoFor(m_next) : AnimatorStateInfo{};
}

std::string_view Animator::getCurrentStateName() const {
    return getCurrentAnimatorStateInfo().name;
}

// Knows only the bones that some clip of the bound controller animates. Null can mean an unknown
// path or a bone that was never resolved.
Transform* Animator::boneAt(std::string_view path) const {
    for (const Bone& bone : m_bones) {
        if (bone.path == path) {
            return bone.transform.get();
        }
    }
    return nullptr;
}

// ---- playback control ----

bool Animator::play(std::string_view state, float normalizedTime) {
    ensureBound();
    const int index = m_bound ? m_controller->findState(state) : -1;
    if (index < 0) {
        Log::error(fmt::format("Animator on '{}': no state '{}' to play", gameObject().name(), state));
        return false;
    }
    playState(index, normalizedTime);
    return true;
}

bool Animator::play(int stateHash, float normalizedTime) {
    ensureBound();
    const int index = m_bound ? m_controller->findState(stateHash) : -1;
    if (index < 0) {
        Log::error(
            fmt::format("Animator on '{}': no state with hash {} to play", gameObject().name(), stateHash));
        return false;
    }
    playState(index, normalizedTime);
    return true;
}

// A hard cut to another state. The new playback is installed before any hook runs, so a hook that
// asks for the current state sees the new one. Exits come first, the fade target's after the
// current state's, and the enter hook last.
void Animator::playState(int index, float normalizedTime) {
    const Playback leaving = m_current;
    const Playback fading = m_next;
    const bool wasEntered = m_entered;
    const bool wasFading = m_inTransition;
    // A normalized time of 0.5 in a 4-second state starts at 2 seconds; a non-finite one starts at
    // 0.
    const double start = static_cast<double>(std::isfinite(normalizedTime) ? normalizedTime : 0.0f) *
                         static_cast<double>(m_controller->state(index).length());
    // The previous time equals the start, so nothing before the starting point counts as crossed.
    m_current = Playback{index, start, start};
    m_next = Playback{};
    m_inTransition = false;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = 0.0f;
    m_entered = true;
    // If a hook below calls play() itself, the nested call raises the number and completes its own
    // switch. The remaining hooks of this outer call are then dropped.
    const std::uint32_t generation = ++m_generation;
    // A state whose enter hook never ran gets no exit hook either.
    if (wasEntered) {
        exitState(leaving);
        if (wasFading && generation == m_generation) {
            exitState(fading);
        }
    }
    if (generation == m_generation) {
        enterState(m_current);
    }
}

bool Animator::crossFade(std::string_view state, float seconds) {
    ensureBound();
    const int index = m_bound ? m_controller->findState(state) : -1;
    if (index < 0) {
        Log::error(
            fmt::format("Animator on '{}': no state '{}' to cross-fade to", gameObject().name(), state));
        return false;
    }
    // Raised even though the controller stays the same, so that an Update or hook loop in progress
    // stops working with the old playback.
    const std::uint32_t generation = ++m_generation;
    // The entry state must be entered before it can be faded out, or it would receive an exit
    // without an enter.
    if (!m_entered) {
        m_entered = true;
        enterState(m_current);
    }
    // An unfinished fade jumps to its end first, so no more than two states ever play together.
    if (m_inTransition && generation == m_generation) {
        finishTransition();
    }
    if (generation == m_generation) {
        // A negative or non-finite duration becomes 0, which completes the switch at once.
        startTransition(index, std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f);
    }
    return true;
}

// ---- the update ----

void Animator::Update() {
    m_retiredBehaviours.clear();
    if (!ensureBound()) {
        return;
    }
    // Read after ensureBound(), because binding raises the number and every later check would
    // otherwise fail.
    const std::uint32_t generation = m_generation;
    // Called code may also disable the animator or its object, which ends the frame's remaining
    // state logic just like a replaced playback.
    const auto intact = [&] { return generation == m_generation && isActiveAndEnabled(); };
    if (!m_entered) {
        m_entered = true;
        enterState(m_current);
    }
    const float dt = Time::deltaTime() * m_speed;
    // The order of the chain matters: the incoming state and the fade clock move only if the
    // outgoing state's events left the playback alone.
    if (intact() && advance(m_current, dt) && m_inTransition && advance(m_next, dt)) {
        // The absolute value lets a fade progress during backward playback. Fades follow the
        // animator's speed but not the state's: at speed 2, a 0.2-second fade takes 0.1 seconds.
        m_fadeElapsed += std::abs(dt);
        if (m_fadeElapsed >= m_fadeDuration) {
            finishTransition();
        }
    }
    // No transition is considered during a fade. When the fade has just ended above, the new
    // state's transitions are checked in the same frame.
    if (intact() && !m_inTransition) {
        evaluateTransitions();
    }
    if (intact()) {
        updateBehaviours();
    }
    // Needs a binding but not an intact frame: after a hook called play(), the pose of the new
    // state is still written this frame.
    if (m_bound && m_current.state >= 0) {
        writePose();
    }
}

// Moves one playback forward and fires the events it crossed. False means that an event replaced
// the playback or disabled the animator, so the caller must not go on with either playback.
bool Animator::advance(Playback& playback, float dt) {
    const double step = static_cast<double>(dt) * static_cast<double>(stateSpeed(playback.state));
    playback.previousTime = playback.time;
    // An overflowing step is dropped, since adding it would leave the playback time non-finite for
    // good.
    if (!std::isfinite(step)) {
        return true;
    }
    playback.time += step;
    const auto& clip = m_controller->state(playback.state).clip();
    if (!clip || step <= 0.0) {
        return true;
    }
    // An event may swap the controller; holding the clip keeps the events being walked alive.
    const std::shared_ptr<const AnimationClip> keep = clip;
    return fireEvents(*keep, playback.previousTime, playback.time);
}

bool Animator::fireEvents(const AnimationClip& clip, double from, double to) {
    const std::vector<AnimationClip::Event>& events = clip.events();
    if (events.empty()) {
        return true;
    }
    const std::uint32_t generation = m_generation;
    // Each event fires for every crossing of its time within [from, to): half-open, so an event lying
    // exactly on a frame boundary fires in one frame only.
    const auto fire = [&](const AnimationClip::Event& event) {
        const auto& components = gameObject().components();
        // Indexing copes with components added by the called methods.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i].get();
            if (!isNone(component)) {
                component->invokeByName(event.method);
            }
        }
        // Checked after every component has been called: the current event still reaches them all,
        // and only later events are cancelled.
        return generation == m_generation && isActiveAndEnabled();
    };
    // Playback time is not clamped at the end of the clip, so an event exactly at the clip's
    // length fires once time has moved past it.
    if (!clip.isLooping()) {
        for (const AnimationClip::Event& event : events) {
            const double at = event.time;
            if (at >= to) {
                break;
            }
            if (at >= from && !fire(event)) {
                return false;
            }
        }
        return true;
    }
    const double length = clip.length();
    // Playback time counts through all loops, so each event is tried at loop * length + its own
    // time. With length 2, a step from 3.5 to 4.5 visits loops 1 and 2; an event at 0.25 is
    // skipped at 2.25 and fires at 4.25.
    const double lastLoop = std::floor(to / length);
    // The 1.0 is taken off because both ends of the loop range are visited, which makes the limit
    // exactly 100 passes.
    const double firstLoop = std::max(std::floor(from / length), lastLoop - (kMaxEventLoopsPerFrame - 1.0));
    for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
        const double base = loop * length;
        for (const AnimationClip::Event& event : events) {
            const double at = base + static_cast<double>(event.time);
            // Events are sorted by time, so the rest of this pass lies at or beyond `to` as well.
            if (at >= to) {
                break;
            }
            if (at >= from && !fire(event)) {
                return false;
            }
        }
    }
    return true;
}

// All conditions must hold, so a transition without any passes. Needs a bound animator, as it
// indexes m_values directly.
bool Animator::conditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorTransition::Condition& condition : transition.conditions()) {
        const Value& value = m_values[static_cast<std::size_t>(condition.parameter)];
        const bool isInt = m_controller->parameter(condition.parameter).type == AnimatorParameterType::Int;
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            // Bools and triggers both live in this slot, so If and IfNot work for either.
            holds = value.b;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !value.b;
            break;
        case AnimatorConditionMode::Greater:
            // An int parameter is compared as a float with the threshold here, while the equality
            // modes below compare whole numbers.
            holds = isInt ? static_cast<float>(value.i) > condition.threshold : value.f > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = isInt ? static_cast<float>(value.i) < condition.threshold : value.f < condition.threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = value.i == condition.intThreshold;
            break;
        case AnimatorConditionMode::NotEquals:
            holds = value.i != condition.intThreshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& transition) const {
    if (!transition.hasExitTime()) {
        return true;
    }
    const AnimatorState& state = m_controller->state(m_current.state);
    const double length = state.length();
    const double now = m_current.time / length;
    const double exit = transition.exitTimeValue();
    // An exit time of 1 or more counts total playback: 1.5 on a looping state waits for one and a
    // half passes. Below 1, a looping state gets a new chance in each pass.
    if (exit >= 1.0 || !state.isLooping()) {
        return now >= exit;
    }
    if (now - std::floor(now) >= exit) {
        return true;
    }
    // A frame that wrapped past the end of a loop after the exit point still counts.
    const double before = m_current.previousTime / length;
    // Compares how many exit points lie behind each time. With exit 0.8, a frame from 0.7 to 1.1
    // has only 0.1 as its fraction, but floor(-0.1) = -1 is below floor(0.3) = 0, so the exit
    // point was passed.
    return std::floor(before - exit) < std::floor(now - exit);
}

void Animator::evaluateTransitions() {
    const AnimatorController& controller = *m_controller;
    // Any-state transitions are tried before those of the current state, and within each pass the
    // controller's order decides. The first match wins, so one call starts at most one transition.
    for (const bool anyState : {true, false}) {
        for (int i = 0; i < controller.transitionCount(); ++i) {
            const AnimatorTransition& transition = controller.transition(i);
            if (anyState) {
                if (transition.from() != AnimatorTransition::kAnyState ||
                    (transition.to() == m_current.state && !transition.canTransitionToSelfValue())) {
                    continue;
                }
            } else if (transition.from() != m_current.state) {
                continue;
            }
            if (!exitTimeReached(transition) || !conditionsHold(transition)) {
                continue;
            }
            // Only the transition that is taken consumes its triggers; a trigger tested by a
            // rejected one stays set. Clearing comes before the enter hooks, so a trigger set
            // again by a hook survives for a later transition.
            for (const AnimatorTransition::Condition& condition : transition.conditions()) {
                if (controller.parameter(condition.parameter).type == AnimatorParameterType::Trigger) {
                    m_values[static_cast<std::size_t>(condition.parameter)].b = false;
                }
            }
            startTransition(transition.to(), transition.durationValue());
            return;
        }
    }
}

// The target is entered at the start of the fade and the old state is exited at its end. Even with
// zero duration the enter hook therefore runs before the exit hook, the reverse of playState().
void Animator::startTransition(int state, float seconds) {
    m_next = Playback{state, 0.0, 0.0};
    m_inTransition = true;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = seconds;
    const std::uint32_t generation = m_generation;
    enterState(m_next);
    // The enter hook may have replaced the playback, in which case there is no longer a transition
    // of this call to finish.
    if (generation == m_generation && seconds <= 0.0f) {
        finishTransition();
    }
}

// Must be called during a transition, as an empty m_next would become the current state. The
// target keeps the time it has already played, and the exit hook runs last so that it sees the
// finished switch.
void Animator::finishTransition() {
    const Playback leaving = m_current;
    m_current = m_next;
    m_next = Playback{};
    m_inTransition = false;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = 0.0f;
    exitState(leaving);
}

// ---- behaviours ----

void Animator::notify(const Playback& playback, Hook hook) {
    if (playback.state < 0) {
        return;
    }
    const auto& behaviours = m_behaviours[static_cast<std::size_t>(playback.state)];
    if (behaviours.empty()) {
        return;
    }
    // Taken once, so all behaviours of this call get the same values even if one of them changes a
    // speed parameter.
    const AnimatorStateInfo info = infoFor(playback);
    const std::uint32_t generation = m_generation;
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        (behaviours[i].get()->*hook)(*this, info);
        // Must come before the next access: unbind() empties the lists, after which `behaviours`
        // refers to a destroyed element.
        if (generation != m_generation) {
            return; // the behaviour replaced the playback or the controller
        }
    }
}

void Animator::enterState(const Playback& playback) {
    notify(playback, &StateMachineBehaviour::OnStateEnter);
}

void Animator::exitState(const Playback& playback) {
    notify(playback, &StateMachineBehaviour::OnStateExit);
}

void Animator::updateBehaviours() {
    const std::uint32_t generation = m_generation;
    notify(m_current, &StateMachineBehaviour::OnStateUpdate);
    // During a fade both states are updated, the outgoing one first, unless its behaviours
    // replaced the playback.
    if (m_inTransition && generation == m_generation) {
        notify(m_next, &StateMachineBehaviour::OnStateUpdate);
    }
}

// ---- the pose ----

void Animator::samplePose(const Playback& playback, std::vector<Quat>& rotations,
                          std::vector<Vec3>& positions) const {
    // Starting from the rest pose returns bones that this state's clip does not key to rest. A
    // state without a clip is the rest pose itself.
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        rotations[i] = m_bones[i].restRotation;
        positions[i] = m_bones[i].restPosition;
    }
    const auto& clip = m_controller->state(playback.state).clip();
    if (!clip) {
        return;
    }
    const float time = clip->clipTime(playback.time);
    const auto& tracks = clip->tracks();
    const auto offset = static_cast<std::size_t>(m_trackOffsets[static_cast<std::size_t>(playback.state)]);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        // Tracks follow the clip's own order, so the state's offset plus the track index finds the
        // bone recorded by bind().
        const auto bone = static_cast<std::size_t>(m_trackBones[offset + t]);
        if (!tracks[t].rotations.empty()) {
            rotations[bone] = AnimationClip::sampleRotation(tracks[t], time);
        }
        if (!tracks[t].positions.empty()) {
            positions[bone] = AnimationClip::samplePosition(tracks[t], time);
        }
    }
}

void Animator::writePose() {
    samplePose(m_current, m_rotations, m_positions);
    if (m_inTransition) {
        samplePose(m_next, m_nextRotations, m_nextPositions);
        // 0.05 seconds into a 0.2-second fade gives a weight of 0.25 for the incoming state. A
        // duration of zero gives full weight and avoids the division.
        const float weight =
            m_fadeDuration > 0.0f ? std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f) : 1.0f;
        for (std::size_t i = 0; i < m_bones.size(); ++i) {
            m_rotations[i] = glm::slerp(m_rotations[i], m_nextRotations[i], weight);
            m_positions[i] = glm::mix(m_positions[i], m_nextPositions[i], weight);
        }
    }
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Transform* target = m_bones[i].transform.get();
        // Covers bones whose path was never resolved. They are sampled and blended with the others
        // so that the indices match, but there is nothing to write to.
        if (target == nullptr) {
            continue;
        }
        target->setLocalRotation(m_rotations[i]);
        if (m_bones[i].animatesPosition) {
            target->setLocalPosition(m_positions[i]);
        }
    }
}

} // namespace engine
