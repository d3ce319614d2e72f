// The container's side of an embedded object: what a control reaches its host through.
#pragma once

#include "platform/com/unknown.h"

inline constexpr IID IID_IOleClientSite = MakeGuid("{00000118-0000-0000-C000-000000000046}");

// The control only asks its site for other interfaces (the service provider among them), so
// the site has no methods of its own yet.
class IOleClientSite : public IUnknown {};
