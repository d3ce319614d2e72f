#include "platform/gdi/font_substitutes.h"

#include <fontconfig/fontconfig.h>

namespace {

// The panel was laid out for faces with Liberation Sans's proportions; fontconfig's default
// match for them is wider and clips the clock's date line. "prefer" puts the substitute in front
// of the family asked for and keeps everything fontconfig would try after it, and binding
// "same" gives it the strength of that family, so a language match cannot outrank it.
constexpr char kRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>Tahoma</family>
    <prefer><family>Liberation Sans</family></prefer>
  </alias>
  <alias binding="same">
    <family>MS Sans Serif</family>
    <prefer><family>Liberation Sans</family></prefer>
  </alias>
</fontconfig>
)";

} // namespace

_FcConfig* PlatformFontConfig() {
    // Adding rules to the library's current configuration would change it under another thread
    // that matches in it; a configuration of our own is finished before anyone matches in it.
    static FcConfig* const config = [] {
        FcConfig* made = FcInitLoadConfigAndFonts();
        // The rules are fixed text; should they not load, matching goes on without them.
        if (made != nullptr)
            FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(kRules), FcTrue);
        return made;
    }();
    return config;
}
