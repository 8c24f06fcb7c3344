#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "core/harmonics/harmonics.h"

namespace faultscope {

// The sums of consecutive windows, a block of them at a time: the normalised sums of slot j are
// re[h][j] and im[h][j], for a consumer that works on each harmonic's numbers side by side.
struct SumsBlock {
    static constexpr std::size_t kSize = 256;
    std::array<std::array<double, kSize>, kHarmonicOrders.size()> re;
    std::array<std::array<double, kSize>, kHarmonicOrders.size()> im;
    std::array<HarmonicWindow, kSize> window;
    std::array<bool, kSize> overGap;
};

// The one-cycle sums of one window length N, carried from a window to the next one with
//     S_h(e + 1) = exp(-j h θ) · S_h(e) + y[e + 1] − y[e + 1 − N],
// so that a step costs the same whatever N. The rounding errors of the steps add up, so the
// sums are computed afresh from the window after a few thousand steps, and earlier when the
// error they may carry could reach 1e-10 of the largest value in the window (a loud signal
// followed by a quiet one). A window of exact zeros gives exact zeros.
//
// The largest value of the window is bounded from both sides by the largest values of the
// samples in runs of H = ⌊N/2⌋, counted from the last fresh computation: the current run and the
// one before it lie inside the window and give a lower bound; with the run before those, they
// cover the window and give an upper bound. The error bound grows with the upper one and is held
// against the lower one, at the cost of a comparison per step.
class SlidingDft {
  public:
    SlidingDft(std::span<const double> y, std::size_t length);

    // The normalised sums of the window of `length` samples that ends at sample `end`
    // (length - 1 <= end < y.size()).
    [[nodiscard]] HarmonicSums SumsAt(std::size_t end) {
        HarmonicSums sums;
        SumsInto(end, sums);
        return sums;
    }
    // The same, written into `sums` (its overGap left as it is), for a loop over every sample:
    // the step to the next sample is inline.
    void SumsInto(std::size_t end, HarmonicSums& sums) {
        Reach(end);
        sums.window = {walk_.end, length_};
        const double scale = 2.0 / static_cast<double>(length_);
        for (std::size_t h = 0; h < kHarmonics; ++h) {
            sums.re[h] = walk_.re[h] * scale;
            sums.im[h] = walk_.im[h] * scale;
        }
    }
    // The sums of the `count` windows that end at `end`, `end + 1`, …, the same numbers as
    // SumsInto gives one by one, written to the slots `slot`, `slot + 1`, … of `out` (the
    // windows' overGap left as they are).
    void SumsRun(std::size_t end, std::size_t count, SumsBlock& out, std::size_t slot);

  private:
    static constexpr std::size_t kHarmonics = kHarmonicOrders.size();
    static constexpr std::size_t kNoWindow = static_cast<std::size_t>(-1);
    // A fresh computation at least this often, whatever the error bound says.
    static constexpr std::size_t kMaxSteps = 4096;
    // One step rounds each sum by at most about 8 units of roundoff of (|S| + |in| + |out|), and
    // |S| <= N · max. Normalised by 2 / N, the error stays below 1e-10 · max while the bound,
    // counted in those units, stays below this budget times N · max.
    static constexpr double kErrorBudget =
        1e-10 / (2.0 * 8.0 * std::numeric_limits<double>::epsilon() / 2.0);

    // Where the sums stand: kept in one value, so that a loop of steps works on a copy the
    // compiler holds in registers.
    struct Walk {
        std::array<double, kHarmonics> re{};  // unnormalised sums of the window ending at end
        std::array<double, kHarmonics> im{};
        std::size_t end = kNoWindow;
        std::size_t stepsSinceRecompute = 0;
        std::size_t nonZero = 0;    // samples of the window that are not exactly zero
        std::size_t nonFinite = 0;  // samples of the window that are infinite or not a number
        double errorBound = 0.0;    // in units of the rounding error of one operation
        // The largest magnitudes of the samples in the current run of H (runFill of them so far),
        // in the run before it, and in the part of the window before that.
        double runMax = 0.0;
        double lastRunMax = 0.0;
        double olderMax = 0.0;
        std::size_t runFill = 0;
    };

    // Infinite and not-a-number samples count as infinitely large.
    static double Magnitude(double v) noexcept {
        return std::isfinite(v) ? std::fabs(v) : std::numeric_limits<double>::infinity();
    }

    // Brings the sums to the window ending at `end`.
    void Reach(std::size_t end) {
        if (walk_.end != kNoWindow && end == walk_.end + 1 && length_ > 1) {
            Step(walk_);
            Check(walk_);
        } else if (end != walk_.end) {
            MoveTo(end);
        }
    }
    void MoveTo(std::size_t end);
    // The sums of the window ending at `end`, computed from its samples.
    [[nodiscard]] Walk Fresh(std::size_t end) const;
    // After a step: the sums of a window of zeros are exact zeros, and sums that may carry too
    // much rounding are computed afresh.
    void Check(Walk& walk) {
        if (walk.nonZero == 0) {
            walk.re.fill(0.0);
            walk.im.fill(0.0);
            walk.stepsSinceRecompute = 0;
            walk.errorBound = 0.0;
        } else if (!IsTrustworthy(walk)) {
            walk = Fresh(walk.end);
        }
    }

    void Step(Walk& walk) noexcept {
        const std::size_t end = walk.end + 1;
        const double in = y_[end];
        const double out = y_[end - length_];
        const double change = in - out;
        for (std::size_t h = 0; h < kHarmonics; ++h) {
            const double re = walk.re[h] * stepCos_[h] + walk.im[h] * stepSin_[h] + change;
            const double im = walk.im[h] * stepCos_[h] - walk.re[h] * stepSin_[h];
            walk.re[h] = re;
            walk.im[h] = im;
        }
        walk.nonZero += in != 0.0 ? 1 : 0;
        walk.nonZero -= out != 0.0 ? 1 : 0;
        walk.nonFinite += std::isfinite(in) ? 0 : 1;
        walk.nonFinite -= std::isfinite(out) ? 0 : 1;
        const double loudness = Magnitude(in);
        if (walk.runFill == run_) {
            walk.olderMax = walk.lastRunMax;
            walk.lastRunMax = walk.runMax;
            walk.runMax = 0.0;
            walk.runFill = 0;
        }
        walk.runMax = std::max(walk.runMax, loudness);
        ++walk.runFill;
        const double largest = std::max(std::max(walk.olderMax, walk.lastRunMax), walk.runMax);
        walk.errorBound += static_cast<double>(length_) * largest + loudness + Magnitude(out);
        walk.end = end;
        ++walk.stepsSinceRecompute;
    }

    [[nodiscard]] bool IsTrustworthy(const Walk& walk) const noexcept {
        // Written so that a bound that is not a number fails too.
        return walk.nonFinite == 0 && walk.stepsSinceRecompute <= kMaxSteps &&
               walk.errorBound <= kErrorBudget * static_cast<double>(length_) *
                                      std::max(walk.lastRunMax, walk.runMax);
    }

    std::span<const double> y_;
    std::size_t length_;
    std::vector<double> cos_;  // cos(mθ), m = 0 … N−1
    std::vector<double> sin_;
    std::array<double, kHarmonics> stepCos_{};  // cos(hθ), sin(hθ) of every harmonic h
    std::array<double, kHarmonics> stepSin_{};
    std::size_t run_;  // H
    Walk walk_;
};

}  // namespace faultscope
