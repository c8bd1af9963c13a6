#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>

namespace engine {

class Object;

// Shared between an object and every handle to it; the object clears it when it is destroyed,
// which is how handles learn that their target is gone.
struct LifeToken {
    Object* object = nullptr;
};

// Base of everything that lives in a scene: scene objects, transforms and components.
// Copying an object gives the copy a fresh identity (see CloneScope for deep copies).
class Object {
public:
    // A copy gets a new instance id and a fresh token, or, inside a CloneScope, the token reserved for
    // `other`, so that handles copied in the same deep copy find it.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Identity number, unique for the whole process (across engines) and never reused.
    int instanceId() const { return m_instanceId; }
    // True once destruction of this very object was requested; the object goes away at the end of the
    // frame. A child of an object being destroyed reads false until then.
    bool isMarkedForDestroy() const { return m_markedForDestroy; }
    // The token that handles to this object share; its pointer turns null when the object is destroyed.
    const std::shared_ptr<LifeToken>& lifeToken() const { return m_token; }

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    void adoptToken();

    std::shared_ptr<LifeToken> m_token;
    int m_instanceId = 0;
    bool m_markedForDestroy = false;
};

// While a deep copy is being made, maps every original object's token to its copy's token, so that
// handles copied inside the copied hierarchy point at the copies (as prefab instances do).
class CloneScope {
public:
    // Becomes the active scope until it is destroyed; scopes nest, the innermost one is active.
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    // Reserves the copy's token for `original` before the copy exists.
    void reserve(const Object& original);
    // The token reserved for the object behind `original`, or null when it lies outside the copy.
    std::shared_ptr<LifeToken> mapped(const LifeToken* original) const;

    // The innermost scope alive now; null outside any deep copy.
    static CloneScope* active();

private:
    std::unordered_map<const LifeToken*, std::shared_ptr<LifeToken>> m_map;
    CloneScope* m_outer = nullptr;
};

// A handle to a scene object or component that compares equal to none once its target is destroyed.
// A target whose destruction was only requested still counts as present until the end of the frame.
// T may also be an interface that components implement.
template <typename T>
class Ref {
public:
    // An empty handle (none).
    Ref() = default;
    Ref(std::nullptr_t) {}
    // A handle to `target`; none when it is null.
    Ref(T* target) {
        if (target != nullptr) {
            m_token = asObject(target)->lifeToken();
        }
    }
    // Inside a CloneScope, a copy of a handle to an object of the copied hierarchy points at its copy.
    Ref(const Ref& other) : m_token(remap(other.m_token)) {}
    // A handle to the same target through a base type; unlike the copy above, never remapped.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    // Assignment takes the target as it is, never remapped, even inside a CloneScope.
    Ref& operator=(const Ref& other) {
        m_token = other.m_token;
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    // The target, or null when there is none or it was destroyed.
    T* get() const {
        Object* object = m_token ? m_token->object : nullptr;
        if (object == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    // get(), unchecked: null when there is no target, so test the handle first.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // True while the target lives.
    explicit operator bool() const { return get() != nullptr; }
    // True when there is no target or it was destroyed.
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Compares the live targets, so a handle whose target was destroyed equals any other none.
    bool operator==(const T* other) const { return get() == other; }
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    // Lets go of the target; the handle becomes none.
    void reset() { m_token.reset(); }

private:
    static const Object* asObject(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            return dynamic_cast<const Object*>(target);
        }
    }
    static std::shared_ptr<LifeToken> remap(const std::shared_ptr<LifeToken>& token) {
        if (CloneScope* scope = CloneScope::active(); scope != nullptr && token) {
            if (auto mapped = scope->mapped(token.get())) {
                return mapped;
            }
        }
        return token;
    }

    std::shared_ptr<LifeToken> m_token;
};

// True when the pointer is null or its object's token was already cleared ("counts as absent"). An object
// whose destruction was only requested is not none until the end of the frame, and a pointer to an object
// already destroyed must not be passed: keep a Ref to learn that.
inline bool isNone(const Object* object) {
    return object == nullptr || object->lifeToken()->object == nullptr;
}

} // namespace engine
