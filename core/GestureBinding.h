#pragma once

#include "core/Gesture.h"
#include "core/GestureAction.h"
#include "core/Json.h"

#include <optional>
#include <string>

namespace kavo {

// What a bare gesture (no keys held) does.
struct GestureBinding {
    Gesture gesture = Gesture::shake;
    bool enabled = false;
    GestureAction action{};

    // A binding that opens the given app.
    static GestureBinding opening(Gesture gesture, std::optional<std::string> bundleID, bool enabled);

    friend bool operator==(const GestureBinding&, const GestureBinding&) = default;
};

void to_json(Json& j, const GestureBinding& binding);
void from_json(const ParsedJson& j, GestureBinding& binding);

} // namespace kavo
