#pragma once

#include "platform/AppInfo.h"

namespace kavo {

class AppStore;
class Clipboard;
class Desktop;
class Dialogs;
class KeyboardLayout;

// What the dashboard's pages read and act through: the session (with the
// gesture feature inside it), the keyboard layout for key titles, the
// desktop for links and folders, the dialogs for confirmations, the
// clipboard for copies, and the program's version and update host.
struct PageContext {
    AppStore& session;
    const KeyboardLayout& layout;
    Desktop& desktop;
    Dialogs& dialogs;
    Clipboard& clipboard;
    AppInfo info;
};

} // namespace kavo
