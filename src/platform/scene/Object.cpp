/*
 * Gives each object its instance id and the life token that handles read. A copy made under an
 * active CloneScope takes its token from that scope's map, so originals must be reserved before
 * they are copied.
 */
#include "platform/scene/Object.h"

#include <cassert>

namespace engine {
namespace {

int g_nextInstanceId = 1;
CloneScope* g_activeScope = nullptr;

} // namespace

Object::Object() : m_token(std::make_shared<LifeToken>()), m_instanceId(g_nextInstanceId++) {
    m_token->object = this;
}

Object::Object(const Object& other) : m_instanceId(g_nextInstanceId++) {
    if (g_activeScope != nullptr) {
        m_token = g_activeScope->mapped(other.m_token.get());
    }
    // Still null when no scope is active or `other` was not reserved in it.
    if (!m_token) {
        m_token = std::make_shared<LifeToken>();
    }
    m_token->object = this;
}

Object::~Object() {
    m_token->object = nullptr;
}

void Object::adoptToken() {
    m_token->object = this;
}

CloneScope::CloneScope() : m_outer(g_activeScope) {
    g_activeScope = this;
}

// Scopes must end in reverse order of creation.
CloneScope::~CloneScope() {
    g_activeScope = m_outer;
}

void CloneScope::reserve(const Object& original) {
    m_map.emplace(original.lifeToken().get(), std::make_shared<LifeToken>());
}

std::shared_ptr<LifeToken> CloneScope::mapped(const LifeToken* original) const {
    auto found = m_map.find(original);
    return found == m_map.end() ? nullptr : found->second;
}

CloneScope* CloneScope::active() {
    return g_activeScope;
}

} // namespace engine
