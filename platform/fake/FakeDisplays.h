#pragma once

#include "platform/Displays.h"

namespace kavo {

// Displays and a pointer placed by the test.
class FakeDisplays final : public Displays {
public:
    std::vector<Screen> all;
    Point pointer;

    std::vector<Screen> screens() const override { return all; }
    Point pointerLocation() const override { return pointer; }
};

} // namespace kavo
