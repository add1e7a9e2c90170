#pragma once

#include "app/PageContext.h"
#include "service/LocalFiles.h"
#include "service/OpenAIClient.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kavo {

class AppStore;
class AudioRecorder;
class CapsuleWidget;
class KeyboardLayout;
class PointerEvents;
class MainQueue;

// The application on the user's X11 desktop: every Linux adapter the
// dictation session and the gesture feature speak through, the capsule, the
// toast and the glow, the keyring, the OpenAI client and the session (which
// owns the gesture controller), built in dependency order and torn down in
// reverse. Start-up loads the AAC encoder in the background so the first
// key press starts recording without its ~150 ms load.
//
// Needs a QApplication and runs on its main thread. Without an X server
// (or without XInput 2.2 and XTest) the session still runs: the shortcut
// is not installed and the session says why.
class DesktopApp {
public:
    struct Options {
        // The user's data directory; history, usage, settings and audio
        // live in the program's folder inside it.
        std::filesystem::path applicationSupport = LocalFiles::defaultApplicationSupport();
        // Scheme and host of the OpenAI API; tests point it at a local
        // stand-in.
        std::string openAIBaseURL = std::string(OpenAIClient::productionBaseURL);
    };

    explicit DesktopApp(Options options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    AppStore& session();
    MainQueue& queue();
    CapsuleWidget& capsule();
    // The keyboard layout, for the titles of shortcuts.
    const KeyboardLayout& keyboardLayout() const;
    // Every pointer press of the session, for windows that close on a
    // click elsewhere.
    PointerEvents& pointerEvents();
    // What the dashboard's pages act through.
    PageContext pageContext();
    // Read by benchmarks that time the microphone's first buffer.
    const AudioRecorder& recorder() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace kavo
