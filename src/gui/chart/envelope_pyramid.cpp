#include "gui/chart/envelope_pyramid.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <type_traits>

namespace faultscope {
namespace {

template <typename Blocks, typename Bounds>
void AddBlocks(Bounds& into, const Blocks& blocks, std::size_t first, std::size_t last) noexcept {
    for (std::size_t b = first; b < last; ++b) {
        into.Add(blocks[b]);
    }
}

}  // namespace

EnvelopePyramid::EnvelopePyramid(const SampleColumn& values) : values_(values) {
    if (values_.HasWholeRawValues()) {
        if (values_.kind() == SampleColumn::Kind::Raw16) {
            BuildLevels(levels_.emplace<Levels<std::int16_t>>());
        } else {
            BuildLevels(levels_.emplace<Levels<std::int32_t>>());
        }
    } else if (values_.kind() == SampleColumn::Kind::Float) {
        BuildLevels(levels_.emplace<Levels<float>>());
    } else {
        BuildLevels(levels_.emplace<Levels<double>>());
    }
}

std::shared_ptr<const EnvelopePyramid> EnvelopePyramid::Shared(const SampleColumn& values) {
    // A live pyramid means its column is alive, so no other column can sit at its storage.
    using Key = std::tuple<const void*, std::size_t, SampleColumn::Kind, const std::uint8_t*>;
    static std::mutex mutex;
    static std::map<Key, std::weak_ptr<const EnvelopePyramid>> pyramids;
    const Key key{values.Storage(), values.size(), values.kind(), values.GapStorage()};
    const std::lock_guard lock(mutex);
    std::erase_if(pyramids, [](const auto& entry) { return entry.second.expired(); });
    if (auto held = pyramids[key].lock()) {
        return held;
    }
    auto made = std::make_shared<const EnvelopePyramid>(values);
    pyramids[key] = made;
    return made;
}

template <typename T>
std::vector<EnvelopePyramid::Bounds<T>> EnvelopePyramid::FirstLevel() const {
    const std::size_t blocks = (values_.size() + kFirstBlock - 1) / kFirstBlock;
    std::vector<Bounds<T>> level(blocks);
    // In pieces, so that the scratch space stays small for any length.
    constexpr std::size_t kPiece = 4096;
    if constexpr (std::is_integral_v<T>) {
        std::vector<std::int32_t> lo(kPiece);
        std::vector<std::int32_t> hi(kPiece);
        for (std::size_t b = 0; b < blocks; b += kPiece) {
            const std::size_t n = std::min(kPiece, blocks - b);
            values_.WholeBlockBounds(b * kFirstBlock, kFirstBlock, std::span(lo).first(n),
                                     std::span(hi).first(n));
            for (std::size_t k = 0; k < n; ++k) {
                if (lo[k] <= hi[k]) {
                    level[b + k] = {static_cast<T>(lo[k]), static_cast<T>(hi[k])};
                }
            }
        }
    } else {
        std::vector<ValueExtent> extents(kPiece);
        for (std::size_t b = 0; b < blocks; b += kPiece) {
            const std::size_t n = std::min(kPiece, blocks - b);
            values_.BlockExtents(b * kFirstBlock, kFirstBlock, std::span(extents).first(n));
            for (std::size_t k = 0; k < n; ++k) {
                if (!extents[k].IsEmpty()) {
                    level[b + k] = {static_cast<T>(extents[k].min), static_cast<T>(extents[k].max)};
                }
            }
        }
    }
    return level;
}

template <typename T>
void EnvelopePyramid::BuildLevels(Levels<T>& levels) const {
    if (values_.size() <= kFirstBlock) {
        return;
    }
    levels.push_back(FirstLevel<T>());
    std::size_t units = levels.back().size();
    while (units > 1) {
        const std::size_t blocks = (units + kFanOut - 1) / kFanOut;
        std::vector<Bounds<T>> upper(blocks);
        const std::vector<Bounds<T>>& below = levels.back();
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::size_t first = b * kFanOut;
            AddBlocks(upper[b], below, first, std::min(units, first + kFanOut));
        }
        levels.push_back(std::move(upper));
        units = blocks;
    }
}

