#include "core/harmonics/sliding_dft.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace faultscope {

SlidingDft::SlidingDft(std::span<const double> y, std::size_t length)
    : y_(y),
      length_(length),
      cos_(length),
      sin_(length),
      run_(std::max<std::size_t>(length / 2, 1)) {
    const double theta = (360.0 / static_cast<double>(length)) * (std::numbers::pi / 180.0);
    for (std::size_t m = 0; m < length; ++m) {
        cos_[m] = std::cos(static_cast<double>(m) * theta);
        sin_[m] = std::sin(static_cast<double>(m) * theta);
    }
    for (std::size_t h = 0; h < kHarmonics; ++h) {
        stepCos_[h] = std::cos(kHarmonicOrders[h] * theta);
        stepSin_[h] = std::sin(kHarmonicOrders[h] * theta);
    }
}

void SlidingDft::SumsRun(std::size_t end, std::size_t count, SumsBlock& out, std::size_t slot) {
    if (count == 0) {
        return;
    }
    Reach(end);
    const double scale = 2.0 / static_cast<double>(length_);
    Walk walk = walk_;
    for (std::size_t j = 0;; ++j) {
        for (std::size_t h = 0; h < kHarmonics; ++h) {
            out.re[h][slot + j] = walk.re[h] * scale;
            out.im[h][slot + j] = walk.im[h] * scale;
        }
        out.window[slot + j] = {walk.end, length_};
        if (j + 1 == count) {
            break;
        }
        if (length_ > 1) {
            Step(walk);
        } else {
            walk = Fresh(walk.end + 1);
        }
        Check(walk);
    }
    walk_ = walk;
}

void SlidingDft::MoveTo(std::size_t end) {
    if (walk_.end != kNoWindow && end > walk_.end && end - walk_.end < length_) {
        while (walk_.end < end) {
            Step(walk_);
        }
    } else {
        walk_ = Fresh(end);
    }
    Check(walk_);
}

SlidingDft::Walk SlidingDft::Fresh(std::size_t end) const {
    const std::size_t first = end + 1 - length_;
    std::array<std::size_t, kHarmonics> phase{};
    std::array<std::size_t, kHarmonics> advance{};
    for (std::size_t h = 0; h < kHarmonics; ++h) {
        advance[h] = static_cast<std::size_t>(kHarmonicOrders[h]) % length_;
    }
    Walk walk;
    for (std::size_t i = first; i <= end; ++i) {
        const double v = y_[i];
        // Position k of the window has the phase h·k·θ, taken modulo the full turn N·θ.
        for (std::size_t h = 0; h < kHarmonics; ++h) {
            phase[h] += advance[h];
            phase[h] -= phase[h] >= length_ ? length_ : 0;
            walk.re[h] += v * cos_[phase[h]];
            walk.im[h] += v * sin_[phase[h]];
        }
        walk.nonZero += v != 0.0 ? 1 : 0;
        walk.nonFinite += std::isfinite(v) ? 0 : 1;
        // The window's last H samples are the run before the first step's.
        double& largest = end - i < run_ ? walk.lastRunMax : walk.olderMax;
        largest = std::max(largest, Magnitude(v));
    }
    walk.end = end;
    walk.errorBound = static_cast<double>(length_) * std::max(walk.lastRunMax, walk.olderMax);
    return walk;
}

}  // namespace faultscope
