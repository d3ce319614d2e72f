#include "platform/gdi/font_substitutes.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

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

void RegisterFontSubstitutes() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Without a configuration there is nothing to add to; matching then fails on its own.
        if (FcConfig* config = FcConfigGetCurrent())
            FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules),
                                           FcTrue);
    });
}
