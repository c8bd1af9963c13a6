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
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Engine-wide identity number, unique for the run.
    int instanceId() const { return m_instanceId; }
    // True once destruction was requested; the object goes away at the end of the frame.
    bool isMarkedForDestroy() const { return m_markedForDestroy; }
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
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    // Reserves the copy's token for `original` before the copy exists.
    void reserve(const Object& original);
    // The token reserved for the object behind `original`, or null when it lies outside the copy.
    std::shared_ptr<LifeToken> mapped(const LifeToken* original) const;

    static CloneScope* active();

private:
    std::unordered_map<const LifeToken*, std::shared_ptr<LifeToken>> m_map;
    CloneScope* m_outer = nullptr;
};

// A handle to a scene object or component that compares equal to none once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            m_token = asObject(target)->lifeToken();
        }
    }
    Ref(const Ref& other) : m_token(remap(other.m_token)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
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
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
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

// True when the pointer is null or its object is being destroyed ("counts as absent").
inline bool isNone(const Object* object) {
    return object == nullptr || object->lifeToken()->object == nullptr;
}

} // namespace engine
