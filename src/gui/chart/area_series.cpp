#include "gui/chart/area_series.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace faultscope {

AreaSeries::AreaSeries(QObject* parent) : Series(parent) {}

void AreaSeries::SetData(std::span<const double> x, std::span<const double> level) {
    SetData(x, SampleColumn(level));
}

void AreaSeries::SetData(std::span<const double> x, const SampleColumn& level) {
    if (x.size() != level.size()) {
        throw std::invalid_argument("AreaSeries: columns differ in length");
    }
    x_ = x;
    level_ = level;
    rectsView_.reset();
    rects_.clear();
    rowsKey_.reset();
    rows_.clear();
    emit changed();
}

void AreaSeries::Clear() {
    SetData(std::span<const double>{}, std::span<const double>{});
}

void AreaSeries::Draw(QPainter& painter, const PlotGeometry& geometry) {
    const PlotView view = PlotView::Of(geometry);
    if (rectsView_ != view) {
        rects_ = FillRects(geometry);
        rectsView_ = view;
    }
    if (rects_.empty()) {
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color());
    painter.drawRects(rects_.data(), static_cast<int>(rects_.size()));
}

const std::vector<int>& AreaSeries::RowsOf(const PlotGeometry& geometry) {
    const AxisMapping toRow = geometry.YMapping();
    const double topLimit = std::floor(geometry.FirstRow()) - 1.0;
    const int bottomRow = static_cast<int>(std::floor(geometry.LastRow()));
    const RowsKey key = {toRow.start, toRow.min, toRow.scale, topLimit,
                         static_cast<double>(bottomRow)};
    if (rowsKey_ == key && rows_.size() == level_.size()) {
        return rows_;
    }
    rows_.resize(level_.size());
    // Read in pieces, so that the scratch space stays small for any length.
    constexpr std::size_t kPiece = 4096;
    std::array<double, kPiece> levels{};
    for (std::size_t first = 0; first < rows_.size(); first += kPiece) {
        const std::size_t n = std::min(kPiece, rows_.size() - first);
        level_.Read(first, std::span(levels).first(n));
        for (std::size_t k = 0; k < n; ++k) {
            const double y = std::max(toRow(levels[k]), topLimit);
            // A level below the plot, or not a number, marks nothing.
            rows_[first + k] = y <= bottomRow + 0.5 ? CeilPixel(y - 0.5) : kNoRow;
        }
    }
    rowsKey_ = key;
    return rows_;
}

std::vector<QRect> AreaSeries::FillRects(const PlotGeometry& geometry) {
    const double left = geometry.PixelToX(geometry.FirstColumn());
    const double right = geometry.PixelToX(geometry.LastColumn() + 1.0);
    auto first = std::lower_bound(x_.begin(), x_.end(), left) - x_.begin();
    auto last = std::upper_bound(x_.begin(), x_.end(), right) - x_.begin();
    first = std::max<std::ptrdiff_t>(first - 1, 0);
    last = std::min<std::ptrdiff_t>(last + 1, static_cast<std::ptrdiff_t>(x_.size()));
    const int firstColumn = static_cast<int>(std::ceil(geometry.FirstColumn()));
    const int lastColumn = static_cast<int>(std::floor(geometry.LastColumn()));
    const int bottomRow = static_cast<int>(std::floor(geometry.LastRow()));
    if (last - first < 2 || lastColumn < firstColumn) {
        return {};
    }
    // The highest level reached in each pixel column, as the row it fills from. A column takes
    // the steps whose span holds its centre, and a step narrower than a pixel still takes the
    // column it starts in, so that a short pulse stays visible however far out the view is.
    const AxisMapping toColumn = geometry.XMapping();
    const std::vector<int>& rows = RowsOf(geometry);
    // The columns of every step first, in a loop without branches.
    const auto count = static_cast<std::size_t>(last - first);
    std::vector<double> columns(count);
    for (std::size_t k = 0; k < count; ++k) {
        columns[k] = std::clamp(toColumn(x_[static_cast<std::size_t>(first) + k]),
                                firstColumn - 1.0, lastColumn + 2.0);
    }
    // Two spare slots on each side take the marks of steps beyond the plot, so that the ends of
    // a step are marked without a test; only the columns between them are walked.
    constexpr int kSpare = 2;
    std::vector<int> tops(static_cast<std::size_t>(lastColumn - firstColumn + 1 + 2 * kSpare),
                          bottomRow + 1);
    const auto top = [&](int c) -> int& {
        return tops[static_cast<std::size_t>(c - firstColumn + kSpare)];
    };
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const double start = columns[k];
        const double end = columns[k + 1];
        if (!(end > start)) {
            continue;
        }
        const int row = rows[static_cast<std::size_t>(first) + k];
        int c0 = CeilPixel(start - 0.5);
        int c1 = CeilPixel(end - 0.5) - 1;
        // Chosen, not branched on: where steps and columns are about as wide, either is as likely.
        const bool narrow = c1 < c0;
        const int startColumn = FloorPixel(start);
        c0 = narrow ? startColumn : c0;
        c1 = narrow ? startColumn : c1;
        // Both ends lie within the spare slots: start within [first - 1, last + 2], so c0 and a
        // narrow step's column too, and c1 within [first - 2, last + 1].
        top(c0) = std::min(top(c0), row);
        top(c1) = std::min(top(c1), row);
        const int inFirst = std::max(c0 + 1, firstColumn);
        const int inLast = std::min(c1 - 1, lastColumn);
        for (int c = inFirst; c <= inLast; ++c) {
            top(c) = std::min(top(c), row);
        }
    }
    // Columns of one level make one rectangle, which the raster engine fills in wide spans.
    std::vector<QRect> rects;
    for (int c = firstColumn; c <= lastColumn;) {
        int end = c + 1;
        while (end <= lastColumn && top(end) == top(c)) {
            ++end;
        }
        if (top(c) <= bottomRow) {
            rects.emplace_back(c, top(c), end - c, bottomRow - top(c) + 1);
        }
        c = end;
    }
    return rects;
}

}  // namespace faultscope
