#pragma once

#include "platform/FocusProbe.h"
#include "platform/linux/atspi/AtspiFocusReader.h"
#include "platform/linux/x11/X11Properties.h"

namespace kavo {

struct X11Connections;

// Where the user's typing goes: the frontmost application from the window
// manager (the active window, its process and WM_CLASS), the focused element
// from the application itself over AT-SPI where it takes part, else the X
// input focus window, which tells neither password fields nor selections.
//
// The application's name is the class name of its window's WM_CLASS
// ("XTerm", "Gnome-terminal", "firefox"): the same whether or not the
// application takes part in AT-SPI, and read without calling into it. Only a
// window without WM_CLASS takes the name the application gives itself over
// AT-SPI.
//
// Never switches desktop-wide accessibility on; applications that expose
// themselves only when it is on (Qt, Chromium) are seen through X alone.
// Main thread only.
class AtspiFocusProbe final : public FocusProbe {
public:
    explicit AtspiFocusProbe(X11Connections& connections,
                             AtspiFocusReader::Limits limits = AtspiFocusReader::Limits());

    bool isAvailable() const override;
    std::optional<FocusSnapshot> snapshot() override;

private:
    // Whether an accessibility bus runs: in the environment, or published on
    // the root window by its launcher.
    bool accessibilityBusAdvertised();
    std::optional<ElementRef> inputFocus();

    X11Connections& connections_;
    X11Properties properties_;
    AtspiFocusReader reader_;
};

} // namespace kavo
