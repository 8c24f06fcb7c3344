#include "gui/app/record_panels.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/settings/form_state_store.h"
#include "gui/document/record_document.h"
#include "gui/views/time_label_list.h"

namespace faultscope {
namespace {

// Keys of what the panels remember in the settings.
constexpr char kAnalogShareKey[] = "ADPnlRatio";
constexpr char kAnalogStripHeightKey[] = "AFrameGeight";
constexpr char kDiscreteStripHeightKey[] = "DFrameGeight";

constexpr int kTimeLineHeight = 90;
constexpr int kGripHeight = 3;
// Far above the discrete panel's 1, so the analog panel fills up to its ceiling first.
constexpr int kAnalogStretch = 1000;
constexpr int kTimeLabelHeight = 28;
// Below the label strips: the grip and the panel's bottom margin.
constexpr int kTimeLabelExtra = 6;

QWidget* Panel(const char* name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return panel;
}

QWidget* Grip(const char* name, QWidget* parent, QObject* filter) {
    auto* grip = new QWidget(parent);
    grip->setObjectName(name);
    grip->setFixedHeight(kGripHeight);
    grip->setCursor(Qt::SplitVCursor);
    grip->installEventFilter(filter);
    parent->layout()->addWidget(grip);
    return grip;
}

}  // namespace

RecordPanels::RecordPanels(QWidget& record, FormStateStore& store, const RecordDocument& document)
    : record_(record), store_(store), document_(document), layout_(new QVBoxLayout(&record)) {
    analogShare_ = store_.ReadFloat(kAnalogShareKey, 0.0);
    if (analogShare_ == 0.0) {
        analogShare_ = 0.5;
    }
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    BuildLabelPanel();
    BuildStripPanels();
    BuildProgressPanel();
    layout_->addWidget(labelPanel_);
    layout_->addWidget(analogPanel_);
    layout_->addWidget(discretePanel_, 1);
    layout_->addWidget(timeLinePanel_);
    layout_->addWidget(progressPanel_, 1);
    for (QWidget* w : {analogPanel_, discretePanel_, timeLinePanel_}) {
        w->hide();
    }
}

void RecordPanels::BuildLabelPanel() {
    labelPanel_ = Panel("pnlTimeLabel", &record_);
    labelPanel_->setContentsMargins(0, 0, 0, 2);
    labelPanel_->setFixedHeight(kTimeLabelHeight);
    labelGrip_ = Grip("pnlTResize", labelPanel_, this);
    labelPanel_->hide();
}

void RecordPanels::BuildStripPanels() {
    analogPanel_ = Panel("pnlA", &record_);
    analogHost_ = Panel("pnlAFrame", analogPanel_);
    analogPanel_->layout()->addWidget(analogHost_);
    splitGrip_ = Grip("pnlResize", analogPanel_, this);
    discretePanel_ = Panel("pnlD", &record_);
    timeLinePanel_ = Panel("pnlTimeLine", &record_);
    timeLinePanel_->setFixedHeight(kTimeLineHeight);
}

void RecordPanels::BuildProgressPanel() {
    progressPanel_ = Panel("pnlProgress", &record_);
    progressBar_ = new QProgressBar(progressPanel_);
    progressBar_->setObjectName("pb");
    progressBar_->setFixedSize(161, 25);
    progressBar_->setFormat(QStringLiteral("%p%"));
    auto* progress = static_cast<QVBoxLayout*>(progressPanel_->layout());
    progress->addStretch(1);
    progress->addWidget(progressBar_, 0, Qt::AlignHCenter);
    cancelButton_ = new QPushButton(QStringLiteral("Отмена"), progressPanel_);
    cancelButton_->setObjectName("btnCancel");
    connect(cancelButton_, &QPushButton::clicked, this, &RecordPanels::cancelClicked);
    progress->addSpacing(6);
    progress->addWidget(cancelButton_, 0, Qt::AlignHCenter);
    progress->addStretch(1);
}

int RecordPanels::StoredAnalogStripHeight() const {
    return store_.ReadInteger(kAnalogStripHeightKey, 100);
}

int RecordPanels::StoredDiscreteStripHeight() const {
    return store_.ReadInteger(kDiscreteStripHeightKey, 12);
}

void RecordPanels::StoreStripHeights(int analog, int discrete) {
    if (analog > 0) {
        store_.WriteInteger(kAnalogStripHeightKey, analog);
    }
    if (discrete > 0) {
        store_.WriteInteger(kDiscreteStripHeightKey, discrete);
    }
}

void RecordPanels::StartCounting(std::uint32_t lastSample) {
    lastSample_ = lastSample;
    progressBar_->setRange(0, static_cast<int>(std::min<std::uint32_t>(lastSample, INT_MAX / 2)));
    progressBar_->setValue(0);
}

void RecordPanels::ShowLinesRead(std::int64_t linesRead) {
    if (lastSample_ == 0) {
        return;
    }
    const double share = static_cast<double>(linesRead) / lastSample_;
    progressBar_->setValue(static_cast<int>(std::lround(share * progressBar_->maximum())));
}

void RecordPanels::ShowStep(LoadStep step) {
    switch (step) {
        case LoadStep::Reading:
            progressBar_->setFormat(QStringLiteral("%p%"));
            break;
        case LoadStep::Harmonics:
            progressBar_->setValue(progressBar_->maximum());
            progressBar_->setFormat(QStringLiteral("Расчёт гармоник…"));
            break;
        case LoadStep::Finishing:
            progressBar_->setValue(progressBar_->maximum());
            progressBar_->setFormat(QStringLiteral("Построение графиков…"));
            break;
    }
}

void RecordPanels::ShowFormulasMade(std::size_t done, std::size_t total) {
    progressBar_->setRange(0, static_cast<int>(std::min<std::size_t>(total, INT_MAX)));
    progressBar_->setValue(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
    progressBar_->setFormat(QStringLiteral("Формульные каналы: %v из %m"));
}

void RecordPanels::ShowRecord() {
    progressPanel_->hide();
    analogPanel_->show();
    discretePanel_->show();
    timeLinePanel_->show();
    ApplyAnalogShare();
    timeLinePanel_->setContentsMargins(0, 0, 16, 0);
}

void RecordPanels::ShowLabelPanel() {
    labelPanel_->show();
}

void RecordPanels::FitLabelPanel(int labelsHeight) {
    labelPanel_->setFixedHeight(labelsHeight + kTimeLabelExtra);
}

int RecordPanels::LabelPanelHeight() const {
    return labelPanel_->isVisibleTo(&record_) ? labelPanel_->height() : 0;
}

int RecordPanels::OuterHeight() const {
    const QWidget* frame = qobject_cast<const QMdiSubWindow*>(record_.parentWidget());
    return frame != nullptr ? frame->height() : record_.height();
}

int RecordPanels::AnalogRoom() const {
    return std::max(kGripHeight, record_.height() - kTimeLineHeight - LabelPanelHeight());
}

void RecordPanels::ApplyAnalogShare() {
    if (!discretePanel_->isVisibleTo(&record_)) {
        return;
    }
    const int wanted = static_cast<int>(std::lround(analogShare_ * OuterHeight()));
    SetAnalogPanelHeight(std::clamp(wanted, kGripHeight, AnalogRoom()));
}

void RecordPanels::SetAnalogPanelHeight(int height) {
    // A ceiling rather than a fixed height: the window may still shrink below it (to fit the
    // screen, cascade or tile), and the analog panel then gives up room first.
    analogPanel_->setMinimumHeight(kGripHeight);
    analogPanel_->setMaximumHeight(height);
    layout_->setStretchFactor(analogPanel_, kAnalogStretch);
}

void RecordPanels::StoreAnalogShare() {
    const int outer = OuterHeight();
    if (outer > 0) {
        analogShare_ = static_cast<double>(analogPanel_->height()) / outer;
        store_.WriteFloat(kAnalogShareKey, analogShare_);
    }
}

bool RecordPanels::AnalogVisible() const {
    return analogPanel_->isVisibleTo(&record_);
}

bool RecordPanels::DiscreteVisible() const {
    return discretePanel_->isVisibleTo(&record_);
}

void RecordPanels::SetAnalogVisible(bool visible) {
    if (visible == AnalogVisible()) {
        return;
    }
    if (visible) {
        analogPanel_->show();
    } else if (DiscreteVisible()) {
        analogPanel_->hide();
    }
}

void RecordPanels::SetDiscreteVisible(bool visible) {
    if (visible == DiscreteVisible()) {
        return;
    }
    if (visible) {
        layout_->setStretchFactor(analogPanel_, 0);
        splitGrip_->show();
        discretePanel_->show();
        ApplyAnalogShare();
    } else if (AnalogVisible()) {
        StoreAnalogShare();
        discretePanel_->hide();
        analogPanel_->setMinimumHeight(0);
        analogPanel_->setMaximumHeight(QWIDGETSIZE_MAX);
        layout_->setStretchFactor(analogPanel_, 1);
        splitGrip_->hide();
    }
}

void RecordPanels::RecordResized() {
    if (AnalogVisible()) {
        ApplyAnalogShare();
    }
}

bool RecordPanels::eventFilter(QObject* watched, QEvent* event) {
    if (watched == labelGrip_) {
        return LabelGripEvent(event);
    }
    if (watched == splitGrip_) {
        return SplitGripEvent(event);
    }
    return QObject::eventFilter(watched, event);
}

bool RecordPanels::LabelGripEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            labelGripDragging_ = true;
            return true;
        case QEvent::MouseMove:
            if (labelGripDragging_) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const int total =
                    document_.TimeLabels() != nullptr ? document_.TimeLabels()->TotalH() : 0;
                const int y = labelPanel_->mapFromGlobal(mouse->globalPosition().toPoint()).y();
                labelPanel_->setFixedHeight(
                    std::clamp(y, kGripHeight + 3, total + kGripHeight + 3));
            }
            return true;
        case QEvent::MouseButtonRelease:
            labelGripDragging_ = false;
            return true;
        default:
            return false;
    }
}

bool RecordPanels::SplitGripEvent(QEvent* event) {
    // The event is a mouse event only for the mouse types: cast it there and nowhere else.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            splitDragging_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            return true;
        case QEvent::MouseMove:
            if (splitDragging_) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint inA = analogPanel_->mapFromGlobal(mouse->globalPosition().toPoint());
                SetAnalogPanelHeight(std::clamp(inA.y(), kGripHeight, AnalogRoom()));
                StoreAnalogShare();
            }
            return true;
        case QEvent::MouseButtonRelease:
            splitDragging_ = false;
            return true;
        default:
            return false;
    }
}

}  // namespace faultscope
