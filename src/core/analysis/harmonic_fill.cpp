#include "core/analysis/harmonic_fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "core/analysis/sliding_dft_set.h"
#include "core/record/progress.h"

namespace faultscope {
namespace {

// The columns one fill writes: any of the drawing columns, the fundamental in double and the
// trace.
struct FillTargets {
    HarmonicColumns* drawing = nullptr;
    HarmonicColumns::Set drawn = HarmonicColumns::kAll;
    FundamentalColumns* fundamental = nullptr;
    HarmonicTraceColumns* trace = nullptr;
    std::shared_ptr<ColumnArena> arena;
};

// The drawing columns are appended to a block at a time (DrawingWriter): reserved, never zeroed.
void ResizeColumns(const FillTargets& to, std::size_t count) {
    if (to.drawing != nullptr) {
        to.drawing->Clear(to.drawn);
        if (count > 0) {
            const std::shared_ptr<ColumnArena> arena =
                to.arena != nullptr ? to.arena
                                    : MakeDrawingArena(std::popcount(unsigned{to.drawn}), count);
            to.drawing->Reserve(count, to.drawn, arena);
        }
    }
    if (to.fundamental != nullptr) {
        to.fundamental->rms.assign(count, 0.0);
        to.fundamental->angle.assign(count, 0.0);
    }
    if (to.trace != nullptr) {
        to.trace->windowEnd.assign(count, 0);
        to.trace->re1.assign(count, 0.0);
        to.trace->im1.assign(count, 0.0);
    }
}

// DrawingValue of an RMS, which is never negative: a not-a-number stays one, as std::min keeps its
// first argument when the comparison fails. Branch-free, so a block's loop is vectorised.
float DrawingRms(double power) noexcept {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::min(std::sqrt(0.5 * power), kLargest));
}

// Writes the drawing columns a block of samples at a time: the squared moduli of a block are
// gathered first, then each column's square roots and roundings run in one loop and are appended
// to it. The numbers are HarmonicRms rounded by DrawingValue, bit for bit.
class DrawingWriter {
  public:
    DrawingWriter(HarmonicColumns& out, HarmonicColumns::Set drawn) : out_(out), drawn_(drawn) {}

    void Add(const HarmonicSums& sums) {
        for (std::size_t k = 0; k < kHarmonicOrders.size(); ++k) {
            power_[k][used_] = sums.overGap ? std::numeric_limits<double>::quiet_NaN()
                                            : sums.re[k] * sums.re[k] + sums.im[k] * sums.im[k];
        }
        if (++used_ == kBlock) {
            Flush();
        }
    }

    void Flush() {
        for (std::size_t k = 0; k < kHarmonicOrders.size(); ++k) {
            if (!HarmonicColumns::Holds(drawn_, k)) {
                continue;
            }
            DrawingColumn& column = out_.Column(k);
            for (std::size_t j = 0; j < used_; ++j) {
                rounded_[j] = DrawingRms(power_[k][j]);
            }
            column.insert(column.end(), rounded_.begin(),
                          rounded_.begin() + static_cast<std::ptrdiff_t>(used_));
        }
        used_ = 0;
    }

  private:
    static constexpr std::size_t kBlock = 512;

