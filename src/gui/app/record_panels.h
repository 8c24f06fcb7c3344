#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>

#include "core/session/record_loader.h"

class QEvent;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace faultscope {

class FormStateStore;
class RecordDocument;

// The panels of a record window, top to bottom: the time labels over a grip that sizes them,
// the analog strips over a grip that shares the height with the discrete strips, the discrete
// strips, the time line, and the progress of the load, shown alone until the record is. The
// analog panel's share of the window's height and the strip heights are remembered for all
// record windows.
class RecordPanels : public QObject {
    Q_OBJECT

  public:
    // Lays the panels out in `record`, which must have no layout yet. `store` keeps what is
    // remembered; both it and `document` must outlive the panels.
    RecordPanels(QWidget& record, FormStateStore& store, const RecordDocument& document);

    [[nodiscard]] QWidget* LabelPanel() const noexcept { return labelPanel_; }
    // Where the analog strips go: above the grip in the analog panel.
    [[nodiscard]] QWidget* AnalogHost() const noexcept { return analogHost_; }
    [[nodiscard]] QWidget* DiscretePanel() const noexcept { return discretePanel_; }
    [[nodiscard]] QWidget* TimeLinePanel() const noexcept { return timeLinePanel_; }

    // The strip heights last remembered.
    [[nodiscard]] int StoredAnalogStripHeight() const;
    [[nodiscard]] int StoredDiscreteStripHeight() const;
    // Remembers the strip heights that are known (above zero).
    void StoreStripHeights(int analog, int discrete);

    // The load's progress bar counts the lines of a record of `lastSample` samples.
    void StartCounting(std::uint32_t lastSample);
    void ShowLinesRead(std::int64_t linesRead);
    // Names the step of the load in the progress bar's text.
    void ShowStep(LoadStep step);
    // Counts the formula channels made so far.
    void ShowFormulasMade(std::size_t done, std::size_t total);

    // Hides the progress and shows the strips, the analog panel at its remembered share.
    void ShowRecord();
    // Shows the label panel, then fits it to labels `labelsHeight` high.
    void ShowLabelPanel();
    void FitLabelPanel(int labelsHeight);

    [[nodiscard]] bool AnalogVisible() const;
    [[nodiscard]] bool DiscreteVisible() const;
    // The analog panel hides only while the discrete one shows, and the other way round.
    void SetAnalogVisible(bool visible);
    void SetDiscreteVisible(bool visible);
    // Keeps the analog panel at its share when the window's height changes.
    void RecordResized();

  signals:
    // "Отмена" under the progress bar.
    void cancelClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildLabelPanel();
    void BuildStripPanels();
    void BuildProgressPanel();
    // The mouse on the label grip sizes the label panel.
    bool LabelGripEvent(QEvent* event);
    // The mouse on the split grip moves the border between the analog and discrete panels.
    bool SplitGripEvent(QEvent* event);
    void ApplyAnalogShare();
    void StoreAnalogShare();
    void SetAnalogPanelHeight(int height);
    // The room the analog panel may take: what the time line and the labels leave.
    [[nodiscard]] int AnalogRoom() const;
    [[nodiscard]] int OuterHeight() const;
    [[nodiscard]] int LabelPanelHeight() const;

    QWidget& record_;
    FormStateStore& store_;
    const RecordDocument& document_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* labelPanel_ = nullptr;
    QWidget* labelGrip_ = nullptr;
    QWidget* analogPanel_ = nullptr;
    QWidget* analogHost_ = nullptr;
    QWidget* splitGrip_ = nullptr;
    QWidget* discretePanel_ = nullptr;
    QWidget* timeLinePanel_ = nullptr;
    QWidget* progressPanel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    // The analog panel's part of the window's height.
    double analogShare_ = 0.5;
    std::uint32_t lastSample_ = 0;
    bool splitDragging_ = false;
    bool labelGripDragging_ = false;
};

}  // namespace faultscope
