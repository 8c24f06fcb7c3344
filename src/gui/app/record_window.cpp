#include "gui/app/record_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/record/channel_data.h"
#include "core/record/load_error.h"
#include "core/settings/ini_store.h"
#include "core/settings/settings_error.h"
#include "core/viewtemplate/make_sequence_channels.h"
#include "gui/app/record_panels.h"
#include "gui/app/record_tools.h"
#include "gui/app/window_fit.h"
#include "gui/dialogs/channel_visibility_window.h"
#include "gui/dialogs/event_list_window.h"
#include "gui/dialogs/fault_location_dialog.h"
#include "gui/dialogs/formula_channel_dialog.h"
#include "gui/dialogs/impedance_window.h"
#include "gui/dialogs/label_values_window.h"
#include "gui/dialogs/print_dialog.h"
#include "gui/dialogs/sequence_components_dialog.h"
#include "gui/dialogs/time_label_dialog.h"
#include "gui/document/record_document.h"
#include "gui/print/record_export.h"
#include "gui/views/strip_finder.h"
#include "gui/views/time_label.h"
#include "gui/views/time_label_list.h"
#include "gui/widgets/channel_search_bar.h"
#include "gui/widgets/error_boxes.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {
namespace {

// An analysis on demand that ends sooner shows no progress window.
constexpr int kFillProgressDelayMs = 400;

}  // namespace

QString RecordWindowTitle(const RecordConfig& cfg, const QString& fileName) {
    // Recorders pad their names with blanks, and an empty device name leaves a bare "_".
    const QString device = QString::fromStdString(cfg.rec_dev_id).trimmed();
    const QString station = QString::fromStdString(cfg.station_name).trimmed();
    QString name = device + u'_' + station;
    qsizetype begin = 0;
    qsizetype end = name.size();
    const auto padding = [](QChar c) { return c == u'_' || c.isSpace(); };
    while (begin < end && padding(name[begin])) {
        ++begin;
    }
    while (end > begin && padding(name[end - 1])) {
        --end;
    }
    name = name.sliced(begin, end - begin);
    if (fileName.isEmpty()) {
        return name;
    }
    return name.isEmpty() ? fileName : name + QStringLiteral(" — ") + fileName;
}

QString GapSummaryText(const RecordConfig& cfg, const RecordData& data) {
    constexpr int kNamed = 3;
    QStringList named;
    int more = 0;
    const std::size_t n = std::min(cfg.analog.size(), data.analog.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t gaps = GapCount(data.analog[i]);
        if (gaps == 0) {
            continue;
        }
        if (named.size() == kNamed) {
            ++more;
            continue;
        }
        named.push_back(QStringLiteral("%1 %2 из %3")
                            .arg(QString::fromStdString(cfg.analog[i].ch_id).trimmed())
                            .arg(gaps)
                            .arg(data.analog[i].size()));
    }
    if (named.isEmpty()) {
        return {};
    }
    QString text = QStringLiteral("Вне диапазона: ") + named.join(QStringLiteral(", "));
    if (more > 0) {
        text += QStringLiteral(" и ещё в %1 каналах").arg(more);
    }
    return text;
}

