/*
 * Folds ASCII letters to upper case to compare registry names, and cuts sub-key paths into names
 * that each pass the validity check. The comparison gives the node maps both their order and their
 * idea of equality, so changing it changes which keys count as the same.
 */
#include "platform/reg/registry_name.h"

static unsigned char FoldCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

int RegistryNameCompare(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldCase(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldCase(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One name is a prefix of the other here, so the shorter sorts first: "ab" before "ABC".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool RegistryKeyNameValid(std::string_view name) {
    if (name.empty() || name.size() > kRegistryMaxKeyNameLength)
        return false;
    for (unsigned char c : name) {
        if (c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool RegistryPathSplit(std::string_view path, std::vector<std::string>& names) {
    // Only one backslash goes: "a\" yields a, while "a\\" still ends in an empty name and fails.
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    const size_t before = names.size();
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('\\', start);
        const std::string_view name = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Names already in the vector count toward the depth limit, and the resize drops only
        // those this call added.
        if (!RegistryKeyNameValid(name) || names.size() >= kRegistryMaxDepth) {
            names.resize(before);
            return false;
        }
        names.emplace_back(name);
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}
