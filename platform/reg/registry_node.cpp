/*
 * Looks up, adds and removes the sub-keys and values of one key in maps that ignore ASCII case, so
 * "Foo" and "FOO" reach the same entry. A key owns its sub-keys, and the pointers and references
 * handed out point at the stored objects: they last until that entry, or a key above it, is
 * removed.
 */
#include "platform/reg/registry_node.h"

RegistryNode* RegistryNode::FindChild(std::string_view name) {
    const auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second.get();
}

const RegistryNode* RegistryNode::FindChild(std::string_view name) const {
    const auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second.get();
}

RegistryNode& RegistryNode::AddChild(std::string_view name, bool* created) {
    auto it = m_children.find(name);
    if (created != nullptr)
        *created = it == m_children.end();
    // An existing sub-key keeps its spelling; a new one takes the spelling given here.
    if (it == m_children.end())
        it = m_children.emplace(std::string(name), std::make_unique<RegistryNode>(name)).first;
    return *it->second;
}

bool RegistryNode::RemoveChild(std::string_view name) {
    const auto it = m_children.find(name);
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

const RegistryValue* RegistryNode::FindValue(std::string_view name) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

void RegistryNode::SetValue(std::string_view name, DWORD type, std::vector<BYTE> data) {
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        // The name is stored in the value too, so that a value can be written out without its map
        // key.
        m_values.emplace(std::string(name),
                         RegistryValue{std::string(name), type, std::move(data)});
        return;
    }
    it->second.type = type;
    it->second.data = std::move(data);
}

bool RegistryNode::RemoveValue(std::string_view name) {
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

void RegistryNode::Clear() {
    m_values.clear();
    m_children.clear();
}