RecordWindow::RecordWindow(IniStore* settings, MessageSink* messages,
                           std::shared_ptr<LabelColorPool> labelColors, QWidget* parent)
    : QWidget(parent),
      store_(settings, kSection, {}, PlacementOptions::All()),
      document_(new RecordDocument(this)),
      settings_(settings),
      messages_(messages),
      labelColors_(std::move(labelColors)),
      tools_(std::make_unique<RecordTools>(*this, *document_, settings_, messages_)),
      fragments_(*document_, messages_) {
    document_->SetMessages(messages_);
    setObjectName("frmOscil");
    setAttribute(Qt::WA_DeleteOnClose);
    connect(document_, &RecordDocument::timeLabelEditRequested, this, &RecordWindow::EditTimeLabel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    panels_ = std::make_unique<RecordPanels>(*this, store_, *document_);
    // Closing the window stops the load at its next pause.
    connect(panels_.get(), &RecordPanels::cancelClicked, this, &RecordWindow::CloseFrame);
    AddCursorKeys();
    AddChannelSearch();
    FollowFills();
}

RecordWindow::~RecordWindow() = default;

bool RecordWindow::Ready() const noexcept {
    return !loading_ && document_->Loaded();
}

void RecordWindow::CloseFrame() {
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    (frame != nullptr ? frame : this)->close();
}

void RecordWindow::FollowFills() {
    RecordSession::AnalysisFeedback feedback;
    feedback.started = [this](std::size_t channels) {
        // Window-modal: the record cannot be changed under the workers meanwhile.
        fillProgress_ =
            new QProgressDialog(QStringLiteral("Расчёт гармоник…"), QStringLiteral("Отмена"), 0,
                                static_cast<int>(channels), this);
        fillProgress_->setObjectName("fillProgress");
        fillProgress_->setWindowTitle(windowTitle());
        fillProgress_->setWindowModality(Qt::WindowModal);
        fillProgress_->setAutoClose(false);
        fillProgress_->setAutoReset(false);
        fillProgress_->setMinimumDuration(kFillProgressDelayMs);
        connect(fillProgress_, &QProgressDialog::canceled, document_, &RecordDocument::Cancel);
        fillProgress_->setValue(0);
    };
    feedback.progress = [this](std::size_t done) {
        if (fillProgress_ != nullptr) {
            fillProgress_->setValue(static_cast<int>(done));
        }
        QCoreApplication::processEvents();
    };
    feedback.finished = [this] {
        delete fillProgress_.data();
        if (closeAfterLoad_) {
            // Closed while the workers ran: they are joined now.
            CloseFrame();
        }
    };
    document_->SetFillFeedback(std::move(feedback));
    // The template's formula channels are made while the load's panel still shows: the bar
    // counts them, and "Отмена" closes the window before the next one.
    document_->SetMakingProgress(
        [this, shown = QElapsedTimer()](std::size_t done, std::size_t total) mutable {
            if (done != 0 && done != total && shown.isValid() && !shown.hasExpired(30)) {
                return;
            }
            shown.start();
            panels_->ShowFormulasMade(done, total);
            QCoreApplication::processEvents();
        });
}

void RecordWindow::AddCursorKeys() {
    // The window takes the focus so that its keys work after a click anywhere in it.
    setFocusPolicy(Qt::StrongFocus);
    const struct {
        QKeySequence key;
        std::ptrdiff_t step;  // kToStart, kToEnd or a number of samples
    } keys[] = {
        {QKeySequence(Qt::Key_Left), -1},
        {QKeySequence(Qt::Key_Right), 1},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), -10},
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), 10},
        {QKeySequence(Qt::Key_Home), PTRDIFF_MIN},
        {QKeySequence(Qt::Key_End), PTRDIFF_MAX},
    };
    for (const auto& k : keys) {
        auto* action = new QAction(this);
        action->setShortcut(k.key);
        // The strip lists scroll on these keys otherwise.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const std::ptrdiff_t step = k.step;
        connect(action, &QAction::triggered, this, [this, step] {
            if (!Ready()) {
                return;
            }
            std::ptrdiff_t to = step;
            if (step != PTRDIFF_MIN && step != PTRDIFF_MAX) {
                to = document_->CursorSample() + step;
            }
            document_->MoveCursorToSample(to);
        });
        addAction(action);
    }
}

void RecordWindow::AddChannelSearch() {
    searchBar_ = new ChannelSearchBar(this);
    searchBar_->hide();
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, searchBar_);
    connect(searchBar_, &ChannelSearchBar::findNext, this, &RecordWindow::FindChannel);
    connect(searchBar_, &ChannelSearchBar::closed, this, &RecordWindow::CloseChannelSearch);
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence::Find);
    open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(open, &QAction::triggered, this, &RecordWindow::OpenChannelSearch);
    addAction(open);
}

