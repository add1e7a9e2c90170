#pragma once

#include "platform/Desktop.h"

#include <memory>

namespace kavo {

// Desktop through GIO. Reduce motion is GNOME's interface setting
// (org.gnome.desktop.interface enable-animations off); on a system without
// that schema nothing asks for less motion, so the program animates. Links
// go to the default handler of their scheme (or file type), as
// xdg-open would pick it.
class GioDesktop final : public Desktop {
public:
    GioDesktop();
    ~GioDesktop() override;
    GioDesktop(const GioDesktop&) = delete;
    GioDesktop& operator=(const GioDesktop&) = delete;

    bool reduceMotion() const override;
    bool openURL(std::string_view url) override;
    bool openFolder(std::string_view path) override;

private:
    struct Settings;
    std::unique_ptr<Settings> interface_;
};

} // namespace kavo
