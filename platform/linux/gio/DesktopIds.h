#pragma once

#include <memory>
#include <string>
#include <string_view>

typedef struct _GDesktopAppInfo GDesktopAppInfo;

namespace kavo {

struct DesktopAppInfoUnref {
    void operator()(GDesktopAppInfo* app) const;
};
using DesktopAppInfoPtr = std::unique_ptr<GDesktopAppInfo, DesktopAppInfoUnref>;

// An application id as we keep it: the desktop file id without ".desktop"
// ("org.gnome.TextEditor"), given with or without the suffix.
std::string bareDesktopId(std::string_view id);

// The installed application with this id; none for an id that is empty or a
// path (desktop ids are file names, a subfolder shows as '-'), or that no
// desktop file of the data folders has.
DesktopAppInfoPtr openDesktopApp(std::string_view id);

} // namespace kavo
