#pragma once

#include "platform/linux/gst/GstPointers.h"

#include <filesystem>

namespace kavo {

// A playbin for `file` with its audio going to an element of `audioSink`;
// video, should the file have any, is thrown away. Empty when GStreamer
// cannot take the file's name.
GstPipelinePtr makePlaybin(const std::filesystem::path& file, const char* audioSink);

// Brings `playbin` to PAUSED, waiting at most a second: true when it
// prerolled with an audio stream, so playing can begin at once. Broken,
// truncated or non-audio files fail here within milliseconds. Reads the
// messages from the bus, so set no bus handler before.
bool prerollPlaybin(GstElement* playbin);

} // namespace kavo
