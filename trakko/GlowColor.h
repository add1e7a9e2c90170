#pragma once

namespace kavo {

// A colour in sRGB, each component 0...1 (a wide-gamut colour may reach
// outside that range).
struct GlowColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const GlowColor&, const GlowColor&) = default;
};

} // namespace kavo
