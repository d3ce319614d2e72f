/*
 * Walks from one of the two roots down a path of key names, one child per name, giving null at the
 * first missing name.
 */
#include "platform/reg/registry_tree.h"

RegistryNode* RegistryTree::Find(RegistryRoot root, const std::vector<std::string>& path) {
    RegistryNode* node = &Root(root);
    for (const std::string& name : path) {
        node = node->FindChild(name);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

const RegistryNode* RegistryTree::Find(RegistryRoot root,
                                       const std::vector<std::string>& path) const {
    return const_cast<RegistryTree*>(this)->Find(root, path);
}
