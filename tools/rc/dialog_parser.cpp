// Dialog templates: the dialog's own statements, then one statement per control.
#include "tools/rc/dialog_parser.h"

#include "tools/rc/builtin_names.h"

#include <algorithm>
#include <cctype>

namespace rc {
namespace {

constexpr uint32_t kChildVisible = 0x40000000 | 0x10000000; // WS_CHILD | WS_VISIBLE

// Takes the value without checking that there is one, so name must be in the built-in table. Pass
// only fixed names here, never text from a script.
uint32_t builtin(const char* name) {
    return *builtin_value(name);
}

// The predefined window classes keep the upper-case spelling the window system registers;
// any other class name is kept as the script wrote it.
std::string canonical_class(const std::string& name) {
    // The upper-case copy serves the comparison and is returned only on a match: "Button" becomes
    // "BUTTON", while "SysListView32" comes back unchanged.
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const char* const predefined[] = {"BUTTON",  "EDIT",      "STATIC",
                                             "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    for (const char* known : predefined) {
        if (upper == known)
            return upper;
    }
    return name;
}

} // namespace

// Expects the input to stand at the dialog's x, with the identifier and keyword already read. The
// fixed order is position, size, optional statements, then the controls between begin and end.
DialogResource DialogParser::parse(uint16_t id, bool extended) {
    DialogResource dialog;
    dialog.id = id;
    dialog.extended = extended;
    dialog.x = in_.coordinate("the dialog's x");
    in_.expect_punct(',', "after the dialog's x");
    dialog.y = in_.coordinate("the dialog's y");
    in_.expect_punct(',', "after the dialog's y");
    dialog.cx = in_.coordinate("the dialog's width");
    in_.expect_punct(',', "after the dialog's width");
    dialog.cy = in_.coordinate("the dialog's height");
    // Only an extended dialog can have this fifth number; otherwise a comma here is left unread.
    if (extended && in_.accept_punct(','))
        in_.value("the dialog's help identifier");
    parse_options(dialog);
    in_.expect_begin("to open the dialog's controls");
    while (!in_.accept_end()) {
        // The keyword is consumed here and passed on, so the control parsers start at the first
        // argument.
        const Token keyword = in_.next();
        dialog.controls.push_back(parse_control(keyword, extended));
    }
    return dialog;
}

void DialogParser::parse_options(DialogResource& dialog) {
    // Without STYLE a dialog is a bordered pop-up with a system menu; a caption and a font
    // add the style bits that announce them, as the window system expects.
    uint32_t style = builtin("WS_POPUP") | builtin("WS_BORDER") | builtin("WS_SYSMENU");
    // The style bits for a caption and a font are added after the loop, so a STYLE that follows
    // CAPTION or FONT can't wipe them out. The statements may come in any order, and a repeated
    // one replaces the earlier value.
    bool has_caption = false;
    bool has_font = false;
    for (;;) {
        if (in_.accept_keyword("STYLE")) {
            style = in_.style(0, "a dialog style");
        } else if (in_.accept_keyword("EXSTYLE")) {
            dialog.ex_style = in_.style(0, "an extended dialog style");
        } else if (in_.accept_keyword("CAPTION")) {
            dialog.caption = in_.expect_string("the caption");
            has_caption = true;
        } else if (in_.accept_keyword("FONT")) {
            dialog.font_size = in_.word("the font size");
            in_.expect_punct(',', "after the font size");
            dialog.font_name = in_.expect_string("the font name");
            has_font = true;
            // The extended font fields are positional: a character set can only follow an italic
            // flag, which can only follow a weight. Fields left out keep the values the dialog
            // already had.
            if (dialog.extended && in_.accept_punct(',')) {
                dialog.font_weight = in_.word("the font weight");
                if (in_.accept_punct(',')) {
                    dialog.font_italic = static_cast<uint8_t>(in_.word("the italic flag") != 0);
                    if (in_.accept_punct(','))
                        dialog.font_charset = static_cast<uint8_t>(in_.word("the character set"));
                }
            }
        } else {
            // The first token that starts none of the four statements stays unread, for parse to
            // check as the opening of the controls.
            break;
        }
    }
    // With no STYLE the start is 0x80880000; a caption makes it 0x80C80000 and a font 0x80C80040.
    if (has_caption)
        style |= builtin("WS_CAPTION");
    if (has_font)
        style |= builtin("DS_SETFONT");
    dialog.style = style;
}

// Chooses the window class and default style by keyword. Text controls start a group and push
// buttons are tab stops, on top of being visible children: LTEXT gives 0x50020000 and
// DEFPUSHBUTTON 0x50010001.
DialogControl DialogParser::parse_control(const Token& keyword, bool extended) {
    if (keyword.is_keyword("LTEXT"))
        return parse_text_control(keyword, "STATIC", builtin("SS_LEFT") | builtin("WS_GROUP"),
                                  extended);
    if (keyword.is_keyword("CTEXT"))
        return parse_text_control(keyword, "STATIC", builtin("SS_CENTER") | builtin("WS_GROUP"),
                                  extended);
    if (keyword.is_keyword("RTEXT"))
        return parse_text_control(keyword, "STATIC", builtin("SS_RIGHT") | builtin("WS_GROUP"),
                                  extended);
    if (keyword.is_keyword("PUSHBUTTON"))
        return parse_text_control(keyword, "BUTTON",
                                  builtin("BS_PUSHBUTTON") | builtin("WS_TABSTOP"), extended);
    if (keyword.is_keyword("DEFPUSHBUTTON"))
        return parse_text_control(keyword, "BUTTON",
                                  builtin("BS_DEFPUSHBUTTON") | builtin("WS_TABSTOP"), extended);
    if (keyword.is_keyword("ICON"))
        return parse_icon_control(extended);
    if (keyword.is_keyword("CONTROL"))
        return parse_generic_control(extended);
    // No value is returned after this call, so fail must not return.
    in_.fail(keyword, "unknown dialog control " + describe(keyword));
}

// Reads the shared form of labels and buttons: text, identifier, x, y, width, height, then
// optional styles. For PUSHBUTTON "OK", 1, 10, 20, 50, 14 the text is OK, the identifier 1 and the
// size 50 x 14.
DialogControl DialogParser::parse_text_control(const Token& keyword, const char* class_name,
                                               uint32_t default_style, bool extended) {
    DialogControl control;
    control.class_name = class_name;
    control.style = kChildVisible | default_style;
    control.text = in_.expect_string("the text of " + keyword.text);
    in_.expect_punct(',', "after the control's text");
    control.id = in_.word("the control's identifier");
    in_.expect_punct(',', "after the control's identifier");
    // The default style must be set before the trailing styles are read, as they are worked out
    // from it.
    parse_placement(control);
    parse_trailing_styles(control, extended);
    return control;
}

DialogControl DialogParser::parse_icon_control(bool extended) {
    DialogControl control;
    control.class_name = "STATIC";
    // An icon is a static control with the icon style; icon_id says which picture it shows, while
    // id identifies the control itself.
    control.style = kChildVisible | builtin("SS_ICON");
    // Looks ahead without consuming, so that a quoted name gets this message rather than a general
    // one about a missing number.
    if (in_.peek().kind == TokenKind::String)
        in_.fail(in_.peek(), "an ICON control names its icon by number, not by a string");
    control.icon_id = in_.word("the icon's resource identifier");
    in_.expect_punct(',', "after the icon's resource identifier");
    control.id = in_.word("the control's identifier");
    in_.expect_punct(',', "after the control's identifier");
    control.x = in_.coordinate("the control's x");
    in_.expect_punct(',', "after the control's x");
    control.y = in_.coordinate("the control's y");
    // The size is optional: 0 x 0 asks for the icon's own size.
    if (in_.accept_punct(',')) {
        control.cx = in_.coordinate("the control's width");
        in_.expect_punct(',', "after the control's width");
        control.cy = in_.coordinate("the control's height");
        // Styles come after the height, so they can only be given when the size is.
        parse_trailing_styles(control, extended);
    }
    return control;
}

// Here the class and style come before the placement, unlike in the keyword controls, and the
// style is required.
DialogControl DialogParser::parse_generic_control(bool extended) {
    DialogControl control;
    // A string becomes the control's text; anything else must be a number and is kept as a
    // resource identifier.
    if (in_.peek().kind == TokenKind::String)
        control.text = in_.next().text;
    else
        control.icon_id = in_.word("the control's text or resource identifier");
    in_.expect_punct(',', "after the control's text");
    control.id = in_.word("the control's identifier");
    in_.expect_punct(',', "after the control's identifier");
    const Token class_token = in_.next();
    // The class may be quoted or bare, so "BUTTON" and BUTTON both work; a number or punctuation
    // is refused.
    if (class_token.kind != TokenKind::String && class_token.kind != TokenKind::Identifier)
        in_.fail(class_token, "expected the control's class, found " + describe(class_token));
    control.class_name = canonical_class(class_token.text);
    in_.expect_punct(',', "after the control's class");
    control.style = in_.style(kChildVisible, "the control's style");
    in_.expect_punct(',', "after the control's style");
    parse_placement(control);
    // The style has been read already, so the first value after the height is the extended style,
    // and parse_trailing_styles would misread it.
    if (in_.accept_punct(',')) {
        control.ex_style = in_.style(0, "the control's extended style");
        if (extended && in_.accept_punct(','))
            in_.value("the control's help identifier");
    }
    return control;
}

// Stops after the height and leaves a following comma unread; the callers use that comma to tell
// whether optional styles follow.
void DialogParser::parse_placement(DialogControl& control) {
    control.x = in_.coordinate("the control's x");
    in_.expect_punct(',', "after the control's x");
    control.y = in_.coordinate("the control's y");
    in_.expect_punct(',', "after the control's y");
    control.cx = in_.coordinate("the control's width");
    in_.expect_punct(',', "after the control's width");
    control.cy = in_.coordinate("the control's height");
}

// Each optional value is reached only through the one before it, so an extended style needs a
// style first. With no comma, the defaults set by the caller stand.
void DialogParser::parse_trailing_styles(DialogControl& control, bool extended) {
    if (!in_.accept_punct(','))
        return;
    // Passes in the control's default bits, so the script's style expression is applied to them
    // and not to zero.
    control.style = in_.style(control.style, "the control's style");
    if (!in_.accept_punct(','))
        return;
    control.ex_style = in_.style(0, "the control's extended style");
    if (extended && in_.accept_punct(','))
        in_.value("the control's help identifier");
}

} // namespace rc
