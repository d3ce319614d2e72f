// One key of the registry tree: its name as first written, its values and its sub-keys, both
// kept in case-insensitive order of their names, the order in which they are listed and saved.
#pragma once

#include "platform/reg/registry_name.h"
#include "platform/sys/types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct RegistryValue {
    std::string name; // as first written; empty for the key's default value
    DWORD type;
    std::vector<BYTE> data;
};

class RegistryNode {
public:
    // Orders names as the registry compares them, and finds them from a string_view.
    struct NameLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            return RegistryNameCompare(a, b) < 0;
        }
    };
    using Children = std::map<std::string, std::unique_ptr<RegistryNode>, NameLess>;
    using Values = std::map<std::string, RegistryValue, NameLess>;

    explicit RegistryNode(std::string_view name) : m_strName(name) {}

    const std::string& Name() const { return m_strName; }

    // The sub-key of that name, or null.
    RegistryNode* FindChild(std::string_view name);
    const RegistryNode* FindChild(std::string_view name) const;

    // The sub-key of that name, made when missing; *created says which happened.
    RegistryNode& AddChild(std::string_view name, bool* created = nullptr);

    // True when a sub-key of that name was there and is now gone with everything below it.
    bool RemoveChild(std::string_view name);

    const Children& ChildList() const { return m_children; }

    // The value of that name, or null.
    const RegistryValue* FindValue(std::string_view name) const;

    // Replaces the value of that name, or adds it; the first-written name is kept.
    void SetValue(std::string_view name, DWORD type, std::vector<BYTE> data);

    // True when a value of that name was there and is now gone.
    bool RemoveValue(std::string_view name);

    const Values& ValueList() const { return m_values; }

    // Removes every value and every sub-key.
    void Clear();

private:
    std::string m_strName;
    Values m_values;
    Children m_children;
};
