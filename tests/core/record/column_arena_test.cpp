#include "core/record/column_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace faultscope {
namespace {

using Column = std::vector<float, ArenaAllocator<float>>;

TEST(ColumnArena, CutsWholePagesUntilFullThenLeavesColumnsToTheHeap) {
    constexpr std::size_t kSamples = 300'000;  // not a whole number of pages
    const std::size_t piece = ColumnArena::PieceBytes(kSamples * sizeof(float));
    ASSERT_GE(piece, kSamples * sizeof(float));
    auto arena = std::make_shared<ColumnArena>(2 * piece);

    std::vector<Column> columns;
    for (int c = 0; c < 3; ++c) {
        columns.emplace_back(ArenaAllocator<float>(arena));
        columns.back().reserve(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i) {
            columns.back().push_back(static_cast<float>(c * kSamples + i));
        }
    }
    EXPECT_TRUE(arena->Holds(columns[0].data()));
    EXPECT_TRUE(arena->Holds(columns[1].data()));
    EXPECT_FALSE(arena->Holds(columns[2].data())) << "the third column does not fit";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(columns[1].data()) -
                  reinterpret_cast<std::uintptr_t>(columns[0].data()),
              piece);

    // The columns keep the arena: their values outlive the handle it was made with.
    const std::weak_ptr<ColumnArena> watch = arena;
    arena.reset();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        ASSERT_EQ(columns[c].front(), static_cast<float>(c * kSamples));
        ASSERT_EQ(columns[c].back(), static_cast<float>(c * kSamples + kSamples - 1));
    }

    // A copy goes to the heap; a move takes the arena's memory along.
    const Column copy = columns[0];
    EXPECT_EQ(copy, columns[0]);
    EXPECT_EQ(copy.get_allocator().Arena(), nullptr);
    Column moved = std::move(columns[1]);
    EXPECT_EQ(moved.get_allocator().Arena(), watch.lock());
    EXPECT_EQ(moved[1], static_cast<float>(kSamples + 1));

    // Cleared columns give their memory back; the arena goes with the last of them.
    moved = Column();
    columns.clear();
    EXPECT_TRUE(watch.expired());
}

TEST(ColumnArena, ThreadsTakeDistinctPieces) {
    constexpr std::size_t kPieces = 64;
    constexpr std::size_t kBytes = 10'000;
    ColumnArena arena(kPieces * ColumnArena::PieceBytes(kBytes));
    std::vector<void*> taken(kPieces);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < 2; ++t) {
            threads.emplace_back([&, t] {
                for (std::size_t i = t; i < kPieces; i += 2) {
                    taken[i] = arena.Take(kBytes);
                }
            });
        }
    }
    EXPECT_EQ(arena.Take(1), nullptr) << "the arena is full";
    std::vector<std::uintptr_t> starts;
    for (void* p : taken) {
        ASSERT_NE(p, nullptr);
        starts.push_back(reinterpret_cast<std::uintptr_t>(p));
    }
    std::ranges::sort(starts);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i] - starts[i - 1], ColumnArena::PieceBytes(kBytes));
    }
}

}  // namespace
}  // namespace faultscope
