/*
 * A width and height, which Rect adds to its origin for its maximum edges.
 */
#pragma once

namespace kavo {

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace kavo
