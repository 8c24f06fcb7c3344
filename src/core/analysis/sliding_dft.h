#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "core/analysis/harmonics.h"
#include "core/analysis/sliding_maximum.h"

namespace faultscope {

// The one-cycle sums of one window length N, carried from a window to the next one with
//     S_h(e + 1) = exp(-j h θ) · S_h(e) + y[e + 1] − y[e + 1 − N],
// so that a step costs the same whatever N. The rounding errors of the steps add up, so the
// sums are computed afresh from the window after a few thousand steps, and earlier when the
// error they may carry could reach 1e-10 of the largest value in the window (a loud signal
// followed by a quiet one). A window of exact zeros gives exact zeros.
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
        if (end_ != kNoWindow && end == end_ + 1 && length_ > 1) {
            Step();
            Check(end);
        } else if (end != end_) {
            MoveTo(end);
        }
        Normalise(sums);
    }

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

    // Infinite and not-a-number samples count as infinitely large.
    static double Magnitude(double v) noexcept {
        return std::isfinite(v) ? std::fabs(v) : std::numeric_limits<double>::infinity();
    }

    void MoveTo(std::size_t end);
    void Recompute(std::size_t end);
    // After a step to `end`: the sums of a window of zeros are exact zeros, and sums that may
    // carry too much rounding are computed afresh.
    void Check(std::size_t end) {
        if (nonZero_ == 0) {
            ZeroSums();
        } else if (!IsTrustworthy()) {
            Recompute(end);
        }
    }

    void Step() noexcept {
        const std::size_t end = end_ + 1;
        const double in = y_[end];
        const double out = y_[end - length_];
        const double change = in - out;
        for (std::size_t h = 0; h < kHarmonics; ++h) {
            const double re = re_[h] * stepCos_[h] + im_[h] * stepSin_[h] + change;
            const double im = im_[h] * stepCos_[h] - re_[h] * stepSin_[h];
            re_[h] = re;
            im_[h] = im;
        }
        nonZero_ += in != 0.0 ? 1 : 0;
        nonZero_ -= out != 0.0 ? 1 : 0;
        nonFinite_ += std::isfinite(in) ? 0 : 1;
        nonFinite_ -= std::isfinite(out) ? 0 : 1;
        magnitudes_.Push(end, Magnitude(in));
        errorBound_ +=
            static_cast<double>(length_) * magnitudes_.Max() + Magnitude(in) + Magnitude(out);
        end_ = end;
        ++stepsSinceRecompute_;
    }

    void ZeroSums() noexcept;

    [[nodiscard]] bool IsTrustworthy() const noexcept {
        // Written so that a bound that is not a number fails too.
        return nonFinite_ == 0 && stepsSinceRecompute_ <= kMaxSteps &&
               errorBound_ <= kErrorBudget * static_cast<double>(length_) * magnitudes_.Max();
    }

    void Normalise(HarmonicSums& sums) const noexcept {
        sums.window = {end_, length_};
        const double scale = 2.0 / static_cast<double>(length_);
        for (std::size_t h = 0; h < kHarmonics; ++h) {
            sums.re[h] = re_[h] * scale;
            sums.im[h] = im_[h] * scale;
        }
    }

    std::span<const double> y_;
    std::size_t length_;
    std::vector<double> cos_;  // cos(mθ), m = 0 … N−1
    std::vector<double> sin_;
    std::array<double, kHarmonics> stepCos_{};  // cos(hθ), sin(hθ) of every harmonic h
    std::array<double, kHarmonics> stepSin_{};
    std::array<double, kHarmonics> re_{};  // unnormalised sums of the window ending at end_
    std::array<double, kHarmonics> im_{};
    std::size_t end_;
    std::size_t stepsSinceRecompute_ = 0;
    std::size_t nonZero_ = 0;    // samples of the window that are not exactly zero
    std::size_t nonFinite_ = 0;  // samples of the window that are infinite or not a number
    double errorBound_ = 0.0;    // in units of the rounding error of one operation
    SlidingMaximum magnitudes_;
};

}  // namespace faultscope
