#include "gui/app/record_tools.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/fault/zone_points_file.h"
#include "gui/app/window_fit.h"
#include "gui/dialogs/channel_visibility_window.h"
#include "gui/dialogs/event_list_window.h"
#include "gui/dialogs/fault_location_dialog.h"
#include "gui/dialogs/impedance_window.h"
#include "gui/dialogs/label_values_window.h"
#include "gui/dialogs/zone_dialog.h"
#include "gui/document/record_document.h"
#include "gui/views/phasor_diagram.h"
#include "gui/views/time_label.h"
#include "gui/views/time_line.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {
namespace {

// Shown when a vector diagram is asked for, or left, with no analog channel shown.
constexpr char kNoChannelText[] = "Не выбрано не одного канала";
// Between a tool and the record's edge.
constexpr int kToolMargin = 8;

}  // namespace

struct RecordTools::Row {
    RecordTool tool;
    QWidget* (RecordTools::*make)(QObject* subject);
    Placement placement;
    // Hidden while another record is active or this one is minimised.
    bool followsRecord;
};

const RecordTools::Row RecordTools::kRows[] = {
    {RecordTool::Zones, &RecordTools::MakeZones, Placement::BesideSubject, true},
    {RecordTool::Events, &RecordTools::MakeEvents, Placement::TopRight, true},
    {RecordTool::Impedance, &RecordTools::MakeImpedance, Placement::TopRight, true},
    {RecordTool::FaultLocation, &RecordTools::MakeFaultLocation, Placement::TopRight, true},
    {RecordTool::LabelValues, &RecordTools::MakeLabelValues, Placement::TopRight, true},
    {RecordTool::Visibility, &RecordTools::MakeVisibility, Placement::AsMade, false},
};

void BringToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

std::vector<ZoneOutline> OpenZones(const RecordDocument& document) {
    std::vector<ZoneOutline> zones;
    for (const PhasorDiagram* diagram : document.PhasorDiagrams()) {
        const ZoneDialog* dialog = ZoneDialogOf(diagram);
        if (dialog == nullptr) {
            continue;
        }
        Zone zone = dialog->Characteristic();
        if (!zone.zone.empty()) {
            zones.push_back({std::move(zone.zone), QColor(255, 0, 0)});
            zones.push_back({std::move(zone.zoneOff), QColor(0, 128, 0)});
        }
        if (!dialog->Rows().empty()) {
            zones.push_back({UserPolygon(dialog->Rows()), QColor(128, 0, 160)});
        }
    }
    return zones;
}

RecordTools::RecordTools(QWidget& record, RecordDocument& document, IniStore* settings,
                         MessageSink* messages)
    : record_(record), document_(document), settings_(settings), messages_(messages) {
    connect(&document_, &RecordDocument::zonesRequested, this,
            [this](PhasorDiagram* diagram) { ShowOrCreate(RecordTool::Zones, diagram); });
    connect(&document_, &RecordDocument::timeLabelValuesRequested, this,
            [this](TimeLabel* label) { ShowOrCreate(RecordTool::LabelValues, label); });
    connect(&document_, &RecordDocument::phasorDiagramEmptied, this,
            [this](PhasorDiagram* diagram) {
                // As when a diagram is asked for with no channel shown.
                ShowNoChannelMessage();
                diagram->close();
            });
}

RecordTools::~RecordTools() {
    // The visibility window refers to the strips and the record's template: it goes before them.
    delete Find(RecordTool::Visibility);
}

const RecordTools::Row& RecordTools::RowOf(RecordTool tool) {
    return *std::ranges::find(kRows, tool, &Row::tool);
}

QWidget* RecordTools::Find(RecordTool tool, const QObject* subject) const {
    const auto open = std::ranges::find_if(open_, [tool, subject](const OpenTool& o) {
        return o.tool == tool && o.subject.data() == subject && o.window != nullptr;
    });
    return open != open_.end() ? open->window.data() : nullptr;
}

std::vector<QWidget*> RecordTools::FindAll(RecordTool tool) const {
    std::vector<QWidget*> windows;
    for (const OpenTool& open : open_) {
        if (open.tool == tool && open.window != nullptr) {
            windows.push_back(open.window);
        }
    }
    return windows;
}

QWidget* RecordTools::ShowOrCreate(RecordTool tool, QObject* subject) {
    std::erase_if(open_, [](const OpenTool& o) { return o.window == nullptr; });
    QWidget* window = Find(tool, subject);
    if (window != nullptr) {
        BringToFront(*window);
        return window;
    }
    const Row& row = RowOf(tool);
    window = (this->*row.make)(subject);
    open_.push_back({tool, subject, window});
    // A zone dialog centres itself over its diagram when first shown: it is placed after that.
    if (row.placement != Placement::BesideSubject) {
        Place(*window, row.placement, subject);
    }
    BringToFront(*window);
    if (row.placement == Placement::BesideSubject) {
        Place(*window, row.placement, subject);
    }
    return window;
}

QWidget* RecordTools::MakeZones(QObject* diagram) {
    return new ZoneDialog(static_cast<PhasorDiagram*>(diagram), messages_);
}

QWidget* RecordTools::MakeEvents(QObject* /*subject*/) {
    auto* window = new EventListWindow(document_.Record(), &record_);
    connect(window, &EventListWindow::sampleChosen, &document_,
            &RecordDocument::MoveCursorToSample);
    return window;
}