void RecordWindow::OpenChannelSearch() {
    if (!Ready()) {
        return;
    }
    if (finder_ == nullptr) {
        finder_ =
            std::make_unique<StripFinder>(document_->AnalogStrips(), document_->DiscreteStrips());
    }
    searchBar_->Open();
}

void RecordWindow::FindChannel(const QString& text) {
    if (finder_ != nullptr) {
        searchBar_->ShowFound(finder_->FindNext(text));
    }
}

void RecordWindow::CloseChannelSearch() {
    if (finder_ != nullptr) {
        finder_->Clear();
    }
    setFocus(Qt::OtherFocusReason);
}

void RecordWindow::SetTraceFolder(const QString& folder) {
    document_->SetTraceFolder(folder);
}

void RecordWindow::LoadRecordFile(const QString& fileName, TextEncoding encoding) {
    loading_ = true;
    encoding_ = encoding;
    chosenFile_ = QFileInfo(fileName).fileName();
    // The box shows once the load has ended, from Finish, which then closes the window.
    const std::optional<QString> failure = FailureOf(
        [this, &fileName, encoding] {
            try {
                Load(fileName, encoding);
            } catch (const LoadCancelled&) {
                closeAfterLoad_ = true;
            }
        },
        Failures::AnyWithMemory);
    Finish(failure.value_or(QString()));
}

void RecordWindow::Load(const QString& fileName, TextEncoding encoding) {
    LoadOptions options;
    options.encoding = encoding;
    options.configRead = [this](const RecordConfig& cfg) { ConfigRead(cfg); };
    options.progress = [this](std::int64_t n) {
        panels_->ShowLinesRead(n);
        QCoreApplication::processEvents();
    };
    options.stepStarted = [this](LoadStep step) { ShowStep(step); };
    document_->LoadRecordFile(fileName, std::move(options));
    ShowStep(LoadStep::Finishing);
    document_->CreateCharts(panels_->TimeLinePanel(), panels_->AnalogHost(),
                            panels_->DiscretePanel(), panels_->StoredAnalogStripHeight(),
                            panels_->StoredDiscreteStripHeight());
}

void RecordWindow::ConfigRead(const RecordConfig& cfg) {
    setWindowTitle(RecordWindowTitle(cfg, chosenFile_));
    panels_->StartCounting(cfg.endsamp);
}

void RecordWindow::Finish(const QString& error) {
    loading_ = false;
    if (!error.isEmpty()) {
        MessagesOr(messages_).Show(MessageIcon::Error, "Ошибка", error);
        closeAfterLoad_ = true;
    }
    if (closeAfterLoad_) {
        CloseFrame();
        return;
    }
    for (const std::string& warning : document_->Record().warnings) {
        const QString text = QString::fromStdString(warning);
        qWarning("%s", qUtf8Printable(text));
        emit loadWarning(text);
    }
    panels_->ShowRecord();
    document_->CreateTimeLabels(panels_->LabelPanel(), labelColors_);
    gapSummary_ = GapSummaryText(document_->ConfigFile(), document_->Record().data);
    emit loaded();
}

void RecordWindow::ShowStep(LoadStep step) {
    panels_->ShowStep(step);
    // The new text shows at once, even when the step gives no progress of its own.
    QCoreApplication::processEvents();
}

void RecordWindow::AddPhasorDiagram(bool useCurrentValue) {
    tools_->AddPhasorDiagram(useCurrentValue);
}

void RecordWindow::ShowToolWindows(bool show) {
    tools_->ShowToolWindows(show);
}

void RecordWindow::AddTimeLabel() {
    TimeLabelList* labels = document_->TimeLabels();
    if (labels == nullptr) {
        return;
    }
    panels_->ShowLabelPanel();
    document_->AddTimeLabel();
    panels_->FitLabelPanel(labels->TotalH());
}

bool RecordWindow::AnalogPanelVisible() const {
    return panels_->AnalogVisible();
}

bool RecordWindow::DiscretePanelVisible() const {
    return panels_->DiscreteVisible();
}

