#include "host/page_parser.h"

#include "host/byte_size_text.h"
#include "host/host_error.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <strings.h>

namespace {

class GumboTree {
public:
    explicit GumboTree(std::string_view html) : options_(kGumboDefaultOptions) {
        // Errors are of no use here, and a hostile page could make recording them costly.
        options_.max_errors = 0;
        output_ = gumbo_parse_with_options(&options_, html.data(), html.size());
    }
    ~GumboTree() { gumbo_destroy_output(&options_, output_); }

    GumboTree(const GumboTree&) = delete;
    GumboTree& operator=(const GumboTree&) = delete;

    const GumboNode* root() const { return output_->root; }

private:
    GumboOptions options_;
    GumboOutput* output_;
};

bool is_html_element(const GumboNode* node, GumboTag tag) {
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag &&
           node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

const char* attribute(const GumboNode* element, const char* name) {
    const GumboAttribute* found = gumbo_get_attribute(&element->v.element.attributes, name);
    return found == nullptr ? nullptr : found->value;
}

bool ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && ascii_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ascii_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<CLSID> class_id(const GumboNode* object) {
    const char* value = attribute(object, "classid");
    if (value == nullptr)
        return std::nullopt;
    constexpr std::string_view kPrefix = "clsid:";
    const std::string_view text = trim(value);
    if (text.size() <= kPrefix.size() || strncasecmp(text.data(), kPrefix.data(), kPrefix.size()))
        return std::nullopt;
    const std::string id(text.substr(kPrefix.size()));
    CLSID clsid{};
    if (!GuidFromString(id.c_str(), &clsid))
        return std::nullopt;
    return clsid;
}

// The pixels an old-style width or height attribute gives, read as browsers read them: leading
// blanks, then digits, whatever follows ignored ("600px" is 600). Nothing for a percentage, for
// zero or for no digits at all; more than the bound is cut to it.
std::optional<int> dimension(const char* value) {
    if (value == nullptr)
        return std::nullopt;
    std::string_view text = value;
    while (!text.empty() && ascii_space(text.front()))
        text.remove_prefix(1);
    std::size_t digits = 0;
    long long pixels = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        pixels = std::min<long long>(pixels * 10 + (text[digits] - '0'), kMaxObjectSide + 1);
        ++digits;
    }
    if (digits == 0 || pixels == 0 || (digits < text.size() && text[digits] == '%'))
        return std::nullopt;
    return static_cast<int>(std::min<long long>(pixels, kMaxObjectSide));
}

std::vector<ObjectParam> params_of(const GumboNode* object) {
    std::vector<ObjectParam> params;
    const GumboVector& children = object->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (!is_html_element(child, GUMBO_TAG_PARAM))
            continue;
        const char* name = attribute(child, "name");
        if (name == nullptr || *name == '\0')
            continue;
        const char* value = attribute(child, "value");
        params.push_back({name, value == nullptr ? "" : value});
    }
    return params;
}

// The first element in tree order that wanted takes, or null. The walk keeps a stack of its
// own so that depth costs memory, not the call stack.
template <class Wanted>
const GumboNode* first_element(const GumboNode* root, Wanted wanted) {
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        if (wanted(node))
            return node;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
    return nullptr;
}

// The text of the first <title> in tree order, as a browser shows it in its title bar.
std::string title_of(const GumboNode* root) {
    const GumboNode* title = first_element(
        root, [](const GumboNode* node) { return is_html_element(node, GUMBO_TAG_TITLE); });
    if (title == nullptr)
        return {};
    const GumboVector& children = title->v.element.children;
    std::string text;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
            text += child->v.text.text;
    }
    std::string collapsed;
    for (char c : trim(text)) {
        if (!ascii_space(c))
            collapsed += c;
        else if (collapsed.back() != ' ')
            collapsed += ' ';
    }
    return collapsed;
}

// Template contents are not part of the document, so an object there is never created.
const GumboNode* first_usable_object(const GumboNode* root) {
    return first_element(root, [](const GumboNode* node) {
        return is_html_element(node, GUMBO_TAG_OBJECT) && class_id(node);
    });
}

// True when the object's own end tag lies within the parsed text. What follows an end tag
// cannot change the element it closed, so such an object is the same as in the whole page.
bool ends_within(const GumboNode* object, std::string_view parsed) {
    const GumboStringPiece& end_tag = object->v.element.original_end_tag;
    if (end_tag.data == nullptr || end_tag.length == 0)
        return false;
    const std::size_t end = static_cast<std::size_t>(end_tag.data - parsed.data()) + end_tag.length;
    return end <= parsed.size();
}

} // namespace

PageObject parse_page(std::string_view html) {
    const bool whole = html.size() <= kPageParseWindow;
    const std::string_view parsed = whole ? html : html.substr(0, kPageParseWindow);
    const GumboTree tree(parsed);
    const GumboNode* object = first_usable_object(tree.root());
    const std::string window = byte_size_text(kPageParseWindow);
    if (object == nullptr) {
        const std::string missing =
            "the page has no <object> whose classid is clsid: and a class id";
        throw HostError(whole ? missing : missing + " within its first " + window);
    }
    if (!whole && !ends_within(object, parsed))
        throw HostError("the page's <object> does not end within its first " + window);

    PageObject result;
    result.title = title_of(tree.root());
    result.clsid = *class_id(object);
    result.width = dimension(attribute(object, "width")).value_or(kDefaultObjectWidth);
    result.height = dimension(attribute(object, "height")).value_or(kDefaultObjectHeight);
    result.params = params_of(object);
    return result;
}
