// The clipboard as another program sees it: a second X connection of its
// own, without Qt, asks for the selection while the Qt loop serves it.
#include "platform/linux/qt/QtClipboard.h"

#include "QtApplicationFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
// After gtest and Qt, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kavo {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// What another client gets when it converts `selection` to UTF-8 text; none
// when nobody owns it or no answer comes.
std::optional<std::string> convertOnOwnConnection(const char* selection) {
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) return std::nullopt;
    Display* d = display.get();
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom selectionAtom = XInternAtom(d, selection, False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom property = XInternAtom(d, "KAVO_TEST_SELECTION", False);
    XConvertSelection(d, selectionAtom, utf8, property, window, CurrentTime);
    XFlush(d);

    // The owner answers from its event loop; a bound far beyond any working
    // round trip keeps a dead owner from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type != SelectionNotify) continue;
            if (event.xselection.property == None) return std::nullopt;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long remaining = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(d, window, property, 0, 1 << 20, True, AnyPropertyType, &type,
                               &format, &count, &remaining, &data);
            std::optional<std::string> text;
            if (data && format == 8) text.emplace(reinterpret_cast<const char*>(data), count);
            if (data) XFree(data);
            return text;
        }
        pollfd ready{ConnectionNumber(d), POLLIN, 0};
        ::poll(&ready, 1, 100);
    }
    return std::nullopt;
}

// Reads the selection from another thread while this one runs the Qt loop,
// as the program's main thread would, so Qt can answer the request.
std::optional<std::string> readSelection(const char* selection) {
    auto reading = std::async(std::launch::async, convertOnOwnConnection, selection);
    while (reading.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return reading.get();
}

class QtClipboardTest : public testsupport::QtApplicationFixture {
protected:
    QtClipboard clipboard_;
};

TEST_F(QtClipboardTest, OtherProgramsReadTheTextOnTheClipboardAndPrimaryWhenAsked) {
    ASSERT_TRUE(clipboard_.setText("Først: hej verden 👋", true));
    EXPECT_EQ(readSelection("CLIPBOARD"), "Først: hej verden 👋");
    EXPECT_EQ(readSelection("PRIMARY"), "Først: hej verden 👋");

    // Without the selection, PRIMARY keeps what it had.
    ASSERT_TRUE(clipboard_.setText("Anden tekst\nmed to linjer", false));
    EXPECT_EQ(readSelection("CLIPBOARD"), "Anden tekst\nmed to linjer");
    EXPECT_EQ(readSelection("PRIMARY"), "Først: hej verden 👋");
}

TEST_F(QtClipboardTest, TakesExactlyTheCharactersOfTheView) {
    const std::string sentence = "hej verden";
    const std::string longText(100000, 'x');
    // A view into a longer text ends where it says, not at a terminator.
    for (std::string_view text : {std::string_view(sentence).substr(0, 3), std::string_view(),
                                  std::string_view(longText)}) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(clipboard_.setText(text, true));
        EXPECT_EQ(readSelection("CLIPBOARD"), text);
        EXPECT_EQ(readSelection("PRIMARY"), text);
    }
}

} // namespace
} // namespace kavo