QWidget* RecordTools::MakeImpedance(QObject* /*subject*/) {
    auto* window = new ImpedanceWindow(document_.Record(), *document_.TimeLineView()->BottomAxis(),
                                       document_.Template()->FaultLocation(), &record_);
    window->SetZoneSource([document = &document_] { return OpenZones(*document); });
    window->SetCursorSample(document_.CursorSample());
    connect(&document_, &RecordDocument::cursorMoved, window, &ImpedanceWindow::SetCursorSample);
    return window;
}

QWidget* RecordTools::MakeFaultLocation(QObject* /*subject*/) {
    auto* window = new FaultLocationDialog(document_.Record(), &record_);
    if (const auto saved = document_.Template()->FaultLocation()) {
        window->SetSettings(*saved);
    }
    window->SetCursorSample(document_.CursorSample());
    connect(&document_, &RecordDocument::cursorMoved, window,
            &FaultLocationDialog::SetCursorSample);
    connect(window, &FaultLocationDialog::settingsChanged, this, &RecordTools::LineDataChanged);
    return window;
}

QWidget* RecordTools::MakeLabelValues(QObject* label) {
    return new LabelValuesWindow(document_, static_cast<TimeLabel*>(label), &record_);
}

QWidget* RecordTools::MakeVisibility(QObject* /*subject*/) {
    const auto& x = document_.Record().data.xMs;
    auto* window = new ChannelVisibilityWindow(settings_, &record_, messages_);
    window->SetRecordStart(x.empty() ? 0.0 : x.front());
    window->Init(document_.AnalogStrips(), document_.DiscreteStrips());
    window->SetTemplate(document_.Template());
    return window;
}

void RecordTools::LineDataChanged(const FaultLocationSettings& settings) {
    if (ViewTemplate* viewTemplate = document_.Template(); viewTemplate != nullptr) {
        viewTemplate->SaveFaultLocation(settings);
    }
    if (auto* impedance = qobject_cast<ImpedanceWindow*>(Find(RecordTool::Impedance))) {
        impedance->SetLineData(settings);
    }
}

void RecordTools::AddPhasorDiagram(bool useCurrentValue) {
    PhasorDiagram* diagram = document_.AddPhasorDiagram(&record_, useCurrentValue);
    if (diagram == nullptr) {
        if (document_.Loaded()) {
            ShowNoChannelMessage();
        }
        return;
    }
    Place(*diagram, Placement::Cascade, nullptr);
}

void RecordTools::ShowNoChannelMessage() const {
    MessagesOr(messages_).Show(MessageIcon::Information, "Внимание", kNoChannelText);
}

void RecordTools::Place(QWidget& tool, Placement placement, const QObject* subject) const {
    if (placement == Placement::AsMade) {
        return;
    }
    // A tool's own caption may end in a blank (the zone dialog's does).
    tool.setWindowTitle(tool.windowTitle().trimmed() + QStringLiteral(" — ") +
                        record_.windowTitle());
    if (placement == Placement::BesideSubject) {
        // To the left of its diagram where there is room.
        const auto* diagram = static_cast<const QWidget*>(subject);
        const QRect beside(diagram->frameGeometry().left() - tool.width() - kToolMargin,
                           diagram->geometry().top(), tool.width(), tool.height());
        tool.setGeometry(OnScreen(beside, tool));
        return;
    }
    // Each new diagram a title bar further in, so that none hides another.
    const int shift =
        placement == Placement::Cascade
            ? static_cast<int>(document_.PhasorDiagrams().size() - 1) * TitleBarHeight(record_)
            : 0;
    const QRect record(record_.mapToGlobal(QPoint(0, 0)), record_.size());
    const QPoint at(record.right() - tool.width() - kToolMargin - shift,
                    record.top() + kToolMargin + shift);
    tool.move(OnScreen(QRect(at, tool.size()), tool).topLeft());
}

QRect RecordTools::OnScreen(const QRect& rect, const QWidget& window) const {
    const QScreen* screen = record_.screen();
    if (screen == nullptr) {
        return rect;
    }
    // The frame is not known before the window shows: a title bar above and a border around.
    const int title = TitleBarHeight(window);
    return FitIntoArea(rect, screen->availableGeometry(), QMargins(4, title + 4, 4, 4));
}

std::vector<QWidget*> RecordTools::Following() const {
    std::vector<QWidget*> tools;
    for (PhasorDiagram* diagram : document_.PhasorDiagrams()) {
        tools.push_back(diagram);
        tools.push_back(Find(RecordTool::Zones, diagram));
    }
    for (const Row& row : kRows) {
        if (row.followsRecord && row.tool != RecordTool::Zones) {
            std::ranges::copy(FindAll(row.tool), std::back_inserter(tools));
        }
    }
    return tools;
}

void RecordTools::ShowToolWindows(bool show) {
    if (!show) {
        for (QWidget* tool : Following()) {
            if (tool != nullptr && tool->isVisible()) {
                hidden_.push_back(tool);
                tool->hide();
            }
        }
        return;
    }
    for (const QPointer<QWidget>& tool : std::exchange(hidden_, {})) {
        if (tool != nullptr) {
            tool->show();
        }
    }
}

}  // namespace faultscope
