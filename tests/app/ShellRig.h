#pragma once

#include "tests/support/SessionRig.h"

namespace kavo::testsupport {

// The session behind the tray popover and the dashboard: OpenAI's stand-in
// transcribes every recording as "hej".
struct ShellRig : SessionRig {
    ShellRig() {
        http->respondWith(200, R"({"text":"hej","usage":{"type":"duration","seconds":2}})");
    }

    // Starts a recording from the popover's side of things (a tap).
    void startRecording() { session().toggleRecording(); }

    // Records for a second and stops: the dictation is then on its way, its
    // key read and its request not yet sent.
    void recordAndStop() {
        startRecording();
        recorder.time = 1.0;
        session().toggleRecording();
    }
};

} // namespace kavo::testsupport
