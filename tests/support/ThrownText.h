#pragma once

#include "service/VoiceError.h"

#include <string>

namespace kavo::testsupport {

// The VoiceError text an operation threw, or "" when it returned.
template <class F> std::string thrownText(F&& operation) {
    try {
        operation();
    } catch (const VoiceError& e) {
        return e.message();
    }
    return "";
}

} // namespace kavo::testsupport
