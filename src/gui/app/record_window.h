#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/record/record_config.h"
#include "core/record/record_data.h"
#include "core/record/text_encoding.h"
#include "core/session/record_loader.h"
#include "core/settings/form_state_store.h"
#include "gui/dialogs/fragment_saver.h"

namespace faultscope {

class ChannelSearchBar;
class ChannelVisibilityWindow;
class EventListWindow;
class FaultLocationDialog;
class ImpedanceWindow;
class IniStore;
class LabelColorPool;
class LabelValuesWindow;
class MessageSink;
class RecordDocument;
class RecordPanels;
class RecordTools;
class StripFinder;
class TimeLabel;

// The caption of a record window: the device and station names joined by "_", without padding
// or stray "_" at either end, then " — " and the name of the file the user chose, so that two
// records of one device can be told apart.
QString RecordWindowTitle(const RecordConfig& cfg, const QString& fileName);

// One line for the status bar about the samples that lie outside their channel's range, naming
// the channels and their counts ("Вне диапазона: IA 20 из 200, IB 200 из 200"); empty when there
// are none. At most three channels are named, the rest counted.
QString GapSummaryText(const RecordConfig& cfg, const RecordData& data);

// The child window of one record: a progress bar while it loads, then the analog strips, the
// discrete strips and the time line (laid out by RecordPanels), and the record's commands. Its
// tool windows are kept by RecordTools, its fragments written by FragmentSaver.
// Formerly TfrmOscil.
class RecordWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr char kSection[] = "AllOscillForm";

    // `settings` may be null: nothing is then remembered.
    // Messages go to `messages` (boxes over the active window when null), which must outlive the
    // window; time labels take their colours from `labelColors` (the default ones when null).
    explicit RecordWindow(IniStore* settings, MessageSink* messages = nullptr,
                          std::shared_ptr<LabelColorPool> labelColors = nullptr,
                          QWidget* parent = nullptr);
    ~RecordWindow() override;

    // Opens and shows a record. Never raises: a failure is shown in a box titled "Ошибка" and
    // the window closes.
    void LoadRecordFile(const QString& fileName, TextEncoding encoding);

    // Where trace files go (see RecordDocument::SetTraceFolder).
    void SetTraceFolder(const QString& folder);

    // Puts the window's frame where record windows were last placed (call once it is in the
    // multi-document area).
    void RestorePlacement();

    // Shows the label panel and adds a time label, then fits the panel to the labels.
    void AddTimeLabel();
    // Opens a vector diagram of RMS values (true) or instantaneous values (false); tells the
    // user when no analog channel is shown.
    void AddPhasorDiagram(bool useCurrentValue);
    // Hides this record's tool windows while another record is active or this one is
    // minimised, and shows again those it hid (see RecordTools).
    void ShowToolWindows(bool show);

    void AnalogPanelView(bool visible);
    void SetDiscretePanelVisible(bool visible);
    [[nodiscard]] bool AnalogPanelVisible() const;
    [[nodiscard]] bool DiscretePanelVisible() const;

