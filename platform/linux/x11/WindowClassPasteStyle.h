#pragma once

#include "platform/PasteKeys.h"
#include "platform/linux/x11/WindowClass.h"

namespace kavo {

// How an application takes a paste, told by the class of its window when it
// does not say so itself: terminals read Ctrl+V as "insert the next key
// literally", so they get Ctrl+Shift+V, and the xterm family, which has no
// clipboard chord by default, gets Shift+Insert from the primary selection.
// Either name of WM_CLASS may match, in any case; the class name decides
// when both do.
PasteStyle pasteStyleForWindowClass(const WindowClass& windowClass);

} // namespace kavo