    HarmonicColumns& out_;
    HarmonicColumns::Set drawn_;
    std::array<std::array<double, kBlock>, kHarmonicOrders.size()> power_{};
    std::array<float, kBlock> rounded_{};
    std::size_t used_ = 0;
};

// The results other than the drawing columns: the fundamental in double and the trace.
void Store(const HarmonicSums& sums, std::size_t i, const FillTargets& to) {
    // The arctangent costs more than the rest of a sample; only formulas read the angle.
    if (to.fundamental != nullptr) {
        to.fundamental->rms[i] =
            sums.overGap ? std::numeric_limits<double>::quiet_NaN() : HarmonicRms(sums, 0);
        to.fundamental->angle[i] =
            sums.overGap ? kUndefinedAngle : FundamentalAngle(sums.re[0], sums.im[0]);
    }
    if (to.trace != nullptr) {
        to.trace->windowEnd[i] = sums.window.end;
        to.trace->re1[i] = sums.re[0];
        to.trace->im1[i] = sums.im[0];
    }
}

void CheckInput(std::span<const double> xMs, std::span<const double> y, double frequency,
                std::string_view channelId, bool timesChecked = false) {
    if (xMs.size() != y.size()) {
        throw std::invalid_argument("time and value columns differ in length");
    }
    if (!timesChecked) {
        CheckNominalFrequency(frequency, channelId);
        CheckSampleTimes(xMs, channelId);
    }
}

// The window of every sample in turn. Its length changes only with the spacing, and a spacing
// well inside the range that rounds to the last length gives that length again: the division and
// rounding run again only where the length may change, although spacings computed from sample
// times differ in their last bits from sample to sample.
class WindowWalk {
  public:
    WindowWalk(std::span<const double> xMs, double periodMs, std::string_view channelId)
        : xMs_(xMs), periodMs_(periodMs), channelId_(channelId) {}

    [[nodiscard]] HarmonicWindow At(std::size_t point) {
        const std::size_t count = xMs_.size();
        if (count < 2) {
            return LocateWindow(xMs_, periodMs_, point, channelId_);
        }
        const std::size_t later = point + 1 < count ? point + 1 : point;
        const double spacing = xMs_[later] - xMs_[later - 1];
        // A spacing that is not a number is outside any range and is refused below.
        if (!(spacing >= low_ && spacing <= high_)) {
            const HarmonicWindow window = LocateWindow(xMs_, periodMs_, point, channelId_);
            Remember(window.length, count);
            if (!(spacing >= low_ && spacing <= high_)) {
                low_ = high_ = spacing;
            }
            return window;
        }
        return {point < length_ ? point + length_ : point, length_};
    }

  private:
    // The spacings that round to `length` with a margin of 1e-9 of their own, far beyond the
    // rounding of the quotient; they also make a window shorter than the record.
    void Remember(std::size_t length, std::size_t count) {
        length_ = length;
        low_ = std::numeric_limits<double>::infinity();
        high_ = -low_;
        if (length > 0) {
            constexpr double kMargin = 1e-9;
            const auto n = static_cast<double>(length);
            low_ = std::max(periodMs_ / (n + 0.5), periodMs_ / static_cast<double>(count)) *
                   (1.0 + kMargin);
            high_ = periodMs_ / (n - 0.5) * (1.0 - kMargin);
        }
    }

    std::span<const double> xMs_;
    double periodMs_;
    std::string_view channelId_;
    // Spacings in [low_, high_] give windows of length_.
    double low_ = std::numeric_limits<double>::infinity();
    double high_ = -std::numeric_limits<double>::infinity();
    std::size_t length_ = 0;
};

// The sliding analysis of every sample in order, each sample's sums handed to `visit`; the input
// is checked already.
template <typename Visit>
void Slide(std::span<const double> xMs, std::span<const double> y, double frequency,
           std::string_view channelId, ProgressPump* pump, std::span<const std::size_t> gaps,
           const Visit& visit) {
    const std::size_t count = y.size();
    const double period = (1.0 / frequency) * 1000.0;
    SlidingDftSet sliding(y);
    WindowWalk windows(xMs, period, channelId);
    HarmonicSums sums;
    for (std::size_t i = 0; i < count; ++i) {
        const HarmonicWindow window = windows.At(i);
        if (IsFullWindow(window, count)) {
            sliding.SumsInto(window, sums);
        } else {
            sums = HarmonicSums{window};
        }
        if (!gaps.empty() && window.length > 0) {
            const auto next = std::ranges::lower_bound(gaps, window.end + 1 - window.length);
            sums.overGap = next != gaps.end() && *next <= window.end;
        }
        visit(i, sums);
        if (pump != nullptr) {
            pump->Tick(static_cast<std::int64_t>(i + 1));
        }
    }
}

void Fill(std::span<const double> xMs, std::span<const double> y, double frequency,
          const FillTargets& to, const HarmonicFillOptions& options) {
    ResizeColumns(to, 0);
    CheckInput(xMs, y, frequency, options.channelId, options.timesChecked);
    ResizeColumns(to, y.size());
    try {
        if (to.drawing != nullptr) {
            // Kept off the stack: a block of squared moduli is 16 KiB.
            const auto writer = std::make_unique<DrawingWriter>(*to.drawing, to.drawn);
            const bool others = to.fundamental != nullptr || to.trace != nullptr;
            Slide(xMs, y, frequency, options.channelId, options.pump, options.gapSamples,
                  [&](std::size_t i, const HarmonicSums& sums) {
                      writer->Add(sums);
                      if (others) {
                          Store(sums, i, to);
                      }
                  });
            writer->Flush();
        } else {
            Slide(xMs, y, frequency, options.channelId, options.pump, options.gapSamples,
                  [&to](std::size_t i, const HarmonicSums& sums) { Store(sums, i, to); });
        }
    } catch (...) {
        // A cancelled load leaves no half-filled columns behind.
        ResizeColumns(to, 0);
        throw;
    }
}

}  // namespace

