// Faces that the panel's clock and the dialogs name but that are not installed here, mapped to
// an installed face of the same proportions ahead of fontconfig's own fallback.
#pragma once

struct _FcConfig;

// The platform's own fontconfig configuration: the system's, with the substitution rules added.
// It is built whole on the first call and never changed afterwards, so that matching in it may
// run beside other users of fontconfig in the process (cairo, for one), which keep to the
// library's current configuration and never see these rules. Null when fontconfig has no
// configuration to start from; matching then fails on its own.
_FcConfig* PlatformFontConfig();
