#pragma once

#include "gui/views/phasor_legend_row.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/fault/phasor_math.h"
#include "gui/views/phasor_source.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace faultscope {

class ArrowSeries;
class Chart;
class PointSeries;
class PolylineSeries;
class ShapeSeries;
class AnalogStrip;
class AnalogStripList;
struct PlotGeometry;

// The vector diagram of a record: one arrow per shown analog channel from the centre of a square
// chart, its direction the angle of the fundamental at the cursor and its length the RMS of the
// fundamental (or the instantaneous value), angles relative to a base channel when one is
// ticked in the legend. It follows the record cursor while its box is ticked. Ctrl+C copies its
// picture. The zone dialog draws a zone characteristic into ZoneSeries and ZoneDropOffSeries and
// the polygon being entered into PolygonSeries.
// Formerly TfrmRoundOscil.
class PhasorDiagram : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kMaxRows = 128;

    explicit PhasorDiagram(QWidget* parent = nullptr);
    ~PhasorDiagram() override;

    void SetUseCurrentValue(bool value);
    // Builds the legend from the visible strips of the list and draws; false (the caller then
    // discards the window) when no strip is visible.
    [[nodiscard]] bool SetCharts(AnalogStripList* stripList);
    // Redraws for the strips' current cursor sample.
    void CursorChangePos();
    // Rebuilds the legend from the strips visible now; false when none is.
    bool UpdateChart();
    [[nodiscard]] double GetMaxValue() const;
    void SetMaxMinAxisValue(double max);
    // The zones button: asks for the diagram's zone dialog.
    void RequestZones();
    // Whether the diagram redraws at every move of the cursor ("Следовать за курсором").
    [[nodiscard]] bool FollowsCursor() const noexcept;

    [[nodiscard]] Chart* ChartWidget() const noexcept { return chart_; }
    [[nodiscard]] ArrowSeries* PhasorArrows() const noexcept { return phasorArrows_; }
    [[nodiscard]] ShapeSeries* Circle() const noexcept { return circle_; }
    // The zone's boundary, and the same boundary with every radius × 1.05.
    [[nodiscard]] PointSeries* ZoneSeries() const noexcept { return zoneSeries_; }
    [[nodiscard]] PointSeries* ZoneDropOffSeries() const noexcept { return zoneDropOffSeries_; }
    [[nodiscard]] PolylineSeries* PolygonSeries() const noexcept { return polygonSeries_; }
    [[nodiscard]] QToolButton* LegendButton() const noexcept { return legendButton_; }
    [[nodiscard]] QToolButton* ZonesButton() const noexcept { return zonesButton_; }
    [[nodiscard]] const std::vector<PhasorLegendRow*>& Items() const noexcept { return items_; }
    [[nodiscard]] int BaseArrow() const noexcept { return baseArrow_; }

  signals:
    // The window is closing; the document forgets it.
    void closed(faultscope::PhasorDiagram* diagram);
    // The zones button was pressed: the diagram's zone dialog should show.
    void zonesRequested(faultscope::PhasorDiagram* diagram);
    // Rebuilt with no shown channel left: the diagram has nothing to show and should close.
    void emptied(faultscope::PhasorDiagram* diagram);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildChart();
    void BuildSeries();
    void BuildLegend();
    // Finds the legend's width that cuts no row, and gives it to a shown legend.
    void FitLegend();
    void ShowLegendWhole();
    [[nodiscard]] bool Shown(std::size_t k,
                             const std::vector<std::optional<PhasorReading>>& readings) const;
    [[nodiscard]] static double Magnitude(const PhasorLegendRow& item,
                                          const PhasorReading& reading);
    [[nodiscard]] static QuantityKind KindOf(const PhasorLegendRow& item);
    void BuildButtons();
    void ClearLegend();
    void BaseArrowChange(PhasorLegendRow* item, bool checked);
    void SetAngleView(AngleMode view);
    void ToggleLegend();
    void phasorPanelResized();
    void DrawAxisLabels(QPainter& painter, const PlotGeometry& geometry);
    void CopyPicture();
    void ChartMousePress(QPointF pos, Qt::MouseButton button);
    void ChartMouseMove(QPointF pos);
    void ChartMouseRelease(QPointF pos, Qt::MouseButton button);
    // Each item's reading at its strip's cursor, in the order of the items: read once per redraw.
    [[nodiscard]] std::vector<std::optional<PhasorReading>> ReadItems() const;
    [[nodiscard]] double MaxMagnitude(
        const std::vector<std::optional<PhasorReading>>& readings) const;

    QSplitter* splitter_ = nullptr;
    QWidget* phasorPanel_ = nullptr;
    Chart* chart_ = nullptr;
    ArrowSeries* phasorArrows_ = nullptr;
    ArrowSeries* axisArrows_ = nullptr;
    ShapeSeries* axisCross_ = nullptr;
    ShapeSeries* diagonalCross_ = nullptr;
    ShapeSeries* circle_ = nullptr;
    PointSeries* zoneSeries_ = nullptr;
    PointSeries* zoneDropOffSeries_ = nullptr;
    PolylineSeries* polygonSeries_ = nullptr;
    QWidget* legendPanel_ = nullptr;
    QScrollArea* legendScroll_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QRadioButton* fullTurnButton_ = nullptr;
    QRadioButton* halfTurnButton_ = nullptr;
    QToolButton* legendButton_ = nullptr;
    QToolButton* refreshButton_ = nullptr;
    QToolButton* zonesButton_ = nullptr;
    QCheckBox* followCursorBox_ = nullptr;
    QLabel* cursorTimeLabel_ = nullptr;
    QPointer<AnalogStripList> analogStrips_;
    std::vector<PhasorLegendRow*> items_;
    int baseArrow_ = -1;
    int legendWidth_ = 0;  // the width FitLegend found for the legend
    bool useCurrentValue_ = true;
    // Mouse zoom (right button) and pan (middle button) until the next redraw.
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF dragStart_;
};

}  // namespace faultscope