// √(re² + im²) / √2 as a single square root: no division in the loop, and within a few units of
// roundoff of the defining form.
double HarmonicRms(const HarmonicSums& sums, std::size_t k) noexcept {
    return std::sqrt(0.5 * (sums.re[k] * sums.re[k] + sums.im[k] * sums.im[k]));
}

void CheckHarmonicAnalysis(std::span<const double> xMs, double frequency,
                           std::string_view channelId) {
    CheckNominalFrequency(frequency, channelId);
    CheckSampleTimes(xMs, channelId);
    const double period = (1.0 / frequency) * 1000.0;
    for (std::size_t i = 0; i < xMs.size(); ++i) {
        static_cast<void>(LocateWindow(xMs, period, i, channelId));
    }
}

void VisitHarmonicSums(std::span<const double> xMs, std::span<const double> y, double frequency,
                       const HarmonicSumsVisitor& visit, std::string_view channelId,
                       ProgressPump* pump, std::span<const std::size_t> gapSamples) {
    CheckInput(xMs, y, frequency, channelId);
    Slide(xMs, y, frequency, channelId, pump, gapSamples, visit);
}

std::vector<std::size_t> GapSamples(const SampleColumn& column) {
    std::vector<std::size_t> gaps;
    // Counting runs on vectors; most channels have no gap at all.
    if (column.HasNoGapFlags() || column.CountGaps() == 0) {
        return gaps;
    }
    for (std::size_t i = 0; i < column.size(); ++i) {
        if (column.IsGap(i)) {
            gaps.push_back(i);
        }
    }
    return gaps;
}

void FillHarmonics(std::span<const double> xMs, std::span<const double> y, double frequency,
                   HarmonicColumns& out, const HarmonicFillOptions& options) {
    Fill(xMs, y, frequency,
         {&out, options.drawn, options.fundamental, options.trace, options.arena}, options);
}

void FillFundamental(std::span<const double> xMs, std::span<const double> y, double frequency,
                     FundamentalColumns& out, const HarmonicFillOptions& options) {
    Fill(xMs, y, frequency, {nullptr, HarmonicColumns::kAll, &out, options.trace, nullptr},
         options);
}

std::shared_ptr<ColumnArena> MakeDrawingArena(std::size_t columns, std::size_t samples) {
    // Below a huge page in all, the columns gain nothing from sharing a mapping.
    constexpr std::size_t kLeastBytes = std::size_t{2} << 20;
    if (columns == 0 || samples > std::numeric_limits<std::size_t>::max() / sizeof(float)) {
        return nullptr;
    }
    const std::size_t piece = ColumnArena::PieceBytes(samples * sizeof(float));
    if (piece > std::numeric_limits<std::size_t>::max() / columns ||
        piece * columns < kLeastBytes) {
        return nullptr;
    }
    return std::make_shared<ColumnArena>(piece * columns);
}

float DrawingValue(double value) noexcept {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::isnan(value) ? value : std::clamp(value, -kLargest, kLargest));
}

}  // namespace faultscope
