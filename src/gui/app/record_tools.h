#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

#include "gui/views/impedance_plane.h"

class QWidget;

namespace faultscope {

class IniStore;
class MessageSink;
class RecordDocument;
struct FaultLocationSettings;

// Brings a window up in front of the others and gives it the focus.
void BringToFront(QWidget& window);

// The zone characteristics of the record's open zone dialogs, as the R-X plane draws them.
[[nodiscard]] std::vector<ZoneOutline> OpenZones(const RecordDocument& document);

// The tool windows a record opens beside its window. Each kind is one row of the table in
// record_tools.cpp: how it is made, where it goes the first time and whether it follows the
// record's activation.
enum class RecordTool {
    Zones,          // the zone dialog of a vector diagram (the subject)
    Events,         // the list of state changes
    Impedance,      // the R-X plane
    FaultLocation,  // the line data and the fault found on them
    LabelValues,    // the value table of a time label (the subject)
    Visibility,     // the channel visibility window
};

// Creates, places, shows and hides the tool windows of one record window, its vector diagrams
// included (the document makes those). A tool of a kind and subject exists once: asked for
// again, the open one comes to the front.
class RecordTools : public QObject {
    Q_OBJECT

  public:
    // `record` is the record window: the tools' parent, the place they open at and the caption
    // they name. All four must outlive the tools; `settings` and `messages` may be null.
    RecordTools(QWidget& record, RecordDocument& document, IniStore* settings,
                MessageSink* messages);
    ~RecordTools() override;
    RecordTools(const RecordTools&) = delete;
    RecordTools& operator=(const RecordTools&) = delete;

    // Brings the tool of `tool` and `subject` to the front, making and placing it first when it
    // is not open.
    QWidget* ShowOrCreate(RecordTool tool, QObject* subject = nullptr);
    // The open tool of `tool` and `subject`, or null.
    [[nodiscard]] QWidget* Find(RecordTool tool, const QObject* subject = nullptr) const;
    // The open tools of one kind, oldest first.
    [[nodiscard]] std::vector<QWidget*> FindAll(RecordTool tool) const;

    // Opens a vector diagram of RMS values (true) or instantaneous values (false), cascaded over
    // the record's top right corner; tells the user when no analog channel is shown.
    void AddPhasorDiagram(bool useCurrentValue);
    // Hides the tools that follow the record while another record is active or this one is
    // minimised, and shows again those it hid.
    void ShowToolWindows(bool show);

  private:
    struct Row;
    struct OpenTool {
        RecordTool tool;
        QPointer<QObject> subject;
        QPointer<QWidget> window;
    };
    // Where a tool goes when it is first shown.
    enum class Placement {
        AsMade,         // where the tool puts itself
        TopRight,       // over the record's top right corner
        Cascade,        // as TopRight, a title bar further in for each open diagram
        BesideSubject,  // left of its vector diagram, once it has shown itself
    };
    static const Row kRows[];
    [[nodiscard]] static const Row& RowOf(RecordTool tool);

    QWidget* MakeZones(QObject* diagram);
    QWidget* MakeEvents(QObject* subject);
    QWidget* MakeImpedance(QObject* subject);
    QWidget* MakeFaultLocation(QObject* subject);
    QWidget* MakeLabelValues(QObject* label);
    QWidget* MakeVisibility(QObject* subject);

    // Names the record in the tool's caption and moves the tool to its place, whole on the
    // record's screen.
    void Place(QWidget& tool, Placement placement, const QObject* subject) const;
    // `rect` moved and cut so that `window`, frame included, lies on the record's screen.
    [[nodiscard]] QRect OnScreen(const QRect& rect, const QWidget& window) const;
    // The tools that follow the record's activation, each diagram with its zone dialog first.
    [[nodiscard]] std::vector<QWidget*> Following() const;
    // Line data changed in the fault location window: kept in the template and used by the R-X
    // plane for k0.
    void LineDataChanged(const FaultLocationSettings& settings);
    void ShowNoChannelMessage() const;

    QWidget& record_;
    RecordDocument& document_;
    IniStore* settings_;
    MessageSink* messages_;
    std::vector<OpenTool> open_;
    // The tools ShowToolWindows(false) hid.
    std::vector<QPointer<QWidget>> hidden_;
};

}  // namespace faultscope