void RecordWindow::AnalogPanelView(bool visible) {
    panels_->SetAnalogVisible(visible);
}

void RecordWindow::SetDiscretePanelVisible(bool visible) {
    panels_->SetDiscreteVisible(visible);
}

void RecordWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (panels_ != nullptr) {
        panels_->RecordResized();
    }
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && watched != nullptr &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The frame's geometry while it is neither minimised nor maximised: what it returns to.
        const auto* frame = static_cast<const QWidget*>(watched);
        if (!frame->isMinimized() && !frame->isMaximized()) {
            normalFrame_ = frame->geometry();
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void RecordWindow::Print() {
    if (!Ready()) {
        return;
    }
    PrintDialog dialog(settings_, document_, this, messages_);
    dialog.exec();
}

void RecordWindow::ExportPdf() {
    if (!Ready()) {
        return;
    }
    const QString device = QString::fromStdString(document_->ConfigFile().rec_dev_id);
    const QString file = exportFileChooser_ ? exportFileChooser_()
                                            : QFileDialog::getSaveFileName(
                                                  this, "Экспорт в PDF",
                                                  "Осцилограмма " + device + ".pdf", "PDF (*.pdf)");
    if (file.isEmpty()) {
        return;
    }
    PdfExportOptions options;
    options.caption = true;
    QString error;
    if (faultscope::ExportPdf(PrintSourceOf(*document_), file, options, error) == 0) {
        MessagesOr(messages_).Show(MessageIcon::Error, "Ошибка", error);
    }
}

void RecordWindow::CopyPicture() {
    if (!Ready()) {
        return;
    }
    QApplication::clipboard()->setImage(grab().toImage());
}

void RecordWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!Ready()) {
        return;
    }
    QMenu menu(this);
    menu.addAction("Экспорт в PDF…", this, &RecordWindow::ExportPdf);
    menu.addAction("Копировать как рисунок", this, &RecordWindow::CopyPicture);
    menu.exec(event->globalPos());
}

void RecordWindow::AddFormulaChannel() {
    if (!Ready()) {
        return;
    }
    // A formula may read the sources' fundamental (D1, ANGLE1).
    if (!document_->EnsureFundamentals()) {
        return;
    }
    FormulaChannelDialog dialog(this, document_->AnalogStrips(),
                                &document_->Session().FormulaHost(), settings_, messages_);
    dialog.SetTemplate(document_->Template());
    document_->FormulaDialogClosed(dialog.exec() == QDialog::Accepted);
}

void RecordWindow::EditTimeLabel(TimeLabel* label) {
    TimeLabelDialog dialog(label, settings_);
    // The dialog refuses a stored choice it does not know; the box has the program's title.
    const bool opened = RunShowingErrors(MessagesOr(messages_),
                                         [&dialog, label] {
                                             dialog.Edit(label->LineLeft(), label->LineRight(),
                                                         [label] { label->ApplyDialogValues(); });
                                         },
                                         {.caption = {}, .failures = Failures::Any});
    if (opened) {
        dialog.exec();
    }
}

void RecordWindow::ShowEvents() {
    if (Ready()) {
        tools_->ShowOrCreate(RecordTool::Events);
    }
}

EventListWindow* RecordWindow::EventsWindow() const {
    return qobject_cast<EventListWindow*>(tools_->Find(RecordTool::Events));
}

