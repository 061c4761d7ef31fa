#pragma once

#include <algorithm>
#include <cmath>

// The editor keeps its text in a centred column no wider than the style's line width: the side inset
// grows with the view, but never below a margin.
namespace kelp::ReadableColumn {

inline constexpr double kMinimumSideInset = 32.0; // points
inline constexpr double kVerticalInset = 30.0;    // points

inline double sideInset(double viewWidth, double maxReadableWidth) {
    return std::max((viewWidth - maxReadableWidth) / 2.0, kMinimumSideInset);
}

// Small differences are ignored so that a view resized by a pixel does not relayout its text.
inline bool shouldChange(double currentInset, double newInset) {
    return std::abs(newInset - currentInset) > 0.5;
}

} // namespace kelp::ReadableColumn
