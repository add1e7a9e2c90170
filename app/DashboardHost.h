#pragma once

namespace kavo {

// The one dashboard window as the lifecycle drives it. The window shows the
// session's current page and follows it when it changes; closing it hides
// it and leaves the application running.
class DashboardHost {
public:
    virtual ~DashboardHost() = default;

    // Shows the window, making it the first time; raises it above the other
    // windows when it is already shown. Never a second window.
    virtual void showOrRaise() = 0;
    // Gives the window the keyboard focus, even while another application
    // is in front.
    virtual void activate() = 0;
};

} // namespace kavo
