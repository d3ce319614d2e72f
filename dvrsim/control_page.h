// The page a DVR serves to embed the NALVWEB control: an <object> with the control's class id and
// one <param> per persisted property.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct PageParam {
    std::string name;
    std::string value;
};

// The seven properties as the DVR hands them to its control: its own account, the DVR address
// left empty so that the control takes the page's host, and the control's defaults otherwise.
std::vector<PageParam> control_params(std::string_view user, std::string_view password);

// The whole HTML document, with every name and value escaped.
std::string build_control_page(std::span<const PageParam> params);