    // Opens the print dialog for the record and runs it until the user closes it.
    void Print();
    // Lays the record out on A4 pages as printing does and writes them into a PDF file chosen
    // by the user; a failure is shown in a box titled "Ошибка".
    void ExportPdf();
    // Puts the record as the window shows it on the clipboard as a picture.
    void CopyPicture();
    // Replaces the file dialog of ExportPdf (tests); an empty name cancels.
    void SetExportFileChooser(std::function<QString()> chooser) {
        exportFileChooser_ = std::move(chooser);
    }
    // Runs the formula channel dialog for the record.
    void AddFormulaChannel();
    // Shows the record's channel visibility window, a tool window of this one, creating it on
    // first use.
    void ChannelView();
    // "Только сработавшие": the open visibility window follows.
    void ShowChangedOnly();
    // "События": the record's list of state changes, a tool window of this one, created on
    // first use; a double click on an event moves the cursor there.
    void ShowEvents();
    // The open list of events, or null.
    [[nodiscard]] EventListWindow* EventsWindow() const;
    // "Симметричные составляющие": asks for a phase triple and makes its I1, I2 and 3I0 (U1, U2,
    // 3U0) strips, kept in the view template as formula channels.
    void AddSequenceComponents();
    // "Годограф сопротивления": the R-X plane of the record, a tool window created on first use.
    void ShowImpedance();
    // "Место повреждения": the line data and the fault found on them, a tool window created on
    // first use; the line data live in the view template.
    void ShowFaultLocation();
    // The open R-X plane and fault location window, or null.
    [[nodiscard]] ImpedanceWindow* ImpedanceView() const;
    [[nodiscard]] FaultLocationDialog* FaultLocationView() const;
    // The value table of a time label, one per label, opened by its "Значения".
    void ShowLabelValues(TimeLabel* label);
    // The open value tables.
    [[nodiscard]] std::vector<LabelValuesWindow*> LabelValuesWindows() const;
    // "Сохранить фрагмент…" (see FragmentSaver).
    void SaveFragment();
    // Replaces the dialogs of SaveFragment (tests; see FragmentSaver::SetChoosers).
    void SetFragmentChoosers(FragmentSaver::Choice choose, FragmentSaver::FileChoice file) {
        fragments_.SetChoosers(std::move(choose), std::move(file));
    }
    // The open visibility window, or null.
    [[nodiscard]] ChannelVisibilityWindow* VisibilityWindow() const;

    [[nodiscard]] RecordDocument* Document() const noexcept { return document_; }
    [[nodiscard]] bool Loading() const noexcept { return loading_; }
    // The samples outside their channels' ranges, for the status bar; empty when there are none.
    [[nodiscard]] const QString& GapSummary() const noexcept { return gapSummary_; }

    // The channel search of Ctrl+F, hidden until then.
    [[nodiscard]] ChannelSearchBar* SearchBar() const noexcept { return searchBar_; }
    // The progress of a harmonic analysis on demand while it runs, else null.
    [[nodiscard]] QProgressDialog* FillProgress() const noexcept { return fillProgress_; }

  signals:
    // The record is shown and serves commands.
    void loaded();
    // Something went wrong without stopping the load; the text is for the status bar.
    void loadWarning(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The record is loaded and no load runs: the window serves commands.
    [[nodiscard]] bool Ready() const noexcept;
    // Closes the window's frame in the multi-document area, or the window when it has none.
    void CloseFrame();
    // Opens the edit dialog of a time label over it.
    void EditTimeLabel(TimeLabel* label);
    // Left/Right step the cursor a sample (with Shift ten), Home/End put it on the ends.
    void AddCursorKeys();
    // Ctrl+F opens the channel search at the top; closing it takes its highlight off.
    void AddChannelSearch();
    void OpenChannelSearch();
    void FindChannel(const QString& text);
    void CloseChannelSearch();
    // Loads the record and makes its charts; throws what the load throws.
    void Load(const QString& fileName, TextEncoding encoding);
    void ConfigRead(const RecordConfig& cfg);
    // The progress and "Отмена" of a harmonic analysis the window asks for after its load.
    void FollowFills();
    // Names the step of the load in the progress bar's text at once.
    void ShowStep(LoadStep step);
    void StoreValues();
    void Finish(const QString& error);

    FormStateStore store_;
    RecordDocument* document_;
    IniStore* settings_;
    MessageSink* messages_;
    std::shared_ptr<LabelColorPool> labelColors_;
    std::unique_ptr<RecordPanels> panels_;
    std::unique_ptr<RecordTools> tools_;
    FragmentSaver fragments_;
    ChannelSearchBar* searchBar_ = nullptr;
    std::unique_ptr<StripFinder> finder_;
    // The frame's last geometry while it was neither minimised nor maximised.
    QRect normalFrame_;
    TextEncoding encoding_ = TextEncoding::Windows;
    QString chosenFile_;
    QString gapSummary_;
    bool loading_ = false;
    bool closeAfterLoad_ = false;
    QPointer<QProgressDialog> fillProgress_;
    std::function<QString()> exportFileChooser_;
};

}  // namespace faultscope
