#pragma once

#include "platform/AppIcon.h"

typedef struct _GAppInfo GAppInfo;

namespace kavo {

// The icon a desktop file names: the first name of a themed icon, or the
// path of an icon file. Empty for any other kind of icon and for none.
AppIcon appInfoIcon(GAppInfo* app);

} // namespace kavo
