#include "core/harmonics/sliding_dft_set.h"

#include <algorithm>

namespace faultscope {
namespace {

// The kept sums hold about 32 bytes per sample of their window: at most 64 MiB in all.
constexpr std::size_t kMaxKeptSamples = std::size_t{2} << 20;

}  // namespace

SlidingDft& SlidingDftSet::FindSlot(std::size_t length, std::size_t end) {
    if (const auto found = slots_.find(length); found != slots_.end()) {
        found->second.lastEnd = end;
        Remember(length, found->second);
        return *found->second.dft;
    }
    while (!slots_.empty() && keptSamples_ + length > kMaxKeptSamples) {
        DropLeastRecent();
    }
    keptSamples_ += length;
    Slot& slot = slots_[length];
    slot.dft = std::make_unique<SlidingDft>(y_, length);
    slot.lastEnd = end;
    Remember(length, slot);
    return *slot.dft;
}

// Sums whose last window ended a whole window length ago would be computed afresh anyway.
void SlidingDftSet::DropUnreachable(std::size_t end) {
    windowsSinceSweep_ = 0;
    last_ = nullptr;
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (end - it->second.lastEnd >= it->first) {
            keptSamples_ -= it->first;
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
}

void SlidingDftSet::DropLeastRecent() {
    const auto oldest = std::min_element(slots_.begin(), slots_.end(), [](auto& a, auto& b) {
        return a.second.lastEnd < b.second.lastEnd;
    });
    keptSamples_ -= oldest->first;
    slots_.erase(oldest);
    last_ = nullptr;
}

}  // namespace faultscope
