#include "core/record/column_arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace faultscope {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageBytes() noexcept {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t RoundUp(std::size_t bytes, std::size_t unit) noexcept {
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

std::size_t ColumnArena::PieceBytes(std::size_t bytes) noexcept {
    return RoundUp(bytes, PageBytes());
}

ColumnArena::ColumnArena(std::size_t bytes) {
    if (bytes == 0 || bytes > std::numeric_limits<std::size_t>::max() / 2) {
        return;
    }
    // One huge page more than asked, so that the room can start on a huge page's boundary.
    const std::size_t room = RoundUp(bytes, kHugePage);
    mappedBytes_ = room + kHugePage;
    void* mapping = mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) {
        mappedBytes_ = 0;
        return;
    }
    mapping_ = static_cast<std::byte*>(mapping);
    const auto start = reinterpret_cast<std::uintptr_t>(mapping_);
    base_ = reinterpret_cast<std::byte*>(RoundUp(start, kHugePage));
    size_ = PieceBytes(bytes);
#ifdef MADV_HUGEPAGE
    static_cast<void>(madvise(base_, room, MADV_HUGEPAGE));
#endif
}

ColumnArena::~ColumnArena() {
    if (mapping_ != nullptr) {
        munmap(mapping_, mappedBytes_);
    }
}

void* ColumnArena::Take(std::size_t bytes) noexcept {
    if (base_ == nullptr || bytes == 0 || bytes > size_) {
        return nullptr;
    }
    const std::size_t piece = PieceBytes(bytes);
    std::size_t used = used_.load(std::memory_order_relaxed);
    do {
        if (piece > size_ - used) {
            return nullptr;
        }
    } while (!used_.compare_exchange_weak(used, used + piece, std::memory_order_relaxed));
    return base_ + used;
}

void ColumnArena::Give(void* piece, std::size_t bytes) noexcept {
    if (bytes == 0) {
        return;
    }
    // Zeroed pages come back on a later write; nothing hands the piece out again.
    static_cast<void>(madvise(piece, PieceBytes(bytes), MADV_DONTNEED));
}

}  // namespace faultscope
