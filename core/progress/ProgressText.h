#pragma once
// What a progress display says: the percentage done and, once the rate can be judged, the time
// left at the rate so far ("42%, 1 min 20 s left"). Shared by the window's bar and the command
// line's progress line.
#include <cmath>
#include <string>

namespace vellamy {

// The time left is shown only after this much of the task and of the clock, so that the first
// moments (reading inputs, a slow start) do not give wild figures.
constexpr double kLeastFractionForEstimate = 0.01;
constexpr double kLeastSecondsForEstimate = 1.0;

// "45 s", "3 min 5 s", "2 h 10 min": rounded up, so a task never shows "0 s left".
inline std::string DurationText(double seconds) {
    const long long whole = static_cast<long long>(std::ceil(seconds));
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min";
}

inline std::string ProgressText(double fraction, double elapsedSeconds) {
    if (!(fraction >= 0)) fraction = 0;  // also a NaN
    if (fraction > 1) fraction = 1;
    std::string text = std::to_string(static_cast<int>(std::floor(100 * fraction))) + "%";
    if (fraction >= kLeastFractionForEstimate && fraction < 1 && elapsedSeconds >= kLeastSecondsForEstimate)
        text += ", " + DurationText(elapsedSeconds * (1 - fraction) / fraction) + " left";
    return text;
}

}  // namespace vellamy
