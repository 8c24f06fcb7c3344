#pragma once

#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

namespace faultscope {

// One mapping that the result columns of an analysis are cut from, back to back. Columns of a
// few hundred kilobytes each, allocated one by one, would each get memory of their own, mapped
// 4 KiB at a time on its first write; cut from one mapping they share its 2 MiB huge pages where
// the system offers them on request, and a virtual machine maps a huge page about as fast as a
// small one. A piece given back returns its pages to the system at once; the mapping goes when
// the arena does, which its columns' allocators keep alive.
class ColumnArena {
  public:
    // Room for pieces of `bytes` in all, each counted as PieceBytes. Reserves address space
    // only: memory is taken as the pieces are written.
    explicit ColumnArena(std::size_t bytes);
    ~ColumnArena();
    ColumnArena(const ColumnArena&) = delete;
    ColumnArena& operator=(const ColumnArena&) = delete;

    // The room a piece of `bytes` takes: whole pages, so that giving it back frees its memory.
    [[nodiscard]] static std::size_t PieceBytes(std::size_t bytes) noexcept;

    // A fresh piece of `bytes` (page-aligned), or nullptr when the arena has no room left or the
    // system gave it no mapping. Safe to call from several threads.
    [[nodiscard]] void* Take(std::size_t bytes) noexcept;
    // Returns the memory of a piece Take gave; the piece is not handed out again.
    void Give(void* piece, std::size_t bytes) noexcept;
    [[nodiscard]] bool Holds(const void* data) const noexcept {
        const auto* p = static_cast<const std::byte*>(data);
        return base_ != nullptr && p >= base_ && p < base_ + size_;
    }

  private:
    std::byte* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mappedBytes_ = 0;
    std::byte* mapping_ = nullptr;
    std::atomic<std::size_t> used_{0};
};

// An allocator that takes memory from a ColumnArena while it has room, and from the heap
// otherwise (and always when it has no arena). Copies of a container go to the heap: only the
// container the arena was given to shares it, and moves take it along.
template <typename T>
class ArenaAllocator {
  public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    ArenaAllocator() noexcept = default;
    explicit ArenaAllocator(std::shared_ptr<ColumnArena> arena) noexcept
        : arena_(std::move(arena)) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept  // NOLINT: rebinding is implicit
        : arena_(other.Arena()) {}

    [[nodiscard]] T* allocate(std::size_t n) {
        if (arena_ != nullptr && n <= std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            if (void* piece = arena_->Take(n * sizeof(T))) {
                return static_cast<T*>(piece);
            }
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* data, std::size_t n) noexcept {
        if (arena_ != nullptr && arena_->Holds(data)) {
            arena_->Give(data, n * sizeof(T));
        } else {
            std::allocator<T>().deallocate(data, n);
        }
    }
    [[nodiscard]] ArenaAllocator select_on_container_copy_construction() const noexcept {
        return {};
    }

    [[nodiscard]] const std::shared_ptr<ColumnArena>& Arena() const noexcept { return arena_; }

    friend bool operator==(const ArenaAllocator& a, const ArenaAllocator& b) noexcept {
        return a.arena_ == b.arena_;
    }

  private:
    std::shared_ptr<ColumnArena> arena_;
};

}  // namespace faultscope
