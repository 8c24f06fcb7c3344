#include "gui/chart/line_series.h"

#include <QLineF>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace faultscope {
namespace {

// The same pixels as a row of one-pixel-wide strokes, in fewer rows to fill: neighbouring
// strokes of about the same span share one wide rectangle over their common rows, and only the
// rows a stroke reaches beyond it are filled column by column. Where each column spans several
// cycles of the signal, all strokes span nearly the whole swing and the plot fills in wide
// rows instead of one pixel at a time.
std::vector<QRect> MergeStrokes(const std::vector<QRect>& strokes) {
    std::vector<QRect> rects;
    rects.reserve(strokes.size());
    std::size_t first = 0;
    while (first < strokes.size()) {
        int top = strokes[first].top();
        int bottom = strokes[first].bottom();
        const int least = std::max(1, (bottom - top + 1) - std::max(2, (bottom - top + 1) / 8));
        std::size_t end = first + 1;
        while (end < strokes.size() && strokes[end].left() == strokes[end - 1].left() + 1) {
            const int sharedTop = std::max(top, strokes[end].top());
            const int sharedBottom = std::min(bottom, strokes[end].bottom());
            if (sharedBottom - sharedTop + 1 < least) {
                break;
            }
            top = sharedTop;
            bottom = sharedBottom;
            ++end;
        }
        if (end - first == 1) {
            rects.push_back(strokes[first]);
        } else {
            rects.emplace_back(strokes[first].left(), top, static_cast<int>(end - first),
                               bottom - top + 1);
            for (std::size_t i = first; i < end; ++i) {
                const QRect& stroke = strokes[i];
                if (stroke.top() < top) {
                    rects.emplace_back(stroke.left(), stroke.top(), 1, top - stroke.top());
                }
                if (stroke.bottom() > bottom) {
                    rects.emplace_back(stroke.left(), bottom + 1, 1, stroke.bottom() - bottom);
                }
            }
        }
        first = end;
    }
    return rects;
}

}  // namespace

LineSeries::LineSeries(QObject* parent) : Series(parent) {}

LineSeries::~LineSeries() = default;

void LineSeries::SetData(std::span<const double> x, std::span<const double> y,
                         std::span<const std::uint8_t> gaps) {
    if (!gaps.empty() && gaps.size() != y.size()) {
        throw std::invalid_argument("LineSeries: columns differ in length");
    }
    SetData(x, SampleColumn(y, gaps));
}

void LineSeries::SetData(std::span<const double> x, const SampleColumn& y) {
    if (x.size() != y.size()) {
        throw std::invalid_argument("LineSeries: columns differ in length");
    }
    x_ = x;
    y_ = y;
    pyramid_.reset();
    strokesView_.reset();
    strokes_.clear();
    emit changed();
}

void LineSeries::Clear() {
    SetData({}, {}, {});
}

const EnvelopePyramid& LineSeries::Pyramid() const {
    if (!pyramid_) {
        pyramid_ = EnvelopePyramid::Shared(y_);
    }
    return *pyramid_;
}

ValueExtent LineSeries::Extent() const {
    return Pyramid().Query(0, size());
}

std::size_t LineSeries::FirstIndexFrom(double x, std::size_t from) const noexcept {
    // Gallops from `from` before the binary search: the next column's first sample is near,
    // and a search that stays near touches few cache lines.
    std::size_t low = from;
    std::size_t step = 1;
    while (low + step < x_.size() && x_[low + step] < x) {
        low += step;
        step *= 2;
    }
    const std::size_t high = std::min(low + step + 1, x_.size());
    return static_cast<std::size_t>(std::lower_bound(x_.begin() + low, x_.begin() + high, x) -
                                    x_.begin());
}

std::size_t LineSeries::FirstIndexNear(double x, std::size_t from,
                                       std::size_t guess) const noexcept {
    std::size_t high = std::clamp(guess, from, x_.size());
    if (high < x_.size() && x_[high] < x) {
        return FirstIndexFrom(x, high);
    }
    // The answer is at most `high`: gallop back towards `from`.
    std::size_t step = 1;
    while (high > from) {
        const std::size_t probe = high - std::min(step, high - from);
        if (x_[probe] < x) {
            return static_cast<std::size_t>(
                std::lower_bound(x_.begin() + probe + 1, x_.begin() + high, x) - x_.begin());
        }
        high = probe;
        step *= 2;
    }
    return from;
}

std::pair<std::size_t, std::size_t> LineSeries::VisibleRange(const PlotGeometry& geometry) const {
    // One sample beyond each edge, so that the segments leaving the plot are drawn too.
    std::size_t first = FirstIndexFrom(geometry.PixelToX(geometry.FirstColumn()));
    const double right = geometry.PixelToX(geometry.LastColumn() + 1.0);
    std::size_t last =
        static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), right) - x_.begin());
    first = first > 0 ? first - 1 : 0;
    last = std::min(last + 1, x_.size());
    return {first, last};
}

