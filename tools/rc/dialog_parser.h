// Reads a DIALOG or DIALOGEX statement, from its coordinates to the END of its controls.
#pragma once

#include "tools/rc/dialog_resource.h"
#include "tools/rc/script_reader.h"

namespace rc {

class DialogParser {
public:
    explicit DialogParser(ScriptReader& in) : in_(in) {}

    // Called with the identifier and the DIALOG or DIALOGEX keyword already read.
    DialogResource parse(uint16_t id, bool extended);

private:
    void parse_options(DialogResource& dialog);
    DialogControl parse_control(const Token& keyword, bool extended);
    DialogControl parse_text_control(const Token& keyword, const char* class_name,
                                     uint32_t default_style, bool extended);
    DialogControl parse_icon_control(bool extended);
    DialogControl parse_generic_control(bool extended);
    void parse_placement(DialogControl& control);
    void parse_trailing_styles(DialogControl& control, bool extended);

    ScriptReader& in_;
};

} // namespace rc