void RecordWindow::AddSequenceComponents() {
    if (!Ready() || document_->Template() == nullptr) {
        return;
    }
    // The strips' formulas read the phases' fundamental (D1, ANGLE1).
    if (!document_->EnsureFundamentals()) {
        return;
    }
    SequenceComponentsDialog dialog(document_->ConfigFile(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QStringList made =
        MakeSequenceChannels(*document_->Template(), document_->Session().FormulaHost(),
                             document_->ConfigFile(), dialog.Triple());
    document_->FormulaDialogClosed(!made.isEmpty());
}

void RecordWindow::ShowImpedance() {
    if (Ready() && document_->Template() != nullptr) {
        tools_->ShowOrCreate(RecordTool::Impedance);
    }
}

ImpedanceWindow* RecordWindow::ImpedanceView() const {
    return qobject_cast<ImpedanceWindow*>(tools_->Find(RecordTool::Impedance));
}

void RecordWindow::ShowFaultLocation() {
    if (Ready() && document_->Template() != nullptr) {
        tools_->ShowOrCreate(RecordTool::FaultLocation);
    }
}

FaultLocationDialog* RecordWindow::FaultLocationView() const {
    return qobject_cast<FaultLocationDialog*>(tools_->Find(RecordTool::FaultLocation));
}

void RecordWindow::ShowLabelValues(TimeLabel* label) {
    tools_->ShowOrCreate(RecordTool::LabelValues, label);
}

std::vector<LabelValuesWindow*> RecordWindow::LabelValuesWindows() const {
    std::vector<LabelValuesWindow*> windows;
    for (QWidget* window : tools_->FindAll(RecordTool::LabelValues)) {
        windows.push_back(static_cast<LabelValuesWindow*>(window));
    }
    return windows;
}

void RecordWindow::SaveFragment() {
    if (Ready()) {
        fragments_.Save(this, encoding_);
    }
}

void RecordWindow::ChannelView() {
    if (Ready()) {
        tools_->ShowOrCreate(RecordTool::Visibility);
    }
}

ChannelVisibilityWindow* RecordWindow::VisibilityWindow() const {
    return qobject_cast<ChannelVisibilityWindow*>(tools_->Find(RecordTool::Visibility));
}

void RecordWindow::ShowChangedOnly() {
    if (!Ready()) {
        return;
    }
    // The open visibility window moves its lists and saves the view itself.
    if (ChannelVisibilityWindow* window = VisibilityWindow(); window != nullptr) {
        window->ShowOnlyChanged();
    } else {
        document_->ShowChangedOnly();
    }
}

void RecordWindow::RestorePlacement() {
    QWidget* frame = parentWidget();
    if (frame == nullptr) {
        return;
    }
    const WindowPlacement placement =
        store_.RestorePlacement({frame->geometry(), WindowState::Normal});
    // A placement stored in a larger main window must not leave the frame out of reach.
    const QWidget* area = frame->parentWidget();
    QRect rect = placement.rect;
    if (area != nullptr) {
        // A sliver stored by an older version opens at a usable size.
        rect.setSize(rect.size().expandedTo(UsableMinimum(area->size())));
        rect = FitIntoArea(rect, area->rect(), {});
    }
    frame->setGeometry(rect);
    normalFrame_ = rect;
    frame->installEventFilter(this);
    if (placement.state == WindowState::Maximized) {
        frame->showMaximized();
    }
}

void RecordWindow::StoreValues() {
    if (QWidget* frame = parentWidget(); frame != nullptr) {
        // Minimised or maximised, a window is remembered as it is when restored; an icon strip
        // or an empty rectangle is never what the next record should open at.
        const bool maximized = frame->isMaximized();
        const QRect rect = maximized || frame->isMinimized() ? normalFrame_ : frame->geometry();
        const QSize minimum = UsableMinimum(
            frame->parentWidget() != nullptr ? frame->parentWidget()->size() : rect.size());
        if (rect.width() >= minimum.width() && rect.height() >= minimum.height()) {
            store_.StorePlacement({rect, maximized ? WindowState::Maximized : WindowState::Normal});
        }
    }
    panels_->StoreStripHeights(document_->AnalogStripHeight(), document_->DiscreteStripHeight());
    if (settings_ == nullptr) {
        return;
    }
    try {
        settings_->UpdateFile();
    } catch (const SettingsError& e) {
        qWarning("%s", e.what());
    }
}

void RecordWindow::closeEvent(QCloseEvent* event) {
    if (loading_ || document_->Filling()) {
        // The load or analysis stops at its next pause and then closes the window.
        document_->Cancel();
        closeAfterLoad_ = true;
        event->ignore();
        return;
    }
    StoreValues();
    event->accept();
}

}  // namespace faultscope
