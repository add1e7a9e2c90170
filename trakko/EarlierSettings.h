#pragma once

#include "core/MotionSettings.h"

#include <string_view>

namespace kavo {

// Records of versions before the gesture settings, folded into a fresh
// MotionSettings when no gesture settings were stored yet.
namespace EarlierSettings {

// `bytes`: a JSON array of ShakeAction. The first plain entry (no modifier,
// no key) sets the app of the first horizontal binding; every other entry
// becomes a horizontal rule opening its app, and these rules replace the
// shortcuts. Bytes that do not decode change nothing.
void importActions(MotionSettings& settings, std::string_view bytes);

// `bytes`: a JSON object of which only "appearance" is read; a value that
// is not a string counts as "system". Anything but an object changes nothing.
void importAppearance(MotionSettings& settings, std::string_view bytes);

} // namespace EarlierSettings

} // namespace kavo
