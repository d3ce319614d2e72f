// The page is checked through a real HTML5 parser, so that escaping is judged by what a browser
// would read back, not by the text we meant to write.
#include "dvrsim/control_page.h"
#include "dvrsim/html_escape.h"

#include "control/nalvweb_ids.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <map>
#include <string>
#include <vector>

namespace {

// What one parse found. The count covers the whole page, so a value that broke out and opened a
// second object would show up as 2, and params keeps page order and duplicates.
struct ParsedObject {
    int count = 0;
    std::map<std::string, std::string> attributes;
    std::vector<std::pair<std::string, std::string>> params;
};

// Returns a marker for a missing attribute, so that a param with no value attribute cannot pass
// for one whose value is empty.
std::string attribute(const GumboElement& element, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&element.attributes, name);
    return a == nullptr ? std::string("<absent>") : std::string(a->value);
}

// Walks the tree depth first. The flag goes down by value, so a param counts only when it has an
// object among its ancestors, and one that follows a closed object does not.
void collect(const GumboNode* node, ParsedObject& out, bool inside_object) {
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& element = node->v.element;
    bool inside = inside_object;
    if (element.tag == GUMBO_TAG_OBJECT) {
        ++out.count;
        inside = true;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            out.attributes[a->name] = a->value;
        }
    } else if (element.tag == GUMBO_TAG_PARAM && inside) {
        out.params.emplace_back(attribute(element, "name"), attribute(element, "value"));
    }
    for (unsigned i = 0; i < element.children.length; ++i)
        collect(static_cast<const GumboNode*>(element.children.data[i]), out, inside);
}

ParsedObject parse_object(const std::string& page) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    ParsedObject parsed;
    collect(output->root, parsed, false);
    // This frees the whole tree, which is why collect copies names and values into strings.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return parsed;
}

using Params = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(ControlPage, EmbedsTheControlWithTheDvrsProperties) {
    const std::vector<PageParam> params = control_params("admin", "s3cret");
    const ParsedObject object = parse_object(build_control_page(params));

    ASSERT_EQ(object.count, 1);
    EXPECT_EQ(object.attributes.at("classid"), std::string("clsid:") + NALVWEB_CLSID_TEXT);
    EXPECT_EQ(object.attributes.at("width"), "929");
    EXPECT_EQ(object.attributes.at("height"), "576");
    const Params expected = {
        {"strIpAddr", ""},      {"iHttpPort", "80"},    {"iHttpPortProxy", "8080"},
        {"strIpAddrProxy", ""}, {"strUserID", "admin"}, {"strUserPWD", "s3cret"},
        {"iSvrID", "0"},
    };
    EXPECT_EQ(object.params, expected);
}

// Names are hostile here too, not just values. If the ampersands in the fourth value were left
// alone, the parser would give back &<' in place of the text put in.
TEST(ControlPage, ValuesSurviveEscapingIntact) {
    // Each value tries to end the attribute, the element or the object, or to start a reference.
    const std::vector<PageParam> params = {
        {"strUserID", "a\"b' onload=\"x"},
        {"strUserPWD", "<script>alert(1)</script>"},
        {"strIpAddr", "</object><object classid=\"clsid:0\">"},
        {"strIpAddrProxy", "&amp;&lt;&#39;"},
        {"we\"ird", "\xc3\xa9t\xc3\xa9"},
    };
    const std::string page = build_control_page(params);
    const ParsedObject object = parse_object(page);

    ASSERT_EQ(object.count, 1);
    Params expected;
    for (const PageParam& p : params)
        expected.emplace_back(p.name, p.value);
    EXPECT_EQ(object.params, expected);
    // The parsed comparison cannot show this: a raw < inside a quoted attribute reads back
    // unchanged, so the page text itself is searched.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

// The ampersands of the replacements must not be escaped again: < becomes &lt;, not &amp;lt;.
TEST(HtmlEscape, ReplacesTheFiveSpecialCharacters) {
    EXPECT_EQ(html_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    EXPECT_EQ(html_escape(""), "");
    EXPECT_EQ(html_escape("plain 123"), "plain 123");
}
