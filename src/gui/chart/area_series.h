#pragma once

#include "core/record/sample_column.h"
#include "gui/chart/series.h"

#include <QRect>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace faultscope {

// A stepped area over columns owned elsewhere: from each x to the next the level of the first
// holds, and everything below it down to the plot's bottom is filled. The fill is clipped to
// the plot, so a level far below the visible range shows as nothing.
class AreaSeries : public Series {
    Q_OBJECT

  public:
    explicit AreaSeries(QObject* parent = nullptr);

    // The columns must outlive the series, or be handed again after they change. x ascends.
    // Throws std::invalid_argument when the lengths differ.
    void SetData(std::span<const double> x, std::span<const double> level);
    // The same with the levels read through a column view (scaled states, say).
    void SetData(std::span<const double> x, const SampleColumn& level);
    void Clear();
    [[nodiscard]] std::size_t size() const noexcept { return x_.size(); }

    void Draw(QPainter& painter, const PlotGeometry& geometry) override;

  private:
    [[nodiscard]] std::vector<QRect> FillRects(const PlotGeometry& geometry);
    // The row each step's level fills from, kNoRow where it lies below the plot or is not a
    // number; kept while the vertical axis and the plot's rows stay.
    [[nodiscard]] const std::vector<int>& RowsOf(const PlotGeometry& geometry);
    static constexpr int kNoRow = std::numeric_limits<int>::max();
    using RowsKey = std::array<double, 5>;

    std::span<const double> x_;
    SampleColumn level_;
    // The fill of the last view drawn: painting it again (the cursor moved, a window was
    // uncovered) reads no samples. Reset with the columns.
    std::optional<PlotView> rectsView_;
    std::vector<QRect> rects_;
    std::optional<RowsKey> rowsKey_;
    std::vector<int> rows_;
};

}  // namespace faultscope
