// Faces that the panel's clock and the dialogs name but that are not installed here, mapped to
// an installed face of the same proportions ahead of fontconfig's own fallback.
#pragma once

// Adds the substitution rules to fontconfig's current configuration, once per process; later
// calls do nothing. Call before the first match.
void RegisterFontSubstitutes();
