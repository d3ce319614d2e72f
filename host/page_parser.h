// Finding the control in the page that embeds it: the first <object> that names a class id,
// its size, and the <param> values that become the control's persisted properties.
#pragma once

#include "platform/com/guid.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The panel's own size, used when the page gives none that can be used.
inline constexpr int kDefaultObjectWidth = 929;
inline constexpr int kDefaultObjectHeight = 576;
// No side of the control's area is made larger than this, whatever the page asks for.
inline constexpr int kMaxObjectSide = 4096;
// How much of a larger page is parsed; the object must end within it. The HTML parser's work
// grows with the depth of the tree times the length of the text, so a page that nests deeply
// on purpose could otherwise keep it busy for minutes.
inline constexpr std::size_t kPageParseWindow = 64 * 1024;

struct ObjectParam {
    // As the page wrote it; the control compares names without regard to case.
    std::string name;
    // With the page's character references decoded.
    std::string value;

    friend bool operator==(const ObjectParam&, const ObjectParam&) = default;
};

struct PageObject {
    // The text of the document's <title>, its runs of blanks made one space and trimmed; empty
    // when the page has none.
    std::string title;
    CLSID clsid{};
    int width = kDefaultObjectWidth;
    int height = kDefaultObjectHeight;
    // The object's own <param> children that have a name, in document order.
    std::vector<ObjectParam> params;
};

// The first <object> in tree order whose classid is "clsid:" and a class id (either case,
// braces or not), with the page's title. Throws HostError when there is none, or when it does not
// end within the first kPageParseWindow bytes of a larger page.
PageObject parse_page(std::string_view html);