template <typename T>
ValueExtent EnvelopePyramid::ToValues(const Bounds<T>& bounds) const noexcept {
    ValueExtent extent;
    if (bounds.lo > bounds.hi) {
        return extent;
    }
    if constexpr (std::is_integral_v<T>) {
        // a·raw + b is monotonic in raw, so the ends of the raw numbers give the ends of the
        // values, exactly as reading every sample would.
        extent.Add(values_.ScaledValue(bounds.lo));
        extent.Add(values_.ScaledValue(bounds.hi));
    } else {
        extent.Add(static_cast<double>(bounds.lo));
        extent.Add(static_cast<double>(bounds.hi));
    }
    return extent;
}

template <typename T>
void EnvelopePyramid::AddLevelBlocks(const Levels<T>& levels, std::size_t level, std::size_t first,
                                     std::size_t last, Bounds<T>& bounds) noexcept {
    // Climb while a whole block of the next level fits, taking the ragged blocks on the way.
    for (;; ++level) {
        const std::vector<Bounds<T>>& blocks = levels[level];
        const std::size_t upperFirst = (first + kFanOut - 1) / kFanOut;
        const std::size_t upperLast = last / kFanOut;
        if (level + 1 >= levels.size() || upperFirst >= upperLast) {
            AddBlocks(bounds, blocks, first, last);
            return;
        }
        AddBlocks(bounds, blocks, first, upperFirst * kFanOut);
        AddBlocks(bounds, blocks, upperLast * kFanOut, last);
        first = upperFirst;
        last = upperLast;
    }
}

template <typename T>
ValueExtent EnvelopePyramid::QueryLevels(const Levels<T>& levels, std::size_t first,
                                         std::size_t last) const noexcept {
    // The first level's whole blocks inside the range; the ragged ends are read sample by sample.
    const std::size_t upperFirst = (first + kFirstBlock - 1) / kFirstBlock;
    const std::size_t upperLast = last / kFirstBlock;
    if (levels.empty() || upperFirst >= upperLast) {
        return values_.Extent(first, last);
    }
    ValueExtent extent = values_.Extent(first, upperFirst * kFirstBlock);
    extent.Add(values_.Extent(upperLast * kFirstBlock, last));
    Bounds<T> bounds;
    AddLevelBlocks(levels, 0, upperFirst, upperLast, bounds);
    extent.Add(ToValues(bounds));
    return extent;
}

