#include "core/harmonics/harmonic_fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "core/harmonics/sliding_dft_set.h"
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

// Writes the drawing columns a block of samples at a time: each column's squared moduli, square
// roots and roundings run in one loop over the block and are appended to it. The numbers are
// HarmonicRms rounded by DrawingValue, bit for bit.
class DrawingWriter {
  public:
    DrawingWriter(HarmonicColumns& out, HarmonicColumns::Set drawn) : out_(out), drawn_(drawn) {}

    void Add(const SumsBlock& block, std::size_t count) {
        const bool overGap = std::ranges::any_of(
            block.overGap.begin(), block.overGap.begin() + static_cast<std::ptrdiff_t>(count),
            std::identity());
        for (std::size_t k = 0; k < kHarmonicOrders.size(); ++k) {
            if (!HarmonicColumns::Holds(drawn_, k)) {
                continue;
            }
            const std::array<double, SumsBlock::kSize>& re = block.re[k];
            const std::array<double, SumsBlock::kSize>& im = block.im[k];
            for (std::size_t j = 0; j < count; ++j) {
                power_[j] = re[j] * re[j] + im[j] * im[j];
            }
            for (std::size_t j = 0; overGap && j < count; ++j) {
                if (block.overGap[j]) {
                    power_[j] = std::numeric_limits<double>::quiet_NaN();
                }
            }
            for (std::size_t j = 0; j < count; ++j) {
                rounded_[j] = DrawingRms(power_[j]);
            }
            DrawingColumn& column = out_.Column(k);
            column.insert(column.end(), rounded_.begin(),
                          rounded_.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }

  private:
    HarmonicColumns& out_;
    HarmonicColumns::Set drawn_;
    std::array<double, SumsBlock::kSize> power_{};
    std::array<float, SumsBlock::kSize> rounded_{};
};

// The sums of slot `j` of a block.
HarmonicSums SumsOf(const SumsBlock& block, std::size_t j) noexcept {
    HarmonicSums sums{block.window[j]};
    for (std::size_t h = 0; h < kHarmonicOrders.size(); ++h) {
        sums.re[h] = block.re[h][j];
        sums.im[h] = block.im[h][j];
    }
    sums.overGap = block.overGap[j];
    return sums;
}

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

    // How many samples from `point` on, at most `limit`, have the windows At gives for them
    // without a new division, of `window`'s length and each ending one sample after the last:
    // `window` is At(point), and the count is at least 1.
    [[nodiscard]] std::size_t Run(std::size_t point, const HarmonicWindow& window,
                                  std::size_t limit) const noexcept {
        const std::size_t count = xMs_.size();
        if (count < 2 || window.length != length_) {
            return 1;
        }
        std::size_t k = 1;
        for (; k < limit; ++k) {
            const std::size_t p = point + k;
            const std::size_t later = p + 1 < count ? p + 1 : p;
            const double spacing = xMs_[later] - xMs_[later - 1];
            const std::size_t end = p < length_ ? p + length_ : p;
            if (!(spacing >= low_ && spacing <= high_) || end != window.end + k || end >= count) {
                break;
            }
        }
        return k;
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

// The sliding analysis of every sample in order, a block of samples at a time: `visit` gets the
// index of the block's first sample, the number of its samples and their sums. The input is
// checked already.
template <typename VisitBlock>
void Slide(std::span<const double> xMs, std::span<const double> y, double frequency,
           std::string_view channelId, ProgressPump* pump, std::span<const std::size_t> gaps,
           const VisitBlock& visit) {
    const std::size_t count = y.size();
    const double period = (1.0 / frequency) * 1000.0;
    SlidingDftSet sliding(y);
    WindowWalk windows(xMs, period, channelId);
    // Kept off the stack: a block is about 20 KiB.
    const auto block = std::make_unique<SumsBlock>();
    for (std::size_t first = 0; first < count; first += SumsBlock::kSize) {
        const std::size_t size = std::min(SumsBlock::kSize, count - first);
        for (std::size_t j = 0; j < size;) {
            const HarmonicWindow window = windows.At(first + j);
            if (IsFullWindow(window, count)) {
                const std::size_t run = windows.Run(first + j, window, size - j);
                sliding.SumsRun(window, run, *block, j);
                j += run;
            } else {
                for (std::size_t h = 0; h < kHarmonicOrders.size(); ++h) {
                    block->re[h][j] = 0.0;
                    block->im[h][j] = 0.0;
                }
                block->window[j] = window;
                ++j;
            }
        }
        for (std::size_t j = 0; j < size; ++j) {
            const HarmonicWindow& window = block->window[j];
            bool over = false;
            if (!gaps.empty() && window.length > 0) {
                const auto next = std::ranges::lower_bound(gaps, window.end + 1 - window.length);
                over = next != gaps.end() && *next <= window.end;
            }
            block->overGap[j] = over;
        }
        visit(first, size, *block);
        if (pump != nullptr) {
            for (std::size_t j = 0; j < size; ++j) {
                pump->Tick(static_cast<std::int64_t>(first + j + 1));
            }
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
            // Kept off the stack with its 3 KiB of scratch.
            const auto writer = std::make_unique<DrawingWriter>(*to.drawing, to.drawn);
            const bool others = to.fundamental != nullptr || to.trace != nullptr;
            Slide(xMs, y, frequency, options.channelId, options.pump, options.gapSamples,
                  [&](std::size_t first, std::size_t size, const SumsBlock& block) {
                      writer->Add(block, size);
                      for (std::size_t j = 0; others && j < size; ++j) {
                          Store(SumsOf(block, j), first + j, to);
                      }
                  });
        } else {
            Slide(xMs, y, frequency, options.channelId, options.pump, options.gapSamples,
                  [&to](std::size_t first, std::size_t size, const SumsBlock& block) {
                      for (std::size_t j = 0; j < size; ++j) {
                          Store(SumsOf(block, j), first + j, to);
                      }
                  });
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
    Slide(xMs, y, frequency, channelId, pump, gapSamples,
          [&visit](std::size_t first, std::size_t size, const SumsBlock& block) {
              for (std::size_t j = 0; j < size; ++j) {
                  visit(first + j, SumsOf(block, j));
              }
          });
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