void LineSeries::Draw(QPainter& painter, const PlotGeometry& geometry) {
    if (x_.empty() || geometry.plot.width() < 1.0 || geometry.plot.height() < 1.0) {
        return;
    }
    const auto [first, last] = VisibleRange(geometry);
    if (first >= last) {
        return;
    }
    painter.setPen(QPen(Color(), Width(), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (static_cast<double>(last - first) > geometry.plot.width()) {
        DrawEnvelope(painter, geometry);
    } else {
        DrawPolyline(painter, geometry, first, last);
    }
}

void LineSeries::DrawPolyline(QPainter& painter, const PlotGeometry& geometry, std::size_t first,
                              std::size_t last) const {
    const AxisMapping toColumn = geometry.XMapping();
    const AxisMapping toRow = geometry.YMapping();
    std::vector<QLineF> lines;
    lines.reserve(last - first);
    QPointF previous;
    bool previousDrawn = false;
    for (std::size_t i = first; i < last; ++i) {
        if (!IsDrawable(i)) {
            previousDrawn = false;
            continue;
        }
        const QPointF point = PixelOf(toColumn, toRow, i);
        if (previousDrawn) {
            lines.emplace_back(previous, point);
        } else if (i + 1 >= last || !IsDrawable(i + 1)) {
            // A lone sample between gaps: one dot, on the pixel a line through it would take.
            const QPointF dot(std::floor(point.x()), std::floor(point.y()));
            lines.emplace_back(dot, dot);
        }
        previous = point;
        previousDrawn = true;
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void LineSeries::DrawEnvelope(QPainter& painter, const PlotGeometry& geometry) const {
    const PlotView view = PlotView::Of(geometry);
    if (strokesView_ != view) {
        strokes_ = EnvelopeStrokes(geometry);
        strokesView_ = view;
    }
    const std::vector<QRect>& strokes = strokes_;
    if (Width() <= 1) {
        // A one-pixel stroke is a one-pixel-wide rectangle, which the raster engine fills row
        // by row straight into memory; as a line it would go through the line stroker.
        const std::vector<QRect> rects = MergeStrokes(strokes);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color());
        painter.drawRects(rects.data(), static_cast<int>(rects.size()));
        return;
    }
    std::vector<QLineF> lines;
    lines.reserve(strokes.size());
    for (const QRect& stroke : strokes) {
        lines.emplace_back(stroke.left(), stroke.top(), stroke.left(), stroke.bottom());
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

namespace {

// The first sample of every pixel column of a plot, and of the column after the last. Every
// strip of a record window draws its curves over the same time column against the same axis, so
// the columns' starts are searched for once and read by every strip after the first: on a record
// of millions of samples each search lands on cold memory, a cache miss per column and curve.
struct ColumnStarts {
    const double* x = nullptr;
    std::size_t size = 0;
    int firstColumn = 0;
    int lastColumn = -1;
    std::array<double, 6> view{};  // the plot's left and width, the axis range and offsets
    std::vector<std::size_t> starts;

    [[nodiscard]] bool Matches(std::span<const double> xs, int first, int last,
                               const std::array<double, 6>& v) const noexcept {
        return x == xs.data() && size == xs.size() && firstColumn == first && lastColumn == last &&
               view == v;
    }
};

// The last few searches: a window shows one time range, a printout or an overview another.
constexpr std::size_t kKeptColumnStarts = 4;

}  // namespace

const std::vector<std::size_t>& LineSeries::ColumnStartsOf(const PlotGeometry& geometry,
                                                           int firstColumn, int lastColumn) const {
    // Drawing happens on one thread; each thread keeps its own searches all the same.
    thread_local std::array<ColumnStarts, kKeptColumnStarts> kept;
    thread_local std::size_t next = 0;
    const std::array<double, 6> view = {geometry.plot.left(),
                                        geometry.plot.width(),
                                        geometry.x->Minimum(),
                                        geometry.x->Maximum(),
                                        static_cast<double>(geometry.x->MinOffset()),
                                        static_cast<double>(geometry.x->MaxOffset())};
    // A column starts at the first sample at or after its left edge. Checked again on every
    // use, two samples a column that the search before left in the cache: a time column freed
    // and another allocated in its place never lends its starts.
    const auto startsHold = [&](const std::vector<std::size_t>& starts) {
        for (std::size_t c = 0; c < starts.size(); ++c) {
            const double edge = geometry.PixelToX(firstColumn + static_cast<double>(c));
            const std::size_t s = starts[c];
            if ((s < x_.size() && !(x_[s] >= edge)) || (s > 0 && !(x_[s - 1] < edge))) {
                return false;
            }
        }
        return true;
    };
    for (const ColumnStarts& k : kept) {
        if (k.Matches(x_, firstColumn, lastColumn, view) && startsHold(k.starts)) {
            return k.starts;
        }
    }
    ColumnStarts& fresh = kept[next];
    next = (next + 1) % kKeptColumnStarts;
    fresh = {x_.data(), x_.size(), firstColumn, lastColumn, view, {}};
    fresh.starts.reserve(static_cast<std::size_t>(lastColumn - firstColumn) + 2);
    std::size_t begin = FirstIndexFrom(geometry.PixelToX(firstColumn));
    fresh.starts.push_back(begin);
    std::size_t perColumn = 0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // Columns hold about as many samples as the one before when the sampling is steady.
        const std::size_t end =
            FirstIndexNear(geometry.PixelToX(column + 1.0), begin, begin + perColumn);
        perColumn = end - begin;
        fresh.starts.push_back(end);
        begin = end;
    }
    return fresh.starts;
}

std::vector<QRect> LineSeries::EnvelopeStrokes(const PlotGeometry& geometry) const {
    const EnvelopePyramid& pyramid = Pyramid();
    const AxisMapping toColumn = geometry.XMapping();
    const AxisMapping toRow = geometry.YMapping();
    const int firstColumn = static_cast<int>(std::ceil(geometry.FirstColumn()));
    const int lastColumn = static_cast<int>(std::floor(geometry.LastColumn()));
    if (lastColumn < firstColumn) {
        return {};
    }
    // Rows beyond these are clipped away whatever their distance, so strokes stop there.
    const double topRow = std::floor(geometry.FirstRow()) - 1.0;
    const double bottomRow = std::floor(geometry.LastRow()) + 1.0;
    const auto row = [&](double value) {
        return static_cast<double>(FloorPixel(std::clamp(value, topRow, bottomRow)));
    };

    // The raster engine runs a line between the centres of its end pixels; follow it so that
    // the strokes meet where the full line would cross from one column into the next. The
    // segment from sample i - 1 to sample i crosses `boundary`; NaN where no segment does.
    const auto crossing = [&](std::size_t i, double boundary) {
        if (i == 0 || i >= x_.size() || !IsDrawable(i - 1) || !IsDrawable(i)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const auto centre = [](const QPointF& p) {
            return QPointF(FloorPixel(p.x()) + 0.5, FloorPixel(p.y()) + 0.5);
        };
        const QPointF from = centre(PixelOf(toColumn, toRow, i - 1));
        const QPointF to = centre(PixelOf(toColumn, toRow, i));
        const double run = to.x() - from.x();
        const double t = run > 0.0 ? std::clamp((boundary - from.x()) / run, 0.0, 1.0) : 1.0;
        return row(from.y() + (to.y() - from.y()) * t);
    };

    const auto columns = static_cast<std::size_t>(lastColumn - firstColumn + 1);
    std::vector<QRect> strokes;
    strokes.reserve(columns);
    const std::vector<std::size_t>& starts = ColumnStartsOf(geometry, firstColumn, lastColumn);
    // Where the samples on both sides of a column boundary lie within both columns' extents, the
    // line's crossing there reaches no row the two strokes do not, and is not worked out.
    std::vector<ValueExtent> extents(columns);
    std::vector<std::uint8_t> calm(starts.size());
    pyramid.RangeExtents(starts, extents, calm);
    double leftCrossing = crossing(starts.front(), firstColumn);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const double boundary = column + 1.0;
        const auto at = static_cast<std::size_t>(column - firstColumn) + 1;
        const std::size_t end = starts[at];
        const double rightCrossing =
            calm[at] != 0 ? std::numeric_limits<double>::quiet_NaN() : crossing(end, boundary);
        ValueExtent rows;
        const ValueExtent& values = extents[at - 1];
        if (!values.IsEmpty()) {
            rows.Add(row(toRow(values.max)));
            rows.Add(row(toRow(values.min)));
        }
        // NaN compares false, so a missing crossing adds nothing.
        if (leftCrossing == leftCrossing) {
            rows.Add(leftCrossing);
        }
        if (rightCrossing == rightCrossing) {
            rows.Add(rightCrossing);
        }
        if (!rows.IsEmpty()) {
            const int top = static_cast<int>(rows.min);
            strokes.emplace_back(column, top, 1, static_cast<int>(rows.max) - top + 1);
        }
        leftCrossing = rightCrossing;
    }
    return strokes;
}

}  // namespace faultscope
