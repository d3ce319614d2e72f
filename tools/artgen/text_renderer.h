// Anti-aliased text through FreeType: a string becomes a coverage mask as tall and wide as its
// ink, to be centred on a face or a panel by the caller.
#pragma once

#include "tools/artgen/mask.h"

#include <memory>
#include <string>

namespace artgen {

class TextRenderer {
public:
    // Throws std::runtime_error when the font cannot be opened.
    explicit TextRenderer(const std::string& font_file);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The ink of text at pixel_size, with tracking extra pixels between letters. ASCII only.
    Mask render(const std::string& text, int pixel_size, float tracking = 0) const;

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

} // namespace artgen