template <typename T>
void EnvelopePyramid::RangeExtentsOf(const Levels<T>& levels, std::span<const std::size_t> starts,
                                     std::span<ValueExtent> out,
                                     std::span<std::uint8_t> calm) const noexcept {
    const std::size_t n = out.size();
    std::fill(calm.begin(), calm.end(), std::uint8_t{0});
    // The level whose blocks fit at least four times into a typical range: the whole blocks of a
    // range then reach nearly everything it holds, and the blocks around its ends seldom more.
    const std::size_t typical = (starts[n] - starts[0]) / n;
    if (levels.empty() || typical < 4 * kFirstBlock) {
        for (std::size_t k = 0; k < n; ++k) {
            out[k] = Query(starts[k], starts[k + 1]);
        }
        return;
    }
    std::size_t top = 0;
    std::size_t topBlock = kFirstBlock;
    while (top + 1 < levels.size() && typical >= 4 * topBlock * kFanOut) {
        ++top;
        topBlock *= kFanOut;
    }
    const auto within = [](const Bounds<T>& inner, const Bounds<T>& outer) {
        // An empty inner block (lo > hi at the type's ends) lies within anything.
        return outer.lo <= inner.lo && inner.hi <= outer.hi;
    };
    // What a range is known to reach: raw bounds, and the values of samples read one by one.
    struct Reach {
        Bounds<T> bounds;
        ValueExtent values;
    };
    // The whole top blocks of range k; none when the range holds no whole one.
    struct Core {
        std::size_t first = 0;
        std::size_t last = 0;
        [[nodiscard]] bool IsWhole() const noexcept { return first < last; }
    };
    const auto coreOf = [&](std::size_t k, Reach& reach) {
        const Core core{(starts[k] + topBlock - 1) / topBlock, starts[k + 1] / topBlock};
        reach = {};
        if (core.IsWhole()) {
            AddLevelBlocks(levels, top, core.first, core.last, reach.bounds);
        } else {
            reach.values = Query(starts[k], starts[k + 1]);
        }
        return core;
    };
    // The parts of ranges `left` and `right` around their common boundary `at`, outside their
    // whole top blocks, added to their reaches: from the top level down, the blocks around the
    // boundary are first compared with what both ranges reach without them, and the samples are
    // read only when some level's blocks there reach further. True when they never had to be.
    const auto meet = [&](std::size_t at, Reach& left, Reach& right) {
        std::size_t block = topBlock;
        std::size_t outerLow = 0;
        std::size_t outerHigh = 0;
        for (std::size_t level = top + 1; level-- > 0; block /= kFanOut) {
            const std::vector<Bounds<T>>& blocks = levels[level];
            // The blocks of this level holding samples at - 1 and at.
            const std::size_t low = (at - 1) / block;
            const std::size_t high = std::min(at / block + 1, blocks.size());
            if (level < top) {
                AddBlocks(left.bounds, blocks, outerLow * kFanOut, low);
                AddBlocks(right.bounds, blocks, high, std::min(outerHigh * kFanOut, blocks.size()));
            }
            Bounds<T> around;
            AddBlocks(around, blocks, low, high);
            if (within(around, left.bounds) && within(around, right.bounds)) {
                return true;
            }
            outerLow = low;
            outerHigh = high;
        }
        left.values.Add(values_.Extent(outerLow * kFirstBlock, at));
        right.values.Add(values_.Extent(at, std::min(outerHigh * kFirstBlock, size())));
        return false;
    };
    // The samples of a range outside its whole top blocks, read exactly: from `from` up to them,
    // and from them up to `to`.
    const auto readHead = [&](const Core& core, Reach& reach, std::size_t from) {
        if (core.IsWhole()) {
            reach.values.Add(Query(from, core.first * topBlock));
        }
    };
    const auto readTail = [&](const Core& core, Reach& reach, std::size_t to) {
        if (core.IsWhole()) {
            reach.values.Add(Query(core.last * topBlock, to));
        }
    };
    const auto finish = [&](const Reach& reach) {
        ValueExtent extent = ToValues(reach.bounds);
        extent.Add(reach.values);
        return extent;
    };
    // The top blocks at the boundaries lie far apart on a long record: ask for those a few ranges
    // ahead while this one is worked out, so that their cache misses overlap.
    constexpr std::size_t kAhead = 8;
    const std::vector<Bounds<T>>& topBlocks = levels[top];
    const auto prefetch = [&](std::size_t k) {
        if (k <= n && starts[k] / topBlock < topBlocks.size()) {
            __builtin_prefetch(topBlocks.data() + starts[k] / topBlock);
        }
    };
    for (std::size_t k = 0; k < std::min(kAhead, n + 1); ++k) {
        prefetch(k);
    }
    Reach previousReach;
    Core previous = coreOf(0, previousReach);
    readHead(previous, previousReach, starts[0]);
    for (std::size_t k = 1; k < n; ++k) {
        prefetch(k + kAhead);
        Reach reach;
        const Core core = coreOf(k, reach);
        const std::size_t boundary = starts[k];
        if (previous.IsWhole() && core.IsWhole()) {
            calm[k] = meet(boundary, previousReach, reach) ? 1 : 0;
        } else {
            readTail(previous, previousReach, boundary);
            readHead(core, reach, boundary);
        }
        out[k - 1] = finish(previousReach);
        previousReach = reach;
        previous = core;
    }
    readTail(previous, previousReach, starts[n]);
    out[n - 1] = finish(previousReach);
}

ValueExtent EnvelopePyramid::Query(std::size_t first, std::size_t last) const noexcept {
    last = std::min(last, values_.size());
    if (first >= last) {
        return {};
    }
    return std::visit([&](const auto& levels) { return QueryLevels(levels, first, last); },
                      levels_);
}

void EnvelopePyramid::RangeExtents(std::span<const std::size_t> starts, std::span<ValueExtent> out,
                                   std::span<std::uint8_t> calm) const noexcept {
    if (out.empty() || starts.size() != out.size() + 1 || calm.size() != starts.size() ||
        starts.back() > size() || !std::is_sorted(starts.begin(), starts.end())) {
        std::fill(calm.begin(), calm.end(), std::uint8_t{0});
        for (std::size_t k = 0; k < out.size() && k + 1 < starts.size(); ++k) {
            out[k] = Query(starts[k], starts[k + 1]);
        }
        return;
    }
    std::visit([&](const auto& levels) { RangeExtentsOf(levels, starts, out, calm); }, levels_);
}

std::size_t EnvelopePyramid::LevelBytes() const noexcept {
    return std::visit(
        [](const auto& levels) {
            std::size_t bytes = 0;
            for (const auto& level : levels) {
                bytes += level.size() * sizeof(level.front());
            }
            return bytes;
        },
        levels_);
}

}  // namespace faultscope
