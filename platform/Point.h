#pragma once

namespace kavo {

// A position in points. Which origin applies (desktop space, bottom-left;
// window space, top-left) is said by whoever hands the value over.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace kavo
