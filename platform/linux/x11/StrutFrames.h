#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kavo {

// The space a panel or dock keeps for itself along the edges of the X
// screen, as _NET_WM_STRUT_PARTIAL says it: a thickness from each edge of
// the root window (not of a monitor), and the stretch of that edge it
// covers, in root pixels, first and last pixel included.
struct Strut {
    double left = 0, right = 0, top = 0, bottom = 0;
    double leftStartY = 0, leftEndY = 0;
    double rightStartY = 0, rightEndY = 0;
    double topStartX = 0, topEndX = 0;
    double bottomStartX = 0, bottomEndX = 0;

    // The twelve values of _NET_WM_STRUT_PARTIAL, or the four of the older
    // _NET_WM_STRUT, which covers each edge whole; none for any other count.
    static std::optional<Strut> fromCardinals(std::span<const std::uint32_t> values,
                                              double rootWidth, double rootHeight);

    friend bool operator==(const Strut&, const Strut&) = default;
};

// Each monitor less what the struts keep for themselves, in root
// coordinates and in the monitors' order. A strut takes from a monitor only
// where the space it keeps overlaps that monitor, so a panel at the bottom
// of one monitor leaves the others whole — unlike _NET_WORKAREA, which is
// one rectangle for the whole desktop. A monitor covered entirely by a
// strut keeps its whole frame: placing a window there beats placing it
// nowhere.
std::vector<Rect> strutFrames(const std::vector<Rect>& monitors, const std::vector<Strut>& struts,
                              double rootWidth, double rootHeight);

} // namespace kavo
