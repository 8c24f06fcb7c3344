#include "core/analysis/sliding_dft.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace faultscope {

SlidingDft::SlidingDft(std::span<const double> y, std::size_t length)
    : y_(y), length_(length), cos_(length), sin_(length), end_(kNoWindow), magnitudes_(length) {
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

void SlidingDft::MoveTo(std::size_t end) {
    if (end_ != kNoWindow && end > end_ && end - end_ < length_) {
        while (end_ < end) {
            Step();
        }
    } else {
        Recompute(end);
    }
    Check(end);
}

void SlidingDft::Recompute(std::size_t end) {
    const std::size_t first = end + 1 - length_;
    std::array<std::size_t, kHarmonics> phase{};
    std::array<std::size_t, kHarmonics> advance{};
    for (std::size_t h = 0; h < kHarmonics; ++h) {
        advance[h] = static_cast<std::size_t>(kHarmonicOrders[h]) % length_;
    }
    re_.fill(0.0);
    im_.fill(0.0);
    nonZero_ = 0;
    nonFinite_ = 0;
    magnitudes_.Clear();
    for (std::size_t i = first; i <= end; ++i) {
        const double v = y_[i];
        // Position k of the window has the phase h·k·θ, taken modulo the full turn N·θ.
        for (std::size_t h = 0; h < kHarmonics; ++h) {
            phase[h] += advance[h];
            phase[h] -= phase[h] >= length_ ? length_ : 0;
            re_[h] += v * cos_[phase[h]];
            im_[h] += v * sin_[phase[h]];
        }
        nonZero_ += v != 0.0 ? 1 : 0;
        nonFinite_ += std::isfinite(v) ? 0 : 1;
        magnitudes_.Push(i, Magnitude(v));
    }
    end_ = end;
    stepsSinceRecompute_ = 0;
    errorBound_ = static_cast<double>(length_) * magnitudes_.Max();
}

void SlidingDft::ZeroSums() noexcept {
    re_.fill(0.0);
    im_.fill(0.0);
    stepsSinceRecompute_ = 0;
    errorBound_ = 0.0;
}

}  // namespace faultscope
