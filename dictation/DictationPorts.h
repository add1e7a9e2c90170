#pragma once

namespace kavo {

class AudioPlayer;
class AudioRecorder;
class CapsulePanel;
class Clipboard;
class Displays;
class FocusProbe;
class KeyEvents;
class KeyPoster;
class KeyState;
class MainQueue;
class MicrophoneAccess;
class OwnWindows;
class PasteKeys;
class PointerEvents;
class Resources;
class SoundEffects;
class SystemEvents;

// The desktop as the dictation session sees it: one reference per port,
// handed over by the wiring (real adapters) or a test (fakes).
struct DictationPorts {
    MainQueue& queue;
    KeyEvents& keyEvents;
    PointerEvents& pointerEvents;
    KeyState& keyState;
    KeyPoster& keyPoster;
    PasteKeys& pasteKeys;
    OwnWindows& ownWindows;
    AudioRecorder& recorder;
    AudioPlayer& player;
    SoundEffects& sounds;
    MicrophoneAccess& microphone;
    FocusProbe& focus;
    Clipboard& clipboard;
    Displays& displays;
    CapsulePanel& capsule;
    SystemEvents& system;
    Resources& resources;
};

} // namespace kavo
