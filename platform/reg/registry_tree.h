// The whole registry in memory: the two predefined keys and everything below them.
#pragma once

#include "platform/reg/registry_node.h"

#include <string>
#include <vector>

enum class RegistryRoot { ClassesRoot, CurrentUser };

class RegistryTree {
public:
    RegistryTree() : m_classesRoot("HKEY_CLASSES_ROOT"), m_currentUser("HKEY_CURRENT_USER") {}

    RegistryNode& Root(RegistryRoot root) {
        return root == RegistryRoot::ClassesRoot ? m_classesRoot : m_currentUser;
    }
    const RegistryNode& Root(RegistryRoot root) const {
        return root == RegistryRoot::ClassesRoot ? m_classesRoot : m_currentUser;
    }

    // The key at that path below the root (the root itself for an empty path), or null.
    RegistryNode* Find(RegistryRoot root, const std::vector<std::string>& path);
    const RegistryNode* Find(RegistryRoot root, const std::vector<std::string>& path) const;

    void Clear() {
        m_classesRoot.Clear();
        m_currentUser.Clear();
    }

private:
    RegistryNode m_classesRoot;
    RegistryNode m_currentUser;
};
